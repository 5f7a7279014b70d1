// The CardDAV client against both real servers (Radicale and Xandikos, started on loopback with a
// scratch storage): discovery, listings in full and by token, fetches, PUTs and DELETEs, a login
// refused and the certificates it takes.
#include "sync/CardDavClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/sync/CardDavClientTesting.h"
#include "tests/sync/DavServers.h"

namespace {

// Runs each TEST_P below once per server kind against a server started for that test alone, so no
// cards carry over from one test to the next. The tests change the book in two ways: through
// m_server, as another program would behind the client's back, and through the CardDavClient
// itself. They then check that what one side wrote is what the other side sees, mostly by
// comparing ETags per file name. The two Radicale tests at the end start their own servers,
// because they need a chosen login or a certificate.
class RealServerTest : public testing::TestWithParam<DavServer::Kind> {
  protected:
    void SetUp() override {
        m_server = DavServer::Start(GetParam());
        // A skip in SetUp also keeps the test body from running, so the helpers below can use
        // m_server without checking it.
        if (!m_server) {
            GTEST_SKIP() << DavServer::NameOf(GetParam()) << " is not installed";
        }
    }

    // The empty last member means no extra certificate authorities; the TLS test further down
    // fills it.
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
    // The principal's path differs per server. Being absolute, it replaces the whole path of the
    // base URL when resolved.
    const QUrl principal = m_server->BaseUrl().resolved(
        QUrl(GetParam() == DavServer::Kind::Radicale ? "/u/" : "/user/"));
    // Both servers redirect /.well-known/carddav to their root with a relative Location.
    const QUrl wellKnown = m_server->BaseUrl().resolved(QUrl("/.well-known/carddav"));
    // Whatever the starting point, the result must be the same single book; the collection's own
    // URL has to work as a start too.
    for (const QUrl& start : {m_server->BaseUrl(), wellKnown, principal, Collection()}) {
        const std::vector<AddressBookInfo> books = Client(start).Discover();
        ASSERT_EQ(books.size(), 1u) << start.toString().toStdString();
        EXPECT_EQ(books[0].url, Collection()) << start.toString().toStdString();
    }
    EXPECT_TRUE(Client(Collection()).IsAddressBook(Collection()));
    // The root leads to a book through Discover, but is not one itself.
    EXPECT_FALSE(Client(Collection()).IsAddressBook(m_server->BaseUrl()));

