// The CardDAV client against both real servers (Radicale and Xandikos, started on loopback with a
// scratch storage) and against a hostile fake server that answers what no good server would.
#include "sync/CardDavClient.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "tests/sync/DavServers.h"
#include "tests/sync/FakeDavServer.h"

namespace {

using Kind = ECardDavError::Kind;

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Unreachable:
            return "Unreachable";
        case Kind::LoginRefused:
            return "LoginRefused";
        case Kind::Certificate:
            return "Certificate";
        case Kind::NotAddressBook:
            return "NotAddressBook";
        case Kind::Protocol:
            return "Protocol";
        case Kind::TooLarge:
            return "TooLarge";
        case Kind::Timeout:
            return "Timeout";
        case Kind::Redirect:
            return "Redirect";
    }
    return "?";
}

// The kind of the error `call` throws, or "none".
std::string ErrorKindOf(const std::function<void()>& call, std::string* message = nullptr) {
    try {
        call();
    } catch (const ECardDavError& error) {
        if (message) {
            *message = error.what();
        }
        return KindName(error.kind());
    }
    return "none";
}

// The listing as name → etag, the name being the href's last part.
std::map<QString, QString> ByName(const std::vector<CardRef>& cards) {
    std::map<QString, QString> names;
    for (const CardRef& card : cards) {
        names[card.href.section(u'/', -1)] = card.etag;
    }
    return names;
}

