#pragma once
// A CardDAV client for one address-book collection: finds the collection from a server,
// principal or collection URL, lists its cards (by sync token where the server keeps one, else
// in full), fetches card bodies, and puts and deletes cards with preconditions. Each call makes
// its requests one after another and returns when they are answered; it runs its own event loop,
// so it needs a QCoreApplication and nothing else.
//
// It states and checks its own limits (the time of a whole request, the size of a card and of an
// answer, the redirects it follows) and follows redirects itself, only to the same scheme, host
// and port and with the same method. It does not decide anything about persons: it moves cards.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Why a request or an answer failed. All of them are the server's side of a run (exit 6).
class ECardDavError : public std::runtime_error {
  public:
    enum class Kind {
        Unreachable,     // no connection, refused, name not found, the connection broke
        LoginRefused,    // 401 or 403
        Certificate,     // the certificate is not trusted
        NotAddressBook,  // the URL leads to no address book
        Protocol,        // an answer outside the protocol: broken XML, 5xx, a status we cannot use
        TooLarge,        // a card or an answer over its limit (CardDavLimits)
        Timeout,         // a request over its time limit (CardDavLimits)
        Redirect,        // a redirect to another scheme, host or port, or too many of them
    };
    ECardDavError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind) {}
    Kind kind() const noexcept { return m_kind; }

  private:
    Kind m_kind;
};

struct CardDavLimits {
    int requestTimeoutMs = 30'000;       // a whole request, however slowly its bytes come
    qint64 maxCardBytes = 1 << 20;       // one card body
    qint64 maxAnswerBytes = 64ll << 20;  // one answer
    int maxRedirects = 5;
    int multigetBatch = 100;  // hrefs per addressbook-multiget
};

struct CardDavAccount {
    QUrl url;                         // where discovery starts, or the collection itself
    QString user;                     // empty: no Authorization header is ever sent
    QString password;                 // held in memory only; never logged or shown
    QList<QSslCertificate> extraCas;  // trusted besides the system's
};

struct AddressBookInfo {
    QUrl url;  // the collection, ending in '/'
    QString displayName;
};

// What discovery found on its way: the books, and where a new book could be made.
struct AddressBookDiscovery {
    std::vector<AddressBookInfo> books;
    QUrl home;       // the first addressbook-home-set named, ending in '/'; empty when none was
    QUrl principal;  // the current-user-principal named; empty when none was
};

// A card as the listing names it. `href` is the server's, as sent (percent-encoded); hrefs are
// compared percent-decoded (SameHref).
struct CardRef {
    QString href;
    QString etag;
};

struct CardListing {
    // True for a full listing (PROPFIND Depth 1, or sync-collection without a token): `cards`
    // then holds every card of the book and `removed` is empty. False for a delta from a token:
    // `cards` holds the new and changed ones, `removed` the hrefs gone since the token.
    bool full = true;
    std::vector<CardRef> cards;
    std::vector<QString> removed;
    QString syncToken;  // the token of this listing; empty when the server gave none
};

struct FetchedCard {
    QString href;
    QString etag;
    QByteArray body;  // the vCard bytes as received (line ends may be LF)
};

enum class TDeleteResult { Deleted, Changed /* 412 */, Gone /* 404 */ };

class CardDavClient {
  public:
    explicit CardDavClient(CardDavAccount account, CardDavLimits limits = {});
    ~CardDavClient();
    CardDavClient(const CardDavClient&) = delete;
    CardDavClient& operator=(const CardDavClient&) = delete;

    // The address books reachable from the account's URL: the URL itself when it is one, else
    // through /.well-known/carddav, current-user-principal and addressbook-home-set. Empty when
    // there is none (the caller says NotAddressBook); several when the home holds several.
    std::vector<AddressBookInfo> Discover();
    // The same, with the home set and the principal it went through.
    AddressBookDiscovery DiscoverAccount();

    // Makes the address book `name` in `home` by an extended MKCOL (resourcetype collection and
    // addressbook, with `displayName`). A refusal (403, 405 for a name taken, 409...) is
    // NotAddressBook; a refused login (401) is LoginRefused.
    AddressBookInfo MakeAddressBook(const QUrl& home, const QString& name,
                                    const QString& displayName);

    // Whether `collection` is an address book (PROPFIND Depth 0 resourcetype), for a saved URL.
    bool IsAddressBook(const QUrl& collection);

    // The cards of `collection`: a delta from `token` when it is given and the server takes it,
    // else a full listing (a refused or unknown token is no error: `full` is then true). Both
    // are sync-collection reports, one request each, where the server has them; a PROPFIND
    // otherwise. A collection gone is NotAddressBook; that it is an address book is checked
    // only by the PROPFIND (IsAddressBook checks it, for a URL saved long ago).
    CardListing List(const QUrl& collection, const QString& token);

    // The bodies of `hrefs` by addressbook-multiget in batches; a card the server no longer has
    // is left out of the answer. The answer's order is the server's.
    std::vector<FetchedCard> Fetch(const QUrl& collection, const std::vector<QString>& hrefs);

    // PUT of a new card at `href` (relative to the collection, say "<uid>.vcf") with
    // If-None-Match: *. Returns the new card's href and etag; when the server's answer has no
    // ETag it is read back with a PROPFIND Depth 0. A 412 (the href is taken) returns nullopt.
    std::optional<CardRef> PutNew(const QUrl& collection, const QString& href,
                                  const QByteArray& vcard);

    // DELETE with If-Match: etag.
    TDeleteResult Delete(const QUrl& collection, const CardRef& card);

    // Whether two hrefs name the same card: compared percent-decoded, as paths of `base`.
    static bool SameHref(const QUrl& base, const QString& a, const QString& b);

    // Whether two URLs are on the same server: the same scheme, host and port, a URL without a
    // port being on its scheme's own.
    static bool SameServer(const QUrl& a, const QUrl& b);

    // Whether requests may go to `url`: https to any host, http only to this computer
    // (127.0.0.0/8, ::1, localhost), where no one else can read the login on the way.
    static bool TransportAllowed(const QUrl& url);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
