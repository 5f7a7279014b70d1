#pragma once
// Real CardDAV servers for the tests: Debian's Radicale (with an htpasswd login and one address
// book made by MKCOL, since Radicale makes none by itself) and Xandikos (no login; its defaults
// make /user/contacts/addressbook/). Each runs on a free loopback port with a scratch storage
// that goes with it, and is killed when the object goes (or when the test program dies).
// Raw requests with the server's login set a scene and check it, without the client under test.
//
// Start* return nullptr when the server's program is not installed; the test then skips:
//     auto server = DavServer::StartRadicale("u", "p");
//     if (!server) GTEST_SKIP() << "radicale is not installed";

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <utility>
#include <vector>

struct DavAnswer {
    int status = 0;  // 0 when the server could not be reached
    QByteArray body;
    QByteArray etag;  // the ETag header
};

class DavServer {
  public:
    enum class Kind { Radicale, Xandikos };
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    static std::unique_ptr<DavServer> StartRadicale(const QString& user, const QString& password);
    // Radicale over https with a certificate of its own for 127.0.0.1, made by openssl; nullptr
    // also when openssl is not installed. Certificate() is what a client must trust.
    static std::unique_ptr<DavServer> StartRadicaleTls(const QString& user,
                                                       const QString& password);
    static std::unique_ptr<DavServer> StartXandikos();
    static std::unique_ptr<DavServer> Start(Kind kind);  // Radicale as "u" with password "p"
    static const char* NameOf(Kind kind);

    ~DavServer();
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    Kind ServerKind() const { return m_kind; }
    const char* Name() const { return NameOf(m_kind); }
    QUrl BaseUrl() const;                           // http://127.0.0.1:PORT/
    QUrl CollectionUrl() const;                     // the address book, ending in '/'
    const QString& User() const { return m_user; }  // empty for Xandikos
    const QString& Password() const { return m_password; }
    QString StorageFolder() const { return m_storage; }
    const QList<QSslCertificate>& Certificate() const { return m_certificate; }

    // A request with the server's login. `url` may be relative to the base URL.
    DavAnswer Request(const QByteArray& verb, const QString& url, const QByteArray& body = {},
                      const Headers& headers = {});

    // PUT of a card into the address book at `name` (say "a.vcf"), new or over an old one;
    // returns its ETag. Throws when the server refuses it.
    QByteArray PutCard(const QString& name, const QByteArray& vcard);
    // DELETE of a card of the address book; throws unless it is gone.
    void DeleteCard(const QString& name);
    // The card's body as stored, empty when there is none.
    QByteArray GetCard(const QString& name);
    // Another login Radicale takes from now on (its htpasswd file is read at every login).
    void AddUser(const QString& user, const QString& password);
    // Another address book beside the first, by MKCOL with resourcetype addressbook.
    QUrl MakeAddressBook(const QString& name, const QString& displayName);

    // A vCard 3.0 as the servers take it (CRLF line ends); empty fields are left out.
    static QByteArray Card(const QString& uid, const QString& surname, const QString& given,
                           const QString& phone = {}, const QString& mail = {});

    // Kills the server now, for a test of a server that is down; the storage stays.
    void Stop();
    // Starts it again on the same port and storage (after Stop).
    void Restart();

  private:
    DavServer(Kind kind, QString user, QString password);
    static std::unique_ptr<DavServer> StartRadicaleWith(const QString& user,
                                                        const QString& password, bool tls);
    void MakeCertificate();
    void Launch();
    void WaitUntilAnswering();

    Kind m_kind;
    QString m_user;
    QString m_password;
    QTemporaryDir m_scratch;
    QString m_storage;
    quint16 m_port = 0;
    QString m_collectionPath;
    QList<QSslCertificate> m_certificate;
    std::unique_ptr<QProcess> m_process;
    QNetworkAccessManager m_manager;
};