std::vector<QString> NamesOf(const std::vector<QString>& hrefs) {
    std::vector<QString> names;
    for (const QString& href : hrefs) {
        names.push_back(href.section(u'/', -1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RealServerTest : public testing::TestWithParam<DavServer::Kind> {
  protected:
    void SetUp() override {
        m_server = DavServer::Start(GetParam());
        if (!m_server) {
            GTEST_SKIP() << DavServer::NameOf(GetParam()) << " is not installed";
        }
    }

    CardDavAccount Account(const QUrl& url) const {
        return {url, m_server->User(), m_server->Password(), {}};
    }

    CardDavClient Client(const QUrl& url, CardDavLimits limits = {}) const {
        return CardDavClient(Account(url), limits);
    }

    QUrl Collection() const { return m_server->CollectionUrl(); }

    std::unique_ptr<DavServer> m_server;
};

TEST_P(RealServerTest, DiscoversTheBookFromTheRootTheCollectionAndSeveralBooks) {
    const QUrl principal = m_server->BaseUrl().resolved(
        QUrl(GetParam() == DavServer::Kind::Radicale ? "/u/" : "/user/"));
    // Both servers redirect /.well-known/carddav to their root with a relative Location.
    const QUrl wellKnown = m_server->BaseUrl().resolved(QUrl("/.well-known/carddav"));
    for (const QUrl& start : {m_server->BaseUrl(), wellKnown, principal, Collection()}) {
        const std::vector<AddressBookInfo> books = Client(start).Discover();
        ASSERT_EQ(books.size(), 1u) << start.toString().toStdString();
        EXPECT_EQ(books[0].url, Collection()) << start.toString().toStdString();
    }
    EXPECT_TRUE(Client(Collection()).IsAddressBook(Collection()));
    EXPECT_FALSE(Client(Collection()).IsAddressBook(m_server->BaseUrl()));

    const QUrl second = m_server->MakeAddressBook("second", "Al doilea");
    std::vector<AddressBookInfo> books = Client(m_server->BaseUrl()).Discover();
    std::sort(books.begin(), books.end(),
              [](const auto& a, const auto& b) { return a.url.path() < b.url.path(); });
    ASSERT_EQ(books.size(), 2u);
    const bool secondFirst = second.path() < Collection().path();
    EXPECT_EQ(books[secondFirst ? 0 : 1].url, second);
    EXPECT_EQ(books[secondFirst ? 0 : 1].displayName, "Al doilea");
    EXPECT_EQ(books[secondFirst ? 1 : 0].url, Collection());
}

TEST_P(RealServerTest, ListsInFullThenByTokenAndFallsBackFromARefusedToken) {
    CardDavClient client = Client(Collection());
    const CardListing empty = client.List(Collection(), {});
    EXPECT_TRUE(empty.full);
    EXPECT_TRUE(empty.cards.empty());

    std::map<QString, QString> put;
    for (const QString uid : {"a", "b", "c"}) {
        put[uid + ".vcf"] = m_server->PutCard(uid + ".vcf", DavServer::Card(uid, "Pop", uid));
    }
    const CardListing full = client.List(Collection(), {});
    EXPECT_TRUE(full.full);
    EXPECT_EQ(ByName(full.cards), put);  // the PUT's ETag is the listing's
    EXPECT_FALSE(full.syncToken.isEmpty());

    const QByteArray changedEtag = m_server->PutCard("b.vcf", DavServer::Card("b", "Pop", "Bea"));
    m_server->DeleteCard("c.vcf");
    const QByteArray newEtag = m_server->PutCard("d.vcf", DavServer::Card("d", "Ion", "Dan"));
    const CardListing delta = client.List(Collection(), full.syncToken);
    EXPECT_FALSE(delta.full);
    EXPECT_EQ(ByName(delta.cards),
              (std::map<QString, QString>{{"b.vcf", changedEtag}, {"d.vcf", newEtag}}));
    EXPECT_EQ(NamesOf(delta.removed), std::vector<QString>{"c.vcf"});
    EXPECT_NE(delta.syncToken, full.syncToken);

    const CardListing unchanged = client.List(Collection(), delta.syncToken);
    EXPECT_FALSE(unchanged.full);
    EXPECT_TRUE(unchanged.cards.empty());
    EXPECT_TRUE(unchanged.removed.empty());

    // A token the server does not know (a book restored from a backup, an expired token).
    const QString foreign = GetParam() == DavServer::Kind::Radicale
                                ? "http://radicale.org/ns/sync/" + QString(64, u'0')
                                : QString(40, u'0');
    const CardListing fallback = client.List(Collection(), foreign);
    EXPECT_TRUE(fallback.full);
    EXPECT_EQ(ByName(fallback.cards),
              (std::map<QString, QString>{
                  {"a.vcf", put["a.vcf"]}, {"b.vcf", changedEtag}, {"d.vcf", newEtag}}));
    EXPECT_FALSE(fallback.syncToken.isEmpty());
}

TEST_P(RealServerTest, FetchesInBatchesAndLeavesOutAMissingCard) {
    std::vector<QString> hrefs;
    for (int i = 0; i < 5; ++i) {
        const QString uid = QStringLiteral("card%1").arg(i);
        m_server->PutCard(uid + ".vcf", DavServer::Card(uid, "Pop", uid, "0721", "x@y.ro"));
        hrefs.push_back(Collection().path() + uid + ".vcf");
    }
    hrefs.insert(hrefs.begin() + 2, Collection().path() + "missing.vcf");
    CardDavClient client = Client(Collection(), {.multigetBatch = 2});
    const CardListing listing = client.List(Collection(), {});
    const std::map<QString, QString> etags = ByName(listing.cards);

    const std::vector<FetchedCard> cards = client.Fetch(Collection(), hrefs);
    ASSERT_EQ(cards.size(), 5u);
    for (const FetchedCard& card : cards) {
        const QString name = card.href.section(u'/', -1);
        EXPECT_NE(std::find(hrefs.begin(), hrefs.end(), card.href), hrefs.end());
        EXPECT_EQ(card.etag, etags.at(name));
        EXPECT_TRUE(card.body.contains("UID:" + name.chopped(4).toUtf8())) << card.body.data();
        EXPECT_TRUE(card.body.contains("0721"));
    }
    EXPECT_TRUE(client.Fetch(Collection(), {}).empty());
}

TEST_P(RealServerTest, PutsANewCardOnceAndDeletesOnlyTheUnchangedOne) {
    CardDavClient client = Client(Collection());
    const QByteArray card = DavServer::Card("new-1", "Pop", "Ana", "0721");
    const std::optional<CardRef> made = client.PutNew(Collection(), "new-1.vcf", card);
    ASSERT_TRUE(made.has_value());
    EXPECT_FALSE(made->etag.isEmpty());
    EXPECT_EQ(ByName(client.List(Collection(), {}).cards),
              (std::map<QString, QString>{{"new-1.vcf", made->etag}}));
    EXPECT_TRUE(
        CardDavClient::SameHref(Collection(), made->href, Collection().path() + "new-1.vcf"));
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").contains("0721"));

    // The href is taken: nothing is written over it.
    EXPECT_EQ(client.PutNew(Collection(), "new-1.vcf", DavServer::Card("new-1", "X", "Y")),
              std::nullopt);
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").contains("Ana"));

    // Changed on the server since the listing: the delete is refused and the card stays.
    m_server->PutCard("new-1.vcf", DavServer::Card("new-1", "Pop", "Ana Maria"));
    EXPECT_EQ(client.Delete(Collection(), *made), TDeleteResult::Changed);
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").contains("Ana Maria"));

    const CardRef current = client.List(Collection(), {}).cards.at(0);
    EXPECT_EQ(client.Delete(Collection(), current), TDeleteResult::Deleted);
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").isEmpty());
    EXPECT_EQ(client.Delete(Collection(), current), TDeleteResult::Gone);
}

INSTANTIATE_TEST_SUITE_P(Servers, RealServerTest,
                         testing::Values(DavServer::Kind::Radicale, DavServer::Kind::Xandikos),
                         [](const auto& info) {
                             return std::string(DavServer::NameOf(info.param));
                         });

// A wrong password, no login, an unknown user (401 each) and another user's book (403).
TEST(RadicaleLoginTest, AWrongOrMissingLoginIsRefused) {
    std::unique_ptr<DavServer> server = DavServer::StartRadicale("ana", "parola-buna");
    if (!server) {
        GTEST_SKIP() << "radicale is not installed";
    }
    struct Case {
        const char* name;
        QString user;
        QString password;
    };
    server->AddUser("ion", "parola-lui");
    for (const Case& c : {Case{"wrong_password", "ana", "parola-rea"}, Case{"no_user", "", ""},
                          Case{"unknown_user", "dan", "parola-buna"},
                          Case{"another_users_book", "ion", "parola-lui"}}) {
        CardDavClient client({server->CollectionUrl(), c.user, c.password, {}});
        std::string message;
        EXPECT_EQ(ErrorKindOf([&] { client.List(server->CollectionUrl(), {}); }, &message),
                  "LoginRefused")
            << c.name;
        if (!c.password.isEmpty()) {
            EXPECT_EQ(message.find(c.password.toStdString()), std::string::npos)
                << c.name << ": " << message;
        }
        EXPECT_NE(message.find(server->CollectionUrl().toString().toStdString()), std::string::npos)
            << message;
    }
}

// Certificates are checked: one nobody trusts is refused, a CA given by the user is trusted,
// and a trusted certificate for another name is refused still.
TEST(RadicaleTlsTest, OnlyATrustedCertificateForTheHostIsTaken) {
    std::unique_ptr<DavServer> server = DavServer::StartRadicaleTls("ana", "pw");
    if (!server) {
        GTEST_SKIP() << "radicale or openssl is not installed";
    }
    const QUrl book = server->CollectionUrl();
    QUrl otherName = book;
    otherName.setHost("localhost");
    struct Case {
        const char* name;
        QUrl url;
        QList<QSslCertificate> extraCas;
        const char* expected;
    };
    for (const Case& c :
         {Case{"untrusted", book, {}, "Certificate"},
          Case{"trusted_by_the_users_ca", book, server->Certificate(), "none"},
          Case{"trusted_but_for_another_name", otherName, server->Certificate(), "Certificate"}}) {
        CardDavClient client({c.url, "ana", "pw", c.extraCas});
        std::string message;
        EXPECT_EQ(ErrorKindOf([&] { client.List(c.url, {}); }, &message), c.expected)
            << c.name << ": " << message;
    }
}

// The hostile server's answers. A listing of one card, as a good server sends it.
const QByteArray kListing =
    "<d:multistatus xmlns:d=\"DAV:\"><d:sync-token>t2</d:sync-token><d:response>"
    "<d:href>/book/a.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop>"
    "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";

// The limits the hostile cases run under: small, so that each case is quick.
constexpr CardDavLimits kSmallLimits{.requestTimeoutMs = 1500,
                                     .maxCardBytes = 1024,
                                     .maxAnswerBytes = 64 * 1024,
                                     .maxRedirects = 3,
                                     .multigetBatch = 100};

QByteArray Repeated(const QByteArray& piece, qsizetype bytes) {
    QByteArray out;
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

// Where a hostile case's redirects point: its own port under another name, or another server.
struct Ports {
    quint16 own;
    quint16 other;
};

using Call = std::function<void(CardDavClient&, const QUrl& collection)>;
const Call kList = [](CardDavClient& client, const QUrl& book) { client.List(book, "t1"); };
const Call kFetch = [](CardDavClient& client, const QUrl& book) {
    client.Fetch(book, {"/book/a.vcf"});
};
const Call kPut = [](CardDavClient& client, const QUrl& book) {
    client.PutNew(book, "n.vcf", DavServer::Card("n", "Pop", "Ana"));
};
const Call kDelete = [](CardDavClient& client, const QUrl& book) {
    client.Delete(book, {"/book/a.vcf", "\"1\""});
};
const Call kMakeBook = [](CardDavClient& client, const QUrl& home) {
    client.MakeAddressBook(home, "quillo", "Varnel Quillo");
};

struct HostileCase {
    const char* name;
    std::function<FakeAnswer(const FakeRequest&, Ports)> answer;
    Call call;
    const char* expected;  // the error's kind
};

const HostileCase kHostileCases[] = {
    {"broken_xml",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Xml("<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/book/a");
     },
     kList, "Protocol"},
    {"doctype_with_an_entity",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Xml(
             "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e \"/book/a.vcf\">]>"
             "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&e;</d:href><d:propstat>"
             "<d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK"
             "</d:status></d:propstat></d:response></d:multistatus>");
     },
     kList, "Protocol"},
    {"not_a_multistatus",
     [](const FakeRequest&, Ports) { return FakeAnswer::Xml("<d:error xmlns:d=\"DAV:\"/>"); },
     kList, "Protocol"},
    {"server_error",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(500, "Internal Server Error"); },
     kList, "Protocol"},
    {"huge_answer_with_its_length",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Xml(Repeated("<!-- padding -->", 100 * 1024));
     },
     kList, "TooLarge"},
    {"huge_answer_without_a_length",
     [](const FakeRequest&, Ports) {
         FakeAnswer answer = FakeAnswer::Xml(Repeated("<!-- padding -->", 100 * 1024));
         answer.contentLength = false;
         return answer;
     },
     kList, "TooLarge"},
    {"trickle_past_the_time_limit",
     [](const FakeRequest&, Ports) {
         FakeAnswer answer = FakeAnswer::Xml(kListing);
         answer.trickleMs = 100;
         return answer;
     },
     kList, "Timeout"},
    {"answer_cut_short",
     [](const FakeRequest&, Ports) {
         FakeAnswer answer = FakeAnswer::Xml(kListing);
         answer.cutAfter = 40;
         return answer;
     },
     kList, "Unreachable"},
    {"refused_login",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Status(401, {}, {"WWW-Authenticate: Basic realm=\"dav\""});
     },
     kList, "LoginRefused"},
    {"redirect_to_another_port",
     [](const FakeRequest&, Ports ports) {
         return FakeAnswer::Status(
             301, {}, {"Location: http://127.0.0.1:" + QByteArray::number(ports.other) + "/book/"});
     },
     kList, "Redirect"},
    {"redirect_to_another_host",
     [](const FakeRequest&, Ports ports) {
         return FakeAnswer::Status(
             307, {}, {"Location: http://localhost:" + QByteArray::number(ports.own) + "/book/"});
     },
     kList, "Redirect"},
    {"redirect_to_another_scheme",
     [](const FakeRequest&, Ports ports) {
         return FakeAnswer::Status(
             308, {}, {"Location: https://127.0.0.1:" + QByteArray::number(ports.own) + "/book/"});
     },
     kDelete, "Redirect"},
    {"redirects_without_end",
     [](const FakeRequest& request, Ports) {
         return FakeAnswer::Status(302, {}, {"Location: " + request.path + "x"});
     },
     kList, "Redirect"},
    {"redirect_without_a_location",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(302); }, kList, "Protocol"},
    {"collection_that_is_no_address_book",
     [](const FakeRequest& request, Ports) {
         if (request.verb == "REPORT") {
             return FakeAnswer::Status(403);  // no sync-collection here
         }
         return FakeAnswer::Xml(
             "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/book/</d:href><d:propstat>"
             "<d:prop><d:resourcetype><d:collection/></d:resourcetype><d:getetag>\"c\""
             "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
             "</d:response></d:multistatus>");
     },
     kList, "NotAddressBook"},
    {"collection_that_is_missing",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(404); }, kFetch, "NotAddressBook"},
    {"card_over_the_card_limit",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Xml(
             "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
             "<d:response><d:href>/book/a.vcf</d:href><d:propstat><d:prop><c:address-data>" +
             Repeated("NOTE:xxxxxxxxxx\r\n", 2048) +
             "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
             "</d:response></d:multistatus>");
     },
     kFetch, "TooLarge"},
    {"put_answered_with_a_conflict",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(409); }, kPut, "Protocol"},
    {"put_answered_with_a_success_it_cannot_be",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(207, kListing); }, kPut, "Protocol"},
    // A book the server will not make is no refused login: the password is kept.
    {"mkcol_forbidden", [](const FakeRequest&, Ports) { return FakeAnswer::Status(403); },
     kMakeBook, "NotAddressBook"},
    {"mkcol_on_a_name_taken", [](const FakeRequest&, Ports) { return FakeAnswer::Status(405); },
     kMakeBook, "NotAddressBook"},
    {"mkcol_with_no_parent", [](const FakeRequest&, Ports) { return FakeAnswer::Status(409); },
     kMakeBook, "NotAddressBook"},
    {"mkcol_refusing_a_property",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(207, kListing); }, kMakeBook,
     "NotAddressBook"},
    {"mkcol_without_login",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Status(401, {}, {"WWW-Authenticate: Basic realm=\"dav\""});
     },
     kMakeBook, "LoginRefused"},
};

