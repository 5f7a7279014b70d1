/*
 * Runs a real Radicale or Xandikos as a child process and talks to it over HTTP. A Start function
 * prepares the files in the scratch folder, then Launch picks a port, starts the program and waits
 * until that very process answers. The card and address book methods all go through Request, which
 * blocks its caller in a local event loop. m_port, m_certificate and m_collectionPath decide the
 * URLs, so they must be set before the first request that needs them.
 */
#include "tests/sync/DavServers.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <stdexcept>

namespace {

// A port no one listens on now. Another program could take it before the server does; the
// start then fails and is tried again on another port.
quint16 FreeLoopbackPort() {
    // The probe closes when it leaves scope, which frees the port for the server to bind.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("no free loopback port");
    }
    return probe.serverPort();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error(("cannot write " + path).toStdString());
    }
}

QByteArray ReadFile(const QString& path) {
    // A file that cannot be opened reads as empty, the same as an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether process `pid` holds the socket listening on loopback port `port`. Tests run side by
// side, and another test's server may have taken the port between the probe and this server's
// start: then this server fails to bind, while the other one answers in its place. The kernel's
// socket table names the listening socket's inode, and the process's open files show whether
// that socket is its own.
bool ListensOn(qint64 pid, quint16 port) {
    const QByteArray local =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QByteArray inode;
    for (const QByteArray& line : ReadFile(QStringLiteral("/proc/net/tcp")).split('\n')) {
        // The table pads its columns, and simplified() folds the spaces so that each field has a
        // fixed index. State 0A is a listening socket; without that test an open connection on the
        // same port could match.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        if (fields.size() > 9 && fields[1] == local && fields[3] == "0A") {
            inode = fields[9];
            break;
        }
    }
    if (inode.isEmpty()) {
        return false;
    }
    const QByteArray socket = "socket:[" + inode + "]";
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    // The System filter brings in entries that are neither plain files nor folders, as sockets
    // are.
    for (const QString& fd : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = QFile::encodeName(folder + '/' + fd);
        // readlink() writes no closing zero, so the text is taken by the returned length. A
        // descriptor closed since the listing gives -1 and is passed over.
        const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
        if (length > 0 && QByteArray(target, static_cast<int>(length)) == socket) {
            return true;
        }
    }
    return false;
}

// Empty when the program is not on the PATH, which the Start functions turn into nullptr.
QString ProgramOf(DavServer::Kind kind) {
    return QStandardPaths::findExecutable(kind == DavServer::Kind::Radicale ? "radicale"
                                                                            : "xandikos");
}

const QByteArray kMakeAddressBook =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop>"
    "<D:resourcetype><D:collection/><C:addressbook/></D:resourcetype>"
    "<D:displayname>%1</D:displayname></D:prop></D:set></D:mkcol>\n";

}  // namespace

const char* DavServer::NameOf(Kind kind) {
    return kind == Kind::Radicale ? "radicale" : "xandikos";
}

// Starts no process: the storage folder is only named here, inside the scratch folder, and Launch
// does the rest.
DavServer::DavServer(Kind kind, QString user, QString password)
    : m_kind(kind), m_user(std::move(user)), m_password(std::move(password)) {
    if (!m_scratch.isValid()) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    m_storage = m_scratch.filePath("storage");
}

std::unique_ptr<DavServer> DavServer::StartRadicale(const QString& user, const QString& password) {
    return StartRadicaleWith(user, password, false);
}

std::unique_ptr<DavServer> DavServer::StartRadicaleTls(const QString& user,
                                                       const QString& password) {
    // Checked up front so that a missing openssl gives nullptr and a skipped test; MakeCertificate
    // would throw.
    if (QStandardPaths::findExecutable("openssl").isEmpty()) {
        return nullptr;
    }
    return StartRadicaleWith(user, password, true);
}

std::unique_ptr<DavServer> DavServer::StartRadicaleWith(const QString& user,
                                                        const QString& password, bool tls) {
    if (ProgramOf(Kind::Radicale).isEmpty()) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<DavServer> server(new DavServer(Kind::Radicale, user, password));
    if (tls) {
        // Comes before Launch, which writes the TLS lines into the configuration only when
        // m_certificate is filled.
        server->MakeCertificate();
    }
    // A plain htpasswd file: Radicale reads "user:password" lines when told so.
    WriteFile(server->m_scratch.filePath("users"), (user + u':' + password + u'\n').toUtf8());
    // The book lies under the login's own name because the configuration's owner_only rights give
    // each user just that part of the tree.
    server->m_collectionPath = QStringLiteral("/%1/book/").arg(user);
    server->Launch();
    const DavAnswer made = server->Request("MKCOL", server->m_collectionPath,
                                           QByteArray(kMakeAddressBook).replace("%1", "Book"),
                                           {{"Content-Type", "application/xml; charset=utf-8"}});
    // 201 means created. Any other status throws, 0 for no answer included, and the unique_ptr
    // then stops the server already running.
    if (made.status != 201) {
        throw std::runtime_error("radicale: MKCOL of the address book answered " +
                                 std::to_string(made.status));
    }
    return server;
}

