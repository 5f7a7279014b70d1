#include "sync/CardDavClient.h"

#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "sync/Multistatus.h"

namespace {

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

// Xandikos answers 415 to a PROPFIND or REPORT without this type, and Qt sets none on a verb of
// its own.
constexpr QByteArrayView kXmlType = "application/xml; charset=utf-8";

const QByteArray kProbeBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop>"
    "<D:resourcetype/><D:displayname/><D:current-user-principal/><C:addressbook-home-set/>"
    "</D:prop></D:propfind>\n";

const QByteArray kChildrenBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:displayname/></D:prop>"
    "</D:propfind>\n";

const QByteArray kEtagsBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getetag/></D:prop>"
    "</D:propfind>\n";

const QByteArray kEtagBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/></D:prop></D:propfind>\n";

QByteArray XmlText(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

QByteArray MakeAddressBookBody(const QString& displayName) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop>"
           "<D:resourcetype><D:collection/><C:addressbook/></D:resourcetype><D:displayname>" +
           XmlText(displayName) + "</D:displayname></D:prop></D:set></D:mkcol>\n";
}

QByteArray SyncCollectionBody(const QString& token) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>" +
           XmlText(token) +
           "</D:sync-token><D:sync-level>1</D:sync-level>"
           "<D:prop><D:getetag/></D:prop></D:sync-collection>\n";
}

QByteArray MultigetBody(const std::vector<QString>& hrefs, std::size_t from, std::size_t to) {
    QByteArray body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<C:addressbook-multiget xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
        "<D:prop><D:getetag/><C:address-data/></D:prop>";
    for (std::size_t i = from; i < to; ++i) {
        body += "<D:href>" + XmlText(hrefs[i]) + "</D:href>";
    }
    return body + "</C:addressbook-multiget>\n";
}

// How a URL appears in a message: never with a user or a password in it.
QString Shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

QUrl WithoutUserInfo(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo);
}

// A collection's URL ends in '/', so that a card's relative href resolves inside it.
QUrl AsCollection(const QUrl& url) {
    QUrl collection = WithoutUserInfo(url);
    if (!collection.path().endsWith(u'/')) {
        collection.setPath(collection.path() + u'/');
    }
    return collection;
}

// A href as a URL reference. A relative one is read as a path even when it holds a colon
// ("a:b.vcf" is a card, not a URL of the scheme "a").
QUrl HrefUrl(const QString& href) {
    if (href.startsWith(u'/') || href.contains(u"://") || href.isEmpty()) {
        return QUrl(href);
    }
    return QUrl(QStringLiteral("./") + href);
}

// The path a href names, decoded and without a closing '/', for comparing.
QString ComparablePath(const QUrl& base, const QString& href) {
    QString path = base.resolved(HrefUrl(href)).path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

QString SecondsText(int ms) {
    return QString::number(ms / 1000.0);
}

// A server's ETag as an If-Match value: a bare one is quoted, a quoted or weak one kept.
QByteArray MatchValue(const QString& etag) {
    if (etag.startsWith(u'"') || etag.startsWith(u"W/")) {
        return etag.toUtf8();
    }
    return '"' + etag.toUtf8() + '"';
}

// Proxies as the system sets them (http_proxy, https_proxy, no_proxy), except for plain http:
// that goes only to this computer, so that the login never crosses a network in the clear, and
// a proxy would take it elsewhere.
class DirectForPlainHttp : public QNetworkProxyFactory {
  public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (query.url().scheme() == u"http") {
            return {QNetworkProxy::NoProxy};
        }
        return systemProxyForQuery(query);
    }
};

struct Answer {
    int status = 0;
    QString reason;
    QByteArray body;
    QByteArray etag;  // the ETag header
    QUrl url;         // the URL that answered, after the redirects
};

}  // namespace

struct CardDavClient::Impl {
    CardDavAccount account;
    CardDavLimits limits;
    QNetworkAccessManager manager;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    QByteArray authorization;

    Impl(CardDavAccount givenAccount, CardDavLimits givenLimits)
        : account(std::move(givenAccount)), limits(givenLimits) {
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager.setAutoDeleteReplies(false);
        manager.setProxyFactory(new DirectForPlainHttp);  // the manager owns it
        if (!account.extraCas.isEmpty()) {
            ssl.addCaCertificates(account.extraCas);
        }
        if (!account.user.isEmpty()) {
            authorization = "Basic " + (account.user + u':' + account.password).toUtf8().toBase64();
        }
    }