TEST(HostileServerTest, EveryBadAnswerIsAnErrorOfItsKindAndNamesTheUrl) {
    FakeDavServer other([](const FakeRequest&) { return FakeAnswer::Xml(kListing); });
    for (const HostileCase& c : kHostileCases) {
        FakeDavServer* self = nullptr;
        FakeDavServer server([&](const FakeRequest& request) {
            return c.answer(request, {self->Port(), other.Port()});
        });
        self = &server;
        CardDavClient client({server.Url("/book/"), "ana", "s3cret-pw", {}}, kSmallLimits);
        std::string message;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ErrorKindOf([&] { c.call(client, server.Url("/book/")); }, &message), c.expected)
            << c.name << ": " << message;
        EXPECT_LT(clock.elapsed(), 4000) << c.name;
        EXPECT_NE(message.find(server.Url().toString().toStdString()), std::string::npos)
            << c.name << ": " << message;
        EXPECT_EQ(message.find("s3cret-pw"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(other.Requests().empty()) << "a redirect was followed to another server";
}

TEST(HostileServerTest, AServerThatIsDownIsUnreachable) {
    QUrl book;
    {
        FakeDavServer gone([](const FakeRequest&) { return FakeAnswer::Status(500); });
        book = gone.Url("/book/");
    }
    CardDavClient client({book, {}, {}, {}}, kSmallLimits);
    EXPECT_EQ(ErrorKindOf([&] { client.List(book, {}); }), "Unreachable");
    EXPECT_EQ(ErrorKindOf([&] { client.Discover(); }), "Unreachable");
}

// A redirect on the same server is followed with the same method, headers and body, relative
// Location included.
TEST(HostileServerTest, ARedirectOnTheSameServerIsFollowedWithTheSameRequest) {
    FakeDavServer server([](const FakeRequest& request) {
        if (request.path == "/old/") {
            return FakeAnswer::Status(308, {}, {"Location: ../book/"});
        }
        return FakeAnswer::Xml(kListing);
    });
    CardDavClient client({server.Url("/old/"), "ana", "pw", {}}, kSmallLimits);
    const CardListing listing = client.List(server.Url("/old/"), "t1");
    ASSERT_EQ(server.Requests().size(), 2u);
    const FakeRequest& first = server.Requests()[0];
    const FakeRequest& second = server.Requests()[1];
    EXPECT_EQ(second.path, "/book/");
    EXPECT_EQ(second.verb, first.verb);
    EXPECT_EQ(second.body, first.body);
    EXPECT_EQ(second.Header("authorization"), first.Header("authorization"));
    EXPECT_EQ(second.Header("depth"), "0");
    EXPECT_FALSE(listing.full);
    EXPECT_EQ(ByName(listing.cards), (std::map<QString, QString>{{"a.vcf", "\"1\""}}));
    EXPECT_EQ(listing.syncToken, "t2");
}

// What each request carries: the XML type on PROPFIND and REPORT (Xandikos refuses them
// without it), the Depth, the preconditions, and a login only when a user is given.
TEST(HostileServerTest, RequestsCarryTheirHeadersAndALoginOnlyWithAUser) {
    FakeDavServer server([](const FakeRequest& request) {
        if (request.verb == "PUT") {
            return FakeAnswer::Status(201, {}, {"ETag: \"n1\""});
        }
        if (request.verb == "DELETE") {
            return FakeAnswer::Status(204);
        }
        if (request.verb == "REPORT" && request.body.contains("sync-collection")) {
            return FakeAnswer::Status(501);  // no sync-collection: the listing is a PROPFIND
        }
        return FakeAnswer::Xml(kListing);
    });
    for (const QString user : {"ana", ""}) {
        CardDavClient client({server.Url("/book/"), user, "pw", {}}, kSmallLimits);
        const std::size_t first = server.Requests().size();
        client.List(server.Url("/book/"), {});
        client.Fetch(server.Url("/book/"), {"/book/a.vcf"});
        ASSERT_EQ(client.PutNew(server.Url("/book/"), "n.vcf", "BEGIN:VCARD")->etag, "\"n1\"");
        EXPECT_EQ(client.Delete(server.Url("/book/"), {"/book/a.vcf", "1"}),
                  TDeleteResult::Deleted);
        struct Expected {
            QByteArray verb, depth, contentType, precondition;
        };
        const Expected expected[] = {
            {"REPORT", "0", "application/xml; charset=utf-8", {}},
            {"PROPFIND", "1", "application/xml; charset=utf-8", {}},
            {"REPORT", "1", "application/xml; charset=utf-8", {}},
            {"PUT", {}, "text/vcard; charset=utf-8", "if-none-match: *"},
            {"DELETE", {}, {}, "if-match: \"1\""},
        };
        ASSERT_EQ(server.Requests().size() - first, std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const FakeRequest& sent = server.Requests()[first + i];
            const Expected& want = expected[i];
            EXPECT_EQ(sent.verb, want.verb);
            EXPECT_EQ(sent.Header("depth"), want.depth) << sent.verb.data();
            EXPECT_EQ(sent.Header("content-type"), want.contentType) << sent.verb.data();
            if (!want.precondition.isEmpty()) {
                const QByteArray name = want.precondition.left(want.precondition.indexOf(':'));
                EXPECT_EQ(name + ": " + sent.Header(name), want.precondition);
            }
            EXPECT_EQ(sent.HasHeader("authorization"), !user.isEmpty()) << sent.verb.data();
            if (!user.isEmpty()) {
                EXPECT_EQ(sent.Header("authorization"), "Basic " + QByteArray("ana:pw").toBase64());
            }
        }
    }
}

// A server that changes a card as it stores it may answer the PUT without an ETag: the card's
// own is then read back, so that the next listing does not take the card as changed.
TEST(HostileServerTest, APutAnsweredWithoutAnEtagReadsTheCardsEtagBack) {
    FakeDavServer server([](const FakeRequest& request) {
        if (request.verb == "PUT") {
            return FakeAnswer::Status(201);
        }
        return FakeAnswer::Xml(
            "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/book/n%201.vcf</d:href>"
            "<d:propstat><d:prop><d:getetag>\"stored\"</d:getetag></d:prop><d:status>HTTP/1.1 "
            "200 OK</d:status></d:propstat></d:response></d:multistatus>");
    });
    CardDavClient client({server.Url("/book"), {}, {}, {}}, kSmallLimits);
    const std::optional<CardRef> made =
        client.PutNew(server.Url("/book"), "n 1.vcf", "BEGIN:VCARD");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->href, "/book/n%201.vcf");
    EXPECT_EQ(made->etag, "\"stored\"");
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].path, "/book/n%201.vcf");
    EXPECT_EQ(server.Requests()[1].verb, "PROPFIND");
    EXPECT_EQ(server.Requests()[1].path, "/book/n%201.vcf");
    EXPECT_EQ(server.Requests()[1].Header("depth"), "0");
}

