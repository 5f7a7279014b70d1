#pragma once
// A hostile HTTP server on a free loopback port, in the test's own thread: every request is
// answered by the test's function with whatever bytes it likes (broken XML, a huge body, a
// redirect elsewhere), at once or one byte at a time, or cut short. It runs while the client's
// event loop runs, so a client call in the same thread talks to it. It keeps every request, so
// that a test can check what the client sent.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <vector>

struct FakeRequest {
    QByteArray verb;
    QByteArray path;                                   // as sent, percent-encoded
    QList<std::pair<QByteArray, QByteArray>> headers;  // names in lower case
    QByteArray body;

    QByteArray Header(const QByteArray& lowerCaseName) const;
    bool HasHeader(const QByteArray& lowerCaseName) const;
};

struct FakeAnswer {
    QByteArray head;  // the status line and headers, each ending in CRLF, without the blank line
    QByteArray body;
    bool contentLength = true;  // a Content-Length header for the body is added
    int trickleMs = 0;          // >0: the body goes one byte at a time, this often
    qsizetype cutAfter = -1;    // >=0: the connection closes after this many body bytes

    // "HTTP/1.1 <status> Fake" with `headers` (each "Name: value") and `body`.
    static FakeAnswer Status(int status, const QByteArray& body = {},
                             const QList<QByteArray>& headers = {});
    // A 207 multistatus with an XML content type.
    static FakeAnswer Xml(const QByteArray& body);
};

class FakeDavServer {
  public:
    using Responder = std::function<FakeAnswer(const FakeRequest&)>;

    explicit FakeDavServer(Responder responder);
    ~FakeDavServer();
    FakeDavServer(const FakeDavServer&) = delete;
    FakeDavServer& operator=(const FakeDavServer&) = delete;

    quint16 Port() const { return m_server.serverPort(); }
    QUrl Url(const QString& path = "/") const;
    const std::vector<FakeRequest>& Requests() const { return m_requests; }

  private:
    void Serve(class QTcpSocket* socket);

    Responder m_responder;
    QTcpServer m_server;
    std::vector<FakeRequest> m_requests;
};