std::unique_ptr<DavServer> DavServer::StartXandikos() {
    if (ProgramOf(Kind::Xandikos).isEmpty()) {
        return nullptr;
    }
    std::unique_ptr<DavServer> server(new DavServer(Kind::Xandikos, {}, {}));
    server->m_collectionPath = QStringLiteral("/user/contacts/addressbook/");
    server->Launch();
    return server;
}

std::unique_ptr<DavServer> DavServer::Start(Kind kind) {
    return kind == Kind::Radicale ? StartRadicale("u", "p") : StartXandikos();
}

DavServer::~DavServer() {
    Stop();
}

// A self-signed certificate for 127.0.0.1, valid for two days.
void DavServer::MakeCertificate() {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   m_scratch.filePath("key.pem"), "-out", m_scratch.filePath("certificate.pem")});
    // False also when openssl could not be started or took over 30 seconds. The merged channels
    // put its error output into the message.
    if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl cannot make a certificate: " +
                                 openssl.readAll().toStdString());
    }
    // From here on BaseUrl gives https and Request trusts this certificate.
    m_certificate = QSslCertificate::fromPath(m_scratch.filePath("certificate.pem"));
}

QUrl DavServer::BaseUrl() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(m_certificate.isEmpty() ? "http" : "https")
                    .arg(m_port));
}

QUrl DavServer::CollectionUrl() const {
    return BaseUrl().resolved(QUrl(m_collectionPath));
}

void DavServer::Launch() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A first attempt keeps a port chosen earlier, so URLs a test already holds stay good over
        // a Restart. Later attempts take a new one.
        if (m_port == 0 || attempt > 0) {
            m_port = FreeLoopbackPort();
        }
        QStringList arguments;
        if (m_kind == Kind::Radicale) {
            const QString config = m_scratch.filePath("config");
            const QString tls = m_certificate.isEmpty()
                                    ? QString()
                                    : QStringLiteral("ssl = True\ncertificate = %1\nkey = %2\n")
                                          .arg(m_scratch.filePath("certificate.pem"),
                                               m_scratch.filePath("key.pem"));
            // Written anew on each attempt because the port may have changed. The port fills %1
            // first; the second arg() call fills %2 to %4 in one pass, so a percent sign in a path
            // is not taken for a placeholder.
            WriteFile(config, QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n%2"
                                             "[auth]\ntype = htpasswd\nhtpasswd_filename = %3\n"
                                             "htpasswd_encryption = plain\n"
                                             "[storage]\nfilesystem_folder = %4\n"
                                             "[rights]\ntype = owner_only\n"
                                             "[web]\ntype = none\n"
                                             "[logging]\nlevel = warning\n")
                                  .arg(m_port)
                                  .arg(tls, m_scratch.filePath("users"), m_storage)
                                  .toUtf8());
            arguments = {"--config", config};
        } else {
            arguments = {"--defaults",           "-d", m_storage, "-l", "127.0.0.1", "-p",
                         QString::number(m_port)};
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProgram(ProgramOf(m_kind));
        m_process->setArguments(arguments);
        // Both streams append to one log, which keeps the output of earlier attempts and is quoted
        // in the errors of WaitUntilAnswering.
        m_process->setStandardOutputFile(m_scratch.filePath("log"), QIODevice::Append);
        m_process->setStandardErrorFile(m_scratch.filePath("log"), QIODevice::Append);
        // The server goes with the test program, even one that crashes or is killed.
        m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // The modifier above runs in the child between fork and exec, so it has to be set before
        // this call.
        m_process->start();
        if (!m_process->waitForStarted(10'000)) {
            throw std::runtime_error(std::string(Name()) + " does not start");
        }
        try {
            WaitUntilAnswering();
            return;
        } catch (const std::runtime_error&) {
            // A process that still runs, or a third failure, passes the error on to the caller;
            // otherwise the loop tries again.
            if (m_process->state() == QProcess::Running || attempt == 2) {
                throw;
            }
        }
    }
}

void DavServer::WaitUntilAnswering() {
    const QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running) {
            throw std::runtime_error(std::string(Name()) + " ended at its start: " +
                                     ReadFile(m_scratch.filePath("log")).toStdString());
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        // A connection alone proves nothing about who accepted it, so the socket's owner is
        // checked before any request is sent.
        if (socket.waitForConnected(200) && ListensOn(m_process->processId(), m_port)) {
            socket.disconnectFromHost();
            // Any HTTP status will do, even a refusal, since it shows that the server speaks HTTP;
            // 0 means no answer came. Over TLS this tries the certificate too.
            if (Request("OPTIONS", "/").status != 0) {
                return;
            }
        }
        QThread::msleep(50);
    }
    throw std::runtime_error(std::string(Name()) + " does not answer: " +
                             ReadFile(m_scratch.filePath("log")).toStdString());
}