// Discovery from a server whose root has nothing: /.well-known/carddav redirects (relative
// Location) to a principal, whose home holds a book, a calendar and a plain folder.
TEST(HostileServerTest, DiscoveryFollowsTheWellKnownRedirectToThePrincipalsHome) {
    FakeDavServer server([](const FakeRequest& request) {
        const auto prop = [](const QByteArray& href, const QByteArray& props) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
                   "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const QByteArray open =
            "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">";
        if (request.path == "/.well-known/carddav") {
            return FakeAnswer::Status(301, {}, {"Location: /dav/"});
        }
        if (request.path == "/dav/") {
            return FakeAnswer::Xml(open +
                                   prop("/dav/",
                                        "<d:current-user-principal><d:href>/dav/p/ana/"
                                        "</d:href></d:current-user-principal>") +
                                   "</d:multistatus>");
        }
        if (request.path == "/dav/p/ana/") {
            return FakeAnswer::Xml(open +
                                   prop("/dav/p/ana/",
                                        "<c:addressbook-home-set><d:href>"
                                        "/dav/home/ana/</d:href>"
                                        "</c:addressbook-home-set>") +
                                   "</d:multistatus>");
        }
        if (request.path == "/dav/home/ana/") {
            const QByteArray book =
                "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>";
            return FakeAnswer::Xml(
                open + prop("/dav/home/ana/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                prop("/dav/home/ana/Agend%C4%83/", book + "<d:displayname>Agendă</d:displayname>") +
                prop("/dav/home/ana/cal/",
                     "<d:resourcetype><d:collection/>"
                     "<x:calendar xmlns:x=\"urn:ietf:params:xml:ns:caldav\"/>"
                     "</d:resourcetype>") +
                prop("/dav/home/ana/noname", book) + "</d:multistatus>");
        }
        return FakeAnswer::Status(404);
    });
    CardDavClient client({server.Url("/"), "ana", "pw", {}}, kSmallLimits);
    const std::vector<AddressBookInfo> books = client.Discover();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].url, server.Url("/dav/home/ana/Agend%C4%83/"));
    EXPECT_EQ(books[0].displayName, "Agendă");
    EXPECT_EQ(books[1].url, server.Url("/dav/home/ana/noname/"));
    EXPECT_EQ(books[1].displayName, "");
}