    [[noreturn]] static void Fail(ECardDavError::Kind kind, const QByteArray& verb, const QUrl& url,
                                  const QString& what) {
        throw ECardDavError(
            kind, QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(verb), Shown(url), what));
    }

    // The error for an answer whose status the caller cannot use.
    [[noreturn]] static void Refuse(const QByteArray& verb, const Answer& answer) {
        const QString status = QStringLiteral("%1 %2").arg(answer.status).arg(answer.reason);
        if (answer.status == 401 || answer.status == 403) {
            Fail(ECardDavError::Kind::LoginRefused, verb, answer.url,
                 QStringLiteral("serverul a refuzat autentificarea (%1)").arg(status.trimmed()));
        }
        Fail(ECardDavError::Kind::Protocol, verb, answer.url,
             QStringLiteral("raspuns neasteptat al serverului (%1)").arg(status.trimmed()));
    }

    // Whether a PROPFIND found a WebDAV resource: a multistatus. A refused login or a server
    // fault is an error; anything else (404, 405, a web page) means nothing is there.
    static bool FoundResource(const QByteArray& verb, const Answer& answer) {
        if (answer.status == 401 || answer.status == 403 || answer.status >= 500) {
            Refuse(verb, answer);
        }
        return answer.status == 207;
    }

    // A request to a collection that must answer with a multistatus: a collection not there
    // is NotAddressBook, any other status is refused.
    static void ExpectCollectionAnswer(const QByteArray& verb, const Answer& answer) {
        if (answer.status == 404) {
            Fail(ECardDavError::Kind::NotAddressBook, verb, answer.url,
                 QStringLiteral("nu exista nicio agenda la aceasta adresa"));
        }
        if (answer.status != 207) {
            Refuse(verb, answer);
        }
    }

    static Multistatus Parse(const QByteArray& verb, const Answer& answer) {
        try {
            return ReadMultistatus(answer.body);
        } catch (const EMultistatusError& broken) {
            Fail(ECardDavError::Kind::Protocol, verb, answer.url,
                 QString::fromStdString(broken.what()));
        }
    }

    // One request, its redirects followed here: only to the same scheme, host and port (so a
    // server cannot send our login elsewhere), with the same method and body.
    Answer Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                const Headers& headers) {
        QUrl current = WithoutUserInfo(url);
        for (int redirects = 0;; ++redirects) {
            Answer answer = SendOnce(verb, current, body, headers);
            if (answer.status != 301 && answer.status != 302 && answer.status != 303 &&
                answer.status != 307 && answer.status != 308) {
                return answer;
            }
            if (redirects >= limits.maxRedirects) {
                Fail(ECardDavError::Kind::Redirect, verb, url,
                     QStringLiteral("mai mult de %1 redirectionari").arg(limits.maxRedirects));
            }
            const QUrl target = WithoutUserInfo(current.resolved(answer.url));
            if (answer.url.isEmpty() || !target.isValid()) {
                Fail(ECardDavError::Kind::Protocol, verb, current,
                     QStringLiteral("redirectionare fara adresa"));
            }
            if (!SameServer(current, target)) {
                Fail(ECardDavError::Kind::Redirect, verb, current,
                     QStringLiteral("redirectionarea catre %1 este refuzata: alt server")
                         .arg(Shown(target)));
            }
            current = target;
        }
    }

    // One HTTP exchange. For a redirect the answer's `url` is the Location as sent.
    Answer SendOnce(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                    const Headers& headers) {
        if (!TransportAllowed(url)) {
            Fail(ECardDavError::Kind::Protocol, verb, url,
                 QStringLiteral("doar https este primit, sau http catre acest calculator"));
        }
        QNetworkRequest request(url);
        request.setSslConfiguration(ssl);
        // The limit is ours, over the whole request: Qt's own restarts with every byte.
        request.setTransferTimeout(0);
        for (const auto& [name, value] : headers) {
            request.setRawHeader(name, value);
        }
        if (!authorization.isEmpty()) {
            request.setRawHeader("Authorization", authorization);
        }
        std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb, body));

        enum class Cut { None, Timeout, TooLarge } cut = Cut::None;
        Answer answer;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            cut = Cut::Timeout;
            reply->abort();
        });
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limits.maxAnswerBytes) {
                cut = Cut::TooLarge;
                reply->abort();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            answer.body += reply->readAll();
            if (answer.body.size() > limits.maxAnswerBytes) {
                cut = Cut::TooLarge;
                reply->abort();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(limits.requestTimeoutMs);
        if (!reply->isFinished()) {
            loop.exec();
        }
        timer.stop();
        if (cut == Cut::None) {
            answer.body += reply->readAll();
            if (answer.body.size() > limits.maxAnswerBytes) {
                cut = Cut::TooLarge;
            }
        }
        if (cut == Cut::Timeout) {
            Fail(ECardDavError::Kind::Timeout, verb, url,
                 QStringLiteral("serverul nu a raspuns in %1 s")
                     .arg(SecondsText(limits.requestTimeoutMs)));
        }
        if (cut == Cut::TooLarge) {
            Fail(ECardDavError::Kind::TooLarge, verb, url,
                 QStringLiteral("raspunsul depaseste %1 octeti").arg(limits.maxAnswerBytes));
        }
        const QNetworkReply::NetworkError error = reply->error();
        if (error == QNetworkReply::SslHandshakeFailedError) {
            Fail(ECardDavError::Kind::Certificate, verb, url,
                 QStringLiteral("certificatul serverului nu este de incredere (%1)")
                     .arg(reply->errorString()));
        }
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Errors below 100 are the connection's: refused, broken, not found. One that comes
        // after the status line means the answer was cut short, and is not used either. Qt does
        // not always say so when the connection closes early, so the length is checked here
        // too (where Qt unpacked a compressed answer, its length is not the body's).
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool cutShort = length.isValid() && !reply->hasRawHeader("Content-Encoding") &&
                              answer.body.size() < length.toLongLong();
        if (answer.status == 0 || (error > QNetworkReply::NoError && error < 100)) {
            Fail(ECardDavError::Kind::Unreachable, verb, url,
                 QStringLiteral("serverul nu poate fi contactat (%1)").arg(reply->errorString()));
        }
        if (cutShort) {
            Fail(ECardDavError::Kind::Unreachable, verb, url,
                 QStringLiteral("legatura s-a intrerupt inainte de sfarsitul raspunsului"));
        }
        answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        answer.etag = reply->rawHeader("ETag");
        answer.url = answer.status >= 300 && answer.status < 400
                         ? QUrl::fromEncoded(reply->rawHeader("Location"))
                         : url;
        return answer;
    }

    Answer Propfind(const QUrl& url, QByteArrayView depth, const QByteArray& body) {
        return Send("PROPFIND", url, body,
                    {{"Depth", depth.toByteArray()}, {"Content-Type", kXmlType.toByteArray()}});
    }

    Answer Report(const QUrl& url, QByteArrayView depth, const QByteArray& body) {
        return Send("REPORT", url, body,
                    {{"Depth", depth.toByteArray()}, {"Content-Type", kXmlType.toByteArray()}});
    }

    // A URL the server named in an answer, resolved against the URL that answered. Another
    // origin is taken only under the transport rule, which SendOnce checks again.
    static QUrl Resolve(const QUrl& base, const QString& href) {
        return WithoutUserInfo(base.resolved(HrefUrl(href)));
    }

    // What a PROPFIND Depth 0 says of `url`, with the URL that answered after the redirects;
    // no response when the server has nothing there (4xx other than a refused login).
    struct Probe {
        QUrl url;
        std::optional<DavResponse> self;
    };

    Probe ProbeUrl(const QUrl& url) {
        const Answer answer = Propfind(url, "0", kProbeBody);
        Probe probe{answer.url, std::nullopt};
        if (!FoundResource("PROPFIND", answer)) {
            return probe;
        }
        Multistatus listing = Parse("PROPFIND", answer);
        for (DavResponse& response : listing.responses) {
            if (SameHref(answer.url, response.href, answer.url.path(QUrl::FullyEncoded)) ||
                listing.responses.size() == 1) {
                probe.self = std::move(response);
                break;
            }
        }
        return probe;
    }

    // The address books among `home` and its children.
    void AddressBooksIn(const QUrl& home, std::vector<AddressBookInfo>& books) {
        const Answer answer = Propfind(home, "1", kChildrenBody);
        if (!FoundResource("PROPFIND", answer)) {
            return;
        }
        for (const DavResponse& response : Parse("PROPFIND", answer).responses) {
            if (!response.isAddressBook) {
                continue;
            }
            const QUrl url = AsCollection(Resolve(answer.url, response.href));
            bool known = false;
            for (const AddressBookInfo& book : books) {
                known = known || (SameServer(book.url, url) &&
                                  SameHref(url, book.url.path(QUrl::FullyEncoded),
                                           url.path(QUrl::FullyEncoded)));
            }
            if (!known) {
                books.push_back({url, response.displayName.value_or(QString())});
            }
        }
    }

    // A sync-collection report. Nullopt when the server refuses it or the token: a server that
    // keeps no tokens, Radicale's 403 valid-sync-token for an expired or foreign one, Xandikos's
    // 500 for one it does not know. A refused login (401) stays an error.
    std::optional<CardListing> SyncCollection(const QUrl& collection, const QString& token) {
        CardListing listing;
        listing.full = token.isEmpty();
        // Keyed by the comparable path, so that a card named again in a later round is one card.
        QHash<QString, std::size_t> known;
        QString from = token;
        // A server may cut a long listing short (a 507 for the collection itself); the rest
        // then comes from the token it gave, round after round.
        for (int round = 0; round < 1000; ++round) {
            const Answer answer = Report(collection, "0", SyncCollectionBody(from));
            if (answer.status == 401) {
                Refuse("REPORT", answer);
            }
            // Any other refusal (a 403 for another user's book too) is left to the full
            // listing, whose PROPFIND then says what is wrong.
            if (answer.status != 207) {
                if (round > 0) {
                    Refuse("REPORT", answer);
                }
                return std::nullopt;
            }
            const Multistatus answered = Parse("REPORT", answer);
            bool truncated = false;
            for (const DavResponse& response : answered.responses) {
                const QString path = ComparablePath(answer.url, response.href);
                if (path == ComparablePath(answer.url, collection.path(QUrl::FullyEncoded))) {
                    truncated = truncated || response.status == 507;
                    continue;
                }
                if (response.status == 404 || response.status == 410) {
                    RemoveCard(listing, known, path, response.href);
                } else if (response.etag && !response.isCollection) {
                    AddCard(listing, known, answer.url, path, {response.href, *response.etag});
                }
            }
            listing.syncToken = answered.syncToken;
            if (!truncated || answered.syncToken.isEmpty() || answered.syncToken == from) {
                return listing;
            }
            from = answered.syncToken;
        }
        Fail(ECardDavError::Kind::Protocol, "REPORT", collection,
             QStringLiteral("lista cartilor nu se mai termina"));
    }

    // A card removed in an earlier round and named again is no longer removed; the removed
    // hrefs are compared as `path` was made, against the URL that answered.
    static void AddCard(CardListing& listing, QHash<QString, std::size_t>& known, const QUrl& base,
                        const QString& path, CardRef card) {
        const auto found = known.constFind(path);
        if (found != known.cend()) {
            listing.cards[*found] = std::move(card);
            return;
        }
        known.insert(path, listing.cards.size());
        listing.cards.push_back(std::move(card));
        std::erase_if(listing.removed,
                      [&](const QString& href) { return ComparablePath(base, href) == path; });
    }

    static void RemoveCard(CardListing& listing, QHash<QString, std::size_t>& known,
                           const QString& path, const QString& href) {
        const auto found = known.constFind(path);
        if (found != known.cend()) {
            const std::size_t index = *found;
            listing.cards.erase(listing.cards.begin() + static_cast<std::ptrdiff_t>(index));
            known.erase(found);
            for (auto& position : known) {
                if (position > index) {
                    --position;
                }
            }
        }
        if (!listing.full) {
            listing.removed.push_back(href);
        }
    }

    // The full listing by PROPFIND Depth 1, for a server that refuses sync-collection.
    CardListing PropfindListing(const QUrl& collection) {
        const Answer answer = Propfind(collection, "1", kEtagsBody);
        ExpectCollectionAnswer("PROPFIND", answer);
        CardListing listing;
        const QString own = ComparablePath(answer.url, answer.url.path(QUrl::FullyEncoded));
        for (const DavResponse& response : Parse("PROPFIND", answer).responses) {
            if (ComparablePath(answer.url, response.href) == own) {
                if (response.hasResourceType && !response.isAddressBook) {
                    Fail(ECardDavError::Kind::NotAddressBook, "PROPFIND", answer.url,
                         QStringLiteral("colectia nu este o agenda"));
                }
                continue;
            }
            if (response.etag && !response.isCollection && response.status < 300) {
                listing.cards.push_back({response.href, *response.etag});
            }
        }
        return listing;
    }
};