// Does nothing when no process is left, so the destructor may follow a test's own Stop. Waiting
// for the end matters to Restart, which wants the same port again.
void DavServer::Stop() {
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10'000);
    }
    m_process.reset();
}

void DavServer::Restart() {
    Stop();
    Launch();
}

DavAnswer DavServer::Request(const QByteArray& verb, const QString& url, const QByteArray& body,
                             const Headers& headers) {
    QNetworkRequest request(BaseUrl().resolved(QUrl(url)));
    // Redirects are handed back as they are, so a test sees the 3xx status itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!m_certificate.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_certificate);
        request.setSslConfiguration(ssl);
    }
    if (!m_user.isEmpty()) {
        // Sent with the first request, without waiting for a 401. User "u" with password "p" gives
        // "Basic dTpw".
        request.setRawHeader("Authorization",
                             "Basic " + (m_user + u':' + m_password).toUtf8().toBase64());
    }
    if (verb == "PROPFIND" || verb == "REPORT") {
        request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    }
    // Set last, so a caller's header replaces one of the same name set above.
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    std::unique_ptr<QNetworkReply> reply(m_manager.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The timer is bound to the loop, so it cannot fire on a reply that is gone once this method
    // has returned. abort() emits finished, which ends the loop.
    QTimer::singleShot(20'000, &loop, [&] { reply->abort(); });
    // A reply that has already finished would not signal again, and the loop would sit there until
    // the timeout.
    if (!reply->isFinished()) {
        loop.exec();
    }
    // Without a response the status attribute is unset and toInt() gives 0, the value DavAnswer
    // uses for a server that was not reached.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeader("ETag")};
}

QByteArray DavServer::PutCard(const QString& name, const QByteArray& vcard) {
    const DavAnswer answer = Request("PUT", m_collectionPath + name, vcard,
                                     {{"Content-Type", "text/vcard; charset=utf-8"}});
    // The whole 2xx range passes because a new card and a replaced one may get different codes,
    // such as 201 and 204.
    if (answer.status < 200 || answer.status >= 300) {
        throw std::runtime_error(std::string(Name()) + ": PUT " + name.toStdString() +
                                 " answered " + std::to_string(answer.status));
    }
    return answer.etag;
}

void DavServer::DeleteCard(const QString& name) {
    const DavAnswer answer = Request("DELETE", m_collectionPath + name);
    if (answer.status != 200 && answer.status != 204) {
        throw std::runtime_error(std::string(Name()) + ": DELETE " + name.toStdString() +
                                 " answered " + std::to_string(answer.status));
    }
}

QByteArray DavServer::GetCard(const QString& name) {
    const DavAnswer answer = Request("GET", m_collectionPath + name);
    // Any status but 200 gives an empty body, so a failed request looks the same as a missing
    // card.
    return answer.status == 200 ? answer.body : QByteArray();
}

void DavServer::AddUser(const QString& user, const QString& password) {
    QFile file(m_scratch.filePath("users"));
    // The kind is tested before the file is opened, so a Xandikos server gets no stray users file.
    // Append keeps the logins already there, which WriteFile would wipe.
    if (m_kind != Kind::Radicale || !file.open(QIODevice::Append) ||
        file.write((user + u':' + password + u'\n').toUtf8()) < 0) {
        throw std::runtime_error("cannot add a user to " + std::string(Name()));
    }
}

QUrl DavServer::MakeAddressBook(const QString& name, const QString& displayName) {
    // Radicale books go under the login's own name, Xandikos ones beside its default book.
    const QString path = m_kind == Kind::Radicale ? QStringLiteral("/%1/%2/").arg(m_user, name)
                                                  : QStringLiteral("/user/contacts/%1/").arg(name);
    const DavAnswer made =
        Request("MKCOL", path, QByteArray(kMakeAddressBook).replace("%1", displayName.toUtf8()),
                {{"Content-Type", "application/xml; charset=utf-8"}});
    if (made.status != 201) {
        throw std::runtime_error(std::string(Name()) + ": MKCOL answered " +
                                 std::to_string(made.status));
    }
    return BaseUrl().resolved(QUrl(path));
}

QByteArray DavServer::Card(const QString& uid, const QString& surname, const QString& given,
                           const QString& phone, const QString& mail) {
    const QString name = (given + u' ' + surname).trimmed();
    // vCard 3.0 requires FN, so the uid stands in when both names are empty. With only the surname
    // "Pop", trimmed() turns " Pop" into "Pop".
    QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nN:%2;%3;;;\r\nFN:%4\r\n")
                       .arg(uid, surname, given, name.isEmpty() ? uid : name);
    if (!phone.isEmpty()) {
        card += QStringLiteral("TEL;TYPE=cell:%1\r\n").arg(phone);
    }
    if (!mail.isEmpty()) {
        card += QStringLiteral("EMAIL:%1\r\n").arg(mail);
    }
    return (card + QStringLiteral("END:VCARD\r\n")).toUtf8();
}