// A principal whose home holds no address book: discovery says where the home is, and the
// book made there is asked for by one extended MKCOL of an addressbook collection.
TEST(HostileServerTest, AHomeWithNoBookIsNamedAndABookIsMadeThereByOneMkcol) {
    FakeDavServer server([](const FakeRequest& request) {
        const auto prop = [](const QByteArray& href, const QByteArray& props) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
                   "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const QByteArray open =
            "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">";
        if (request.verb == "MKCOL") {
            return FakeAnswer::Status(201);
        }
        if (request.path == "/") {
            return FakeAnswer::Xml(open +
                                   prop("/",
                                        "<d:current-user-principal><d:href>/p/ana/"
                                        "</d:href></d:current-user-principal>") +
                                   "</d:multistatus>");
        }
        if (request.path == "/p/ana/") {
            return FakeAnswer::Xml(
                open +
                prop(
                    "/p/ana/",
                    "<c:addressbook-home-set><d:href>/home/ana</d:href></c:addressbook-home-set>") +
                "</d:multistatus>");
        }
        if (request.path == "/home/ana/") {
            return FakeAnswer::Xml(
                open + prop("/home/ana/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                prop("/home/ana/cal/",
                     "<d:resourcetype><d:collection/>"
                     "<x:calendar xmlns:x=\"urn:ietf:params:xml:ns:caldav\"/></d:resourcetype>") +
                "</d:multistatus>");
        }
        return FakeAnswer::Status(404);
    });
    CardDavClient client({server.Url("/"), "ana", "pw", {}}, kSmallLimits);
    const AddressBookDiscovery found = client.DiscoverAccount();
    EXPECT_TRUE(found.books.empty());
    EXPECT_EQ(found.home, server.Url("/home/ana/"));
    EXPECT_EQ(found.principal, server.Url("/p/ana/"));

    const std::size_t before = server.Requests().size();
    const AddressBookInfo made = client.MakeAddressBook(found.home, "quillo", "Varnel & Quillo");
    EXPECT_EQ(made.url, server.Url("/home/ana/quillo/"));
    EXPECT_EQ(made.displayName, "Varnel & Quillo");
    ASSERT_EQ(server.Requests().size(), before + 1);
    const FakeRequest& sent = server.Requests().back();
    EXPECT_EQ(sent.verb, "MKCOL");
    EXPECT_EQ(sent.path, "/home/ana/quillo/");
    EXPECT_EQ(sent.Header("content-type"), "application/xml; charset=utf-8");
    EXPECT_NE(sent.body.indexOf("<D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/>"
                                "</D:resourcetype><D:displayname>Varnel &amp; Quillo"
                                "</D:displayname></D:prop></D:set>"),
              -1)
        << sent.body.toStdString();
}

