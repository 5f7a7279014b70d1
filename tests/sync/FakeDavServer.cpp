/*
 * Answers HTTP requests on loopback with whatever the test's responder returns. Serve gathers a
 * connection's bytes until ParseRequest finds a whole request, records it, calls the responder and
 * writes the answer: complete, cut short or byte by byte. Each answer announces and ends with a
 * close of the connection. It all runs in signal handlers, so the test must keep an event loop
 * running.
 */
#include "tests/sync/FakeDavServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <optional>
#include <stdexcept>

// ParseRequest stores names in lower case, so the name asked for must be lower case too. The first
// match wins; an absent header and an empty one both give an empty value, and HasHeader tells them
// apart.
QByteArray FakeRequest::Header(const QByteArray& lowerCaseName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName) {
            return value;
        }
    }
    return {};
}

bool FakeRequest::HasHeader(const QByteArray& lowerCaseName) const {
    for (const auto& header : headers) {
        if (header.first == lowerCaseName) {
            return true;
        }
    }
    return false;
}

FakeAnswer FakeAnswer::Status(int status, const QByteArray& body,
                              const QList<QByteArray>& headers) {
    FakeAnswer answer;
    // The head stays open, without its blank line, because Serve still adds Content-Length and
    // Connection. Headers are passed without line ends.
    answer.head = "HTTP/1.1 " + QByteArray::number(status) + " Fake\r\n";
    for (const QByteArray& header : headers) {
        answer.head += header + "\r\n";
    }
    answer.body = body;
    return answer;
}

FakeAnswer FakeAnswer::Xml(const QByteArray& body) {
    return Status(207, body, {"Content-Type: application/xml; charset=utf-8"});
}

FakeDavServer::FakeDavServer(Responder responder) : m_responder(std::move(responder)) {
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the fake server cannot listen on loopback");
    }
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            Serve(socket);
        }
    });
}

FakeDavServer::~FakeDavServer() {
    m_server.close();
}

QUrl FakeDavServer::Url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path));
}

namespace {

// The request in `buffer` once all of it has come: the head up to the blank line, then as
// many body bytes as its Content-Length says.
std::optional<FakeRequest> ParseRequest(const QByteArray& buffer) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    FakeRequest request;
    request.verb = requestLine.value(0);
    request.path = requestLine.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) {
            continue;
        }
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length") {
            length = value.toLongLong();
        }
    }
    // With a head of 60 bytes and a length of 10, the request is whole at 74 bytes.
    if (buffer.size() < headEnd + 4 + length) {
        return std::nullopt;
    }
    request.body = buffer.mid(headEnd + 4, length);
    return request;
}

}  // namespace

void FakeDavServer::Serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const std::optional<FakeRequest> request = ParseRequest(*buffer);
        if (!request) {
            return;
        }
        buffer->clear();
        m_requests.push_back(*request);
        const FakeAnswer answer = m_responder(*request);
        QByteArray head = answer.head;
        // Without this header the client learns the body's end from the close.
        if (answer.contentLength) {
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        }
        socket->write(head + "Connection: close\r\n\r\n");
        if (answer.trickleMs > 0) {
            auto sent = std::make_shared<qsizetype>(0);
            // A child of the socket, so it stops if the connection goes first. The lambda copies
            // the answer, which is a local here.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, answer] {
                // The close comes one tick after the last byte: 3 bytes at 10 ms go out at about
                // 10, 20 and 30 ms, and the close follows at 40.
                if (*sent >= answer.body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(answer.body.mid((*sent)++, 1));
            });
            timer->start(answer.trickleMs);
            return;
        }
        // A negative cutAfter sends everything. The Content-Length above still counts the full
        // body, so 100 bytes cut after 40 reach the client as a broken transfer.
        socket->write(answer.cutAfter >= 0 ? answer.body.left(answer.cutAfter) : answer.body);
        // Closes only after the bytes still waiting have been written.
        socket->disconnectFromHost();
    });
}
