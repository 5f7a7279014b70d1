#pragma once
// A loopback HTTP proxy in front of a test server that writes down every request that passes,
// as "VERB path" (a REPORT also names its kind: "REPORT sync-collection", "REPORT
// addressbook-multiget"), so that a test can say how many requests a run made and which. It
// forwards bytes as they come and changes none. It reads a request's length from Content-Length
// only (what Qt sends); it is no general proxy.
//
// It runs on the test program's event loop: a test that waits for a child process through the
// proxy waits with an event loop, not with a blocking wait.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class CountingProxy : public QObject {
  public:
    explicit CountingProxy(quint16 serverPort);

    quint16 Port() const { return m_listener.serverPort(); }
    const QStringList& Requests() const { return m_requests; }
    void Forget() { m_requests.clear(); }

  private:
    void Accept();

    quint16 m_serverPort;
    QTcpServer m_listener;
    QStringList m_requests;
};