// A server may cut a sync-collection report short (a 507 for the collection itself) and give
// the rest from the token it sent: the rounds add up to one listing, in full or as a delta.
TEST(HostileServerTest, ASyncReportCutShortIsReadToItsEnd) {
    const auto card = [](const QByteArray& name, const QByteArray& etag) {
        return "<d:response><d:href>/book/" + name + "</d:href><d:propstat><d:prop><d:getetag>" +
               etag +
               "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
               "</d:response>";
    };
    const auto gone = [](const QByteArray& href) {
        return "<d:response><d:href>" + href + "</d:href><d:status>HTTP/1.1 " +
               (href.endsWith('/') ? "507 Insufficient Storage" : "404 Not Found") +
               "</d:status></d:response>";
    };
    FakeDavServer server([&](const FakeRequest& request) {
        const QByteArray open = "<d:multistatus xmlns:d=\"DAV:\">";
        if (request.body.contains("<D:sync-token>t1</D:sync-token>")) {
            return FakeAnswer::Xml(open + gone("/book/a.vcf") + card("b.vcf", "b2") +
                                   card("c.vcf", "c1") + "<d:sync-token>t2</d:sync-token>" +
                                   "</d:multistatus>");
        }
        return FakeAnswer::Xml(open + card("a.vcf", "a1") + card("b.vcf", "b1") + gone("/book/") +
                               "<d:sync-token>t1</d:sync-token></d:multistatus>");
    });
    CardDavClient client({server.Url("/book/"), {}, {}, {}}, kSmallLimits);

    const CardListing full = client.List(server.Url("/book/"), {});
    EXPECT_TRUE(full.full);
    EXPECT_EQ(ByName(full.cards), (std::map<QString, QString>{{"b.vcf", "b2"}, {"c.vcf", "c1"}}));
    EXPECT_TRUE(full.removed.empty());
    EXPECT_EQ(full.syncToken, "t2");

    const CardListing delta = client.List(server.Url("/book/"), "t0");
    EXPECT_FALSE(delta.full);
    EXPECT_EQ(ByName(delta.cards), (std::map<QString, QString>{{"b.vcf", "b2"}, {"c.vcf", "c1"}}));
    EXPECT_EQ(NamesOf(delta.removed), std::vector<QString>{"a.vcf"});
    EXPECT_EQ(delta.syncToken, "t2");
}

