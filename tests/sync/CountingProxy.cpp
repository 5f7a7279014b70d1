/*
 * Relays HTTP between test clients and a server on loopback, and notes the name of each whole
 * request on its way. Each accepted client gets a socket of its own to the server and a buffer,
 * where its bytes wait until WholeRequest finds a complete request to record and write on. Answers
 * go back unparsed. Everything happens in socket signal handlers, so nothing moves unless an event
 * loop runs.
 */
#include "tests/sync/CountingProxy.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <stdexcept>

namespace {

// The request at the start of `buffer` when it is whole: its length, and what it is called.
qsizetype WholeRequest(const QByteArray& buffer, QString& name) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return -1;
    }
    const QByteArray head = buffer.first(headEnd);
    // Stays 0 without a Content-Length header, so such a request ends at its blank line.
    qsizetype length = 0;
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith("content-length:")) {
            // "content-length:" is 15 characters long; trimmed() also drops the \r that splitting
            // at \n leaves behind.
            length = line.mid(15).trimmed().toLongLong();
        }
    }
    // The 4 is the blank line's \r\n\r\n. With a head of 80 bytes and a length of 20 the request
    // is whole at 104 bytes; at 100 the answer is still -1.
    const qsizetype total = headEnd + 4 + length;
    if (buffer.size() < total) {
        return -1;
    }
    const QList<QByteArray> words = head.first(head.indexOf("\r\n")).split(' ');
    name = QString::fromLatin1(words.value(0) + ' ' + words.value(1));
    if (words.value(0) == "REPORT") {
        const QByteArray body = buffer.mid(headEnd + 4, length);
        name = body.contains("addressbook-multiget") ? QStringLiteral("REPORT addressbook-multiget")
               : body.contains("sync-collection")    ? QStringLiteral("REPORT sync-collection")
                                                     : QStringLiteral("REPORT other");
    }
    return total;
}

}  // namespace

CountingProxy::CountingProxy(quint16 serverPort) : m_serverPort(serverPort) {
    // Port 0 lets the system choose a free port, which Port() then reports.
    if (!m_listener.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the counting proxy cannot listen");
    }
    connect(&m_listener, &QTcpServer::newConnection, this, &CountingProxy::Accept);
}

void CountingProxy::Accept() {
    while (QTcpSocket* client = m_listener.nextPendingConnection()) {
        // As a child of the client socket, the server socket is deleted with it.
        auto* server = new QTcpSocket(client);
        auto* pending = new QByteArray;
        connect(client, &QObject::destroyed, [pending] { delete pending; });
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        connect(client, &QTcpSocket::readyRead, this, [this, client, server, pending] {
            *pending += client->readAll();
            QString name;
            // One read may bring several requests or part of one: the loop takes out each whole
            // one and leaves the rest for the next readyRead.
            for (qsizetype size; (size = WholeRequest(*pending, name)) > 0;) {
                m_requests.append(name);
                // This may run before the connection to the server stands; the socket keeps the
                // bytes until it does.
                server->write(pending->first(size));
                pending->remove(0, size);
            }
        });
        connect(server, &QTcpSocket::readyRead, client,
                [client, server] { client->write(server->readAll()); });
        // A server that closes closes the client's connection once all it said is passed on;
        // one that cannot be reached closes it at once, as a server without the proxy would.
        connect(server, &QTcpSocket::disconnected, client, [client, server] {
            client->write(server->readAll());
            client->disconnectFromHost();
        });
        connect(server, &QTcpSocket::errorOccurred, client,
                [client, server](QAbstractSocket::SocketError error) {
                    if (error != QAbstractSocket::RemoteHostClosedError &&
                        server->state() != QAbstractSocket::ConnectedState) {
                        client->abort();
                    }
                });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}