    const QUrl second = m_server->MakeAddressBook("second", "Al doilea");
    std::vector<AddressBookInfo> books = Client(m_server->BaseUrl()).Discover();
    // Sorted by path, so the checks do not depend on the order in which a server names its books.
    std::sort(books.begin(), books.end(),
              [](const auto& a, const auto& b) { return a.url.path() < b.url.path(); });
    ASSERT_EQ(books.size(), 2u);
    // Where the new book lands depends on the path of the first one: if "second" sorts before it,
    // the new book is at index 0 and the first at 1, otherwise the other way round.
    const bool secondFirst = second.path() < Collection().path();
    EXPECT_EQ(books[secondFirst ? 0 : 1].url, second);
    EXPECT_EQ(books[secondFirst ? 0 : 1].displayName, "Al doilea");
    EXPECT_EQ(books[secondFirst ? 1 : 0].url, Collection());
}

TEST_P(RealServerTest, ListsInFullThenByTokenAndFallsBackFromARefusedToken) {
    CardDavClient client = Client(Collection());
    // An empty token asks for a full listing, even of a book without cards.
    const CardListing empty = client.List(Collection(), {});
    EXPECT_TRUE(empty.full);
    EXPECT_TRUE(empty.cards.empty());

    std::map<QString, QString> put;
    for (const QString uid : {"a", "b", "c"}) {
        // Keeps the ETag each PUT returned under its file name, the same shape ByName gives a
        // listing.
        put[uid + ".vcf"] = m_server->PutCard(uid + ".vcf", DavServer::Card(uid, "Pop", uid));
    }
    const CardListing full = client.List(Collection(), {});
    EXPECT_TRUE(full.full);
    EXPECT_EQ(ByName(full.cards), put);  // the PUT's ETag is the listing's
    EXPECT_FALSE(full.syncToken.isEmpty());

    // One change, one removal and one addition after the token was taken. Card a stays untouched,
    // so the delta must not mention it.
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
    // The fallback is a complete picture, not a delta: a appears with its first ETag, b with its
    // changed one, and c is simply absent.
    const CardListing fallback = client.List(Collection(), foreign);
    EXPECT_TRUE(fallback.full);
    EXPECT_EQ(ByName(fallback.cards),
              (std::map<QString, QString>{
                  {"a.vcf", put["a.vcf"]}, {"b.vcf", changedEtag}, {"d.vcf", newEtag}}));
    // A new token has to come with the fallback, or the next listing could not go by token again.
    EXPECT_FALSE(fallback.syncToken.isEmpty());
}

TEST_P(RealServerTest, FetchesInBatchesAndLeavesOutAMissingCard) {
    std::vector<QString> hrefs;
    for (int i = 0; i < 5; ++i) {
        const QString uid = QStringLiteral("card%1").arg(i);
        m_server->PutCard(uid + ".vcf", DavServer::Card(uid, "Pop", uid, "0721", "x@y.ro"));
        hrefs.push_back(Collection().path() + uid + ".vcf");
    }
    // The order is now card0, card1, missing, card2, card3, card4. Cut in order into twos, the
    // missing card shares a batch with card2, which must still arrive.
    hrefs.insert(hrefs.begin() + 2, Collection().path() + "missing.vcf");
    CardDavClient client = Client(Collection(), {.multigetBatch = 2});
    const CardListing listing = client.List(Collection(), {});
    const std::map<QString, QString> etags = ByName(listing.cards);

    const std::vector<FetchedCard> cards = client.Fetch(Collection(), hrefs);
    // Six hrefs asked for, five cards back: the missing one is left out without failing the fetch.
    ASSERT_EQ(cards.size(), 5u);
    for (const FetchedCard& card : cards) {
        const QString name = card.href.section(u'/', -1);
        EXPECT_NE(std::find(hrefs.begin(), hrefs.end(), card.href), hrefs.end());
        EXPECT_EQ(card.etag, etags.at(name));
        // Ties each body to its own href: "card3.vcf" without its last four characters gives
        // "UID:card3".
        EXPECT_TRUE(card.body.contains("UID:" + name.chopped(4).toUtf8())) << card.body.data();
        EXPECT_TRUE(card.body.contains("0721"));
    }
    EXPECT_TRUE(client.Fetch(Collection(), {}).empty());
}

TEST_P(RealServerTest, PutsANewCardOnceAndDeletesOnlyTheUnchangedOne) {
    CardDavClient client = Client(Collection());
    const QByteArray card = DavServer::Card("new-1", "Pop", "Ana", "0721");
    const std::optional<CardRef> made = client.PutNew(Collection(), "new-1.vcf", card);
    // Stops the test here on failure, since made is dereferenced from now on.
    ASSERT_TRUE(made.has_value());
    EXPECT_FALSE(made->etag.isEmpty());
    EXPECT_EQ(ByName(client.List(Collection(), {}).cards),
              (std::map<QString, QString>{{"new-1.vcf", made->etag}}));
    // Compared through SameHref, so the test does not insist on one spelling of the href.
    EXPECT_TRUE(
        CardDavClient::SameHref(Collection(), made->href, Collection().path() + "new-1.vcf"));
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").contains("0721"));

    // The href is taken: nothing is written over it.
    EXPECT_EQ(client.PutNew(Collection(), "new-1.vcf", DavServer::Card("new-1", "X", "Y")),
              std::nullopt);
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").contains("Ana"));

    // Changed on the server since the listing: the delete is refused and the card stays.
    m_server->PutCard("new-1.vcf", DavServer::Card("new-1", "Pop", "Ana Maria"));
    // made still carries the ETag of the first PUT, which the server's copy no longer has.
    EXPECT_EQ(client.Delete(Collection(), *made), TDeleteResult::Changed);
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").contains("Ana Maria"));

    // A new listing supplies the current ETag; the book holds only this card, so it is the first
    // entry.
    const CardRef current = client.List(Collection(), {}).cards.at(0);
    EXPECT_EQ(client.Delete(Collection(), current), TDeleteResult::Deleted);
    EXPECT_TRUE(m_server->GetCard("new-1.vcf").isEmpty());
    // Deleting with the same reference again reports Gone, a result of its own rather than an
    // error.
    EXPECT_EQ(client.Delete(Collection(), current), TDeleteResult::Gone);
}

// The server's name becomes the suffix of each test name, where GoogleTest accepts only letters,
// digits and underscores.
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
    // This user's login is valid, so the last case is refused over the book and not over the
    // password.
    server->AddUser("ion", "parola-lui");
    for (const Case& c : {Case{"wrong_password", "ana", "parola-rea"}, Case{"no_user", "", ""},
                          Case{"unknown_user", "dan", "parola-buna"},
                          Case{"another_users_book", "ion", "parola-lui"}}) {
        CardDavClient client({server->CollectionUrl(), c.user, c.password, {}});
        std::string message;
        EXPECT_EQ(ErrorKindOf([&] { client.List(server->CollectionUrl(), {}); }, &message),
                  "LoginRefused")
            << c.name;
        // A search for an empty string succeeds at position 0, so without this condition a case
        // with no password would fail the check.
        if (!c.password.isEmpty()) {
            EXPECT_EQ(message.find(c.password.toStdString()), std::string::npos)
                << c.name << ": " << message;
        }
        // The message has to name the address that refused the login.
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
    // Only the host changes; port and path still lead to the same server, so the certificate's
    // name is the one thing that no longer fits.
    otherName.setHost("localhost");
    struct Case {
        const char* name;
        QUrl url;
        QList<QSslCertificate> extraCas;
        const char* expected;
    };
    // The third case trusts the same certificate as the second, which leaves the host name as the
    // only ground for refusal.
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

}  // namespace