// A multiget answer in its own order, with a removed card as a 404 and a card that was not
// asked for: the asked cards come back under the hrefs they were asked by.
TEST(HostileServerTest, FetchKeepsOnlyTheAskedCardsUnderTheirOwnHrefs) {
    FakeDavServer server([](const FakeRequest&) {
        const auto card = [](const QByteArray& href, const QByteArray& uid) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"" +
                   uid + "\"</d:getetag><c:address-data>BEGIN:VCARD\r\nUID:" + uid +
                   "\r\nEND:VCARD\r\n</c:address-data></d:prop><d:status>HTTP/1.1 200 OK"
                   "</d:status></d:propstat></d:response>";
        };
        return FakeAnswer::Xml(
            "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
            card("http://127.0.0.1/book/b%20c.vcf", "bc") + card("/book/unasked.vcf", "x") +
            "<d:response><d:href>/book/gone.vcf</d:href><d:status>HTTP/1.1 404 Not Found"
            "</d:status></d:response>" +
            card("/book/a.vcf", "a") + card("/book/a.vcf", "again") + "</d:multistatus>");
    });
    CardDavClient client({server.Url("/book/"), {}, {}, {}}, kSmallLimits);
    const std::vector<FetchedCard> cards =
        client.Fetch(server.Url("/book/"), {"/book/a.vcf", "/book/gone.vcf", "/book/b c.vcf"});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].href, "/book/b c.vcf");
    EXPECT_EQ(cards[0].etag, "\"bc\"");
    EXPECT_EQ(cards[0].body, "BEGIN:VCARD\nUID:bc\nEND:VCARD\n");  // XML reads CRLF as LF
    EXPECT_EQ(cards[1].href, "/book/a.vcf");
    EXPECT_EQ(cards[1].etag, "\"a\"");
}