CardDavClient::CardDavClient(CardDavAccount account, CardDavLimits limits)
    : m_impl(std::make_unique<Impl>(std::move(account), limits)) {}

CardDavClient::~CardDavClient() = default;

bool CardDavClient::TransportAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") {
        return true;
    }
    if (scheme != u"http") {
        return false;
    }
    QString host = url.host().toLower();
    if (host.endsWith(u'.')) {
        host.chop(1);
    }
    if (host == u"localhost") {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::vector<AddressBookInfo> CardDavClient::Discover() {
    return DiscoverAccount().books;
}

AddressBookDiscovery CardDavClient::DiscoverAccount() {
    const QUrl start = WithoutUserInfo(m_impl->account.url);
    const Impl::Probe first = m_impl->ProbeUrl(start);
    if (first.self && first.self->isAddressBook) {
        return {{{AsCollection(first.url), first.self->displayName.value_or(QString())}}, {}, {}};
    }

    QUrl principal;
    QList<QUrl> homes;
    const auto takeLinks = [&](const Impl::Probe& probe) {
        if (!probe.self) {
            return;
        }
        if (probe.self->currentUserPrincipal && principal.isEmpty()) {
            principal = Impl::Resolve(probe.url, *probe.self->currentUserPrincipal);
        }
        for (const QString& home : probe.self->addressBookHomeSet) {
            homes.append(Impl::Resolve(probe.url, home));
        }
    };
    takeLinks(first);
    if (principal.isEmpty() && homes.isEmpty()) {
        const Impl::Probe known = m_impl->ProbeUrl(start.resolved(QUrl("/.well-known/carddav")));
        if (known.self && known.self->isAddressBook) {
            return {
                {{AsCollection(known.url), known.self->displayName.value_or(QString())}}, {}, {}};
        }
        takeLinks(known);
    }
    if (homes.isEmpty() && !principal.isEmpty()) {
        takeLinks(m_impl->ProbeUrl(principal));
    }
    AddressBookDiscovery found;
    found.principal = principal;
    if (homes.isEmpty()) {
        // No home named anywhere: the URL itself (or the principal) may hold the books.
        homes.append(principal.isEmpty() ? first.url : principal);
    } else {
        found.home = AsCollection(homes.front());
    }
    for (const QUrl& home : homes) {
        m_impl->AddressBooksIn(AsCollection(home), found.books);
    }
    return found;
}

AddressBookInfo CardDavClient::MakeAddressBook(const QUrl& home, const QString& name,
                                               const QString& displayName) {
    const QUrl url = AsCollection(Impl::Resolve(AsCollection(home), name));
    const Answer answer = m_impl->Send("MKCOL", url, MakeAddressBookBody(displayName),
                                       {{"Content-Type", kXmlType.toByteArray()}});
    if (answer.status >= 200 && answer.status < 300 && answer.status != 207) {
        return {AsCollection(answer.url), displayName};
    }
    if (answer.status == 401 || answer.status >= 500) {
        Impl::Refuse("MKCOL", answer);
    }
    // A 207 is a refusal too: it lists the properties the server would not set.
    Impl::Fail(ECardDavError::Kind::NotAddressBook, "MKCOL", answer.url,
               QStringLiteral("serverul nu a lasat sa fie creata agenda, iar alta nu este (%1 %2)")
                   .arg(answer.status)
                   .arg(answer.reason)
                   .trimmed());
}

bool CardDavClient::IsAddressBook(const QUrl& collection) {
    const Impl::Probe probe = m_impl->ProbeUrl(AsCollection(collection));
    return probe.self && probe.self->isAddressBook;
}

CardListing CardDavClient::List(const QUrl& collection, const QString& token) {
    const QUrl url = AsCollection(collection);
    if (!token.isEmpty()) {
        if (std::optional<CardListing> delta = m_impl->SyncCollection(url, token)) {
            return std::move(*delta);
        }
    }
    // A sync-collection without a token is a full listing that also gives the token, in one
    // request; a server that refuses it is listed by PROPFIND.
    if (std::optional<CardListing> full = m_impl->SyncCollection(url, QString())) {
        return std::move(*full);
    }
    return m_impl->PropfindListing(url);
}

std::vector<FetchedCard> CardDavClient::Fetch(const QUrl& collection,
                                              const std::vector<QString>& hrefs) {
    const QUrl url = AsCollection(collection);
    std::vector<FetchedCard> cards;
    const std::size_t batch = static_cast<std::size_t>(std::max(1, m_impl->limits.multigetBatch));
    for (std::size_t from = 0; from < hrefs.size(); from += batch) {
        const std::size_t to = std::min(hrefs.size(), from + batch);
        const Answer answer = m_impl->Report(url, "1", MultigetBody(hrefs, from, to));
        Impl::ExpectCollectionAnswer("REPORT", answer);
        // The answer's hrefs are matched to the asked ones, which are what the card is called
        // in the result; a card the server adds unasked, or names twice, is left out.
        QHash<QString, std::size_t> asked;
        for (std::size_t i = from; i < to; ++i) {
            asked.insert(ComparablePath(url, hrefs[i]), i);
        }
        for (DavResponse& response : Impl::Parse("REPORT", answer).responses) {
            if (response.status >= 300 || !response.addressData) {
                continue;
            }
            const auto found = asked.constFind(ComparablePath(url, response.href));
            if (found == asked.cend()) {
                continue;
            }
            if (response.addressData->size() > m_impl->limits.maxCardBytes) {
                Impl::Fail(
                    ECardDavError::Kind::TooLarge, "REPORT", Impl::Resolve(url, response.href),
                    QStringLiteral("cartea depaseste %1 octeti").arg(m_impl->limits.maxCardBytes));
            }
            cards.push_back({hrefs[*found], response.etag.value_or(QString()),
                             std::move(*response.addressData)});
            asked.erase(found);
        }
    }
    return cards;
}

std::optional<CardRef> CardDavClient::PutNew(const QUrl& collection, const QString& href,
                                             const QByteArray& vcard) {
    const QUrl url = Impl::Resolve(AsCollection(collection), href);
    const Answer answer = m_impl->Send(
        "PUT", url, vcard, {{"If-None-Match", "*"}, {"Content-Type", "text/vcard; charset=utf-8"}});
    if (answer.status == 412) {
        return std::nullopt;
    }
    if (answer.status != 201 && answer.status != 204 && answer.status != 200) {
        Impl::Refuse("PUT", answer);
    }
    CardRef card{answer.url.path(QUrl::FullyEncoded), QString::fromUtf8(answer.etag)};
    if (card.etag.isEmpty()) {
        // The server changed the card as it stored it and so gave no ETag: its own is read.
        const Answer read = m_impl->Propfind(answer.url, "0", kEtagBody);
        if (read.status != 207) {
            Impl::Refuse("PROPFIND", read);
        }
        for (const DavResponse& response : Impl::Parse("PROPFIND", read).responses) {
            if (response.etag && response.status < 300) {
                card.etag = *response.etag;
                break;
            }
        }
        if (card.etag.isEmpty()) {
            Impl::Fail(ECardDavError::Kind::Protocol, "PROPFIND", read.url,
                       QStringLiteral("cartea trimisa nu are ETag"));
        }
    }
    return card;
}

TDeleteResult CardDavClient::Delete(const QUrl& collection, const CardRef& card) {
    const QUrl url = Impl::Resolve(AsCollection(collection), card.href);
    const Answer answer = m_impl->Send("DELETE", url, {}, {{"If-Match", MatchValue(card.etag)}});
    int status = answer.status;
    if (status == 207) {
        // A multistatus for one card: its own status says what happened.
        status = 200;
        for (const DavResponse& response : Impl::Parse("DELETE", answer).responses) {
            if (response.status >= 300) {
                status = response.status;
            }
        }
    }
    switch (status) {
        case 200:
        case 204:
            return TDeleteResult::Deleted;
        case 412:
            return TDeleteResult::Changed;
        case 404:
        case 410:
            return TDeleteResult::Gone;
        default:
            Impl::Refuse("DELETE", answer);
    }
}

bool CardDavClient::SameServer(const QUrl& a, const QUrl& b) {
    const int defaultPort = a.scheme() == u"https" ? 443 : 80;
    return a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(defaultPort) == b.port(defaultPort);
}

bool CardDavClient::SameHref(const QUrl& base, const QString& a, const QString& b) {
    return ComparablePath(base, a) == ComparablePath(base, b);
}