TEST(TransportTest, PlainHttpGoesOnlyToThisComputer) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c :
         {Case{"https://dav.example.org/", true}, Case{"https://192.0.2.7:8443/book/", true},
          Case{"http://127.0.0.1:5232/", true}, Case{"http://127.8.9.10/", true},
          Case{"http://[::1]:5232/", true}, Case{"http://localhost:5232/", true},
          Case{"http://LocalHost./", true}, Case{"http://dav.example.org/", false},
          Case{"http://192.168.1.2/", false}, Case{"http://128.0.0.1/", false},
          Case{"http://localhost.example.org/", false},
          Case{"http://127.0.0.1.example.org/", false}, Case{"ftp://127.0.0.1/", false},
          Case{"file:///tmp/book", false}, Case{"https:///book/", false}}) {
        EXPECT_EQ(CardDavClient::TransportAllowed(QUrl(c.url)), c.allowed) << c.url;
    }
}

TEST(TransportTest, APlainHttpUrlElsewhereIsNeverAsked) {
    CardDavClient client({QUrl("http://192.0.2.7/book/"), "ana", "pw", {}}, kSmallLimits);
    EXPECT_EQ(ErrorKindOf([&] { client.List(QUrl("http://192.0.2.7/book/"), {}); }), "Protocol");
}

}  // namespace
