// `quillo sync` to a Radicale account that has never had an address book: the first sync makes
// one in the user's home, and no book is made where it may not be or where the server refuses.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>

#include "sync/CardDavClient.h"
#include "sync/SyncState.h"
#include "tests/support/PersonFiles.h"
#include "tests/sync/SyncEndToEndTesting.h"

namespace {

// A user of Radicale who has never had an address book: Radicale makes none by itself, so
// the first sync makes one in the user's home and pushes the persons there.
class SyncToAFreshAccount : public SyncEndToEnd {
  protected:
    void SetUp() override {
        SyncEndToEnd::SetUp();
        if (m_server) {
            m_server->AddUser(kFresh, kPassword);
        }
    }

    std::vector<QString> FirstRunAsFresh(const QString& path) const {
        return {QStringLiteral("--url"), ThroughProxy(m_server->BaseUrl().resolved(QUrl(path))),
                QStringLiteral("--user"), kFresh};
    }

    // A request to the server as the fresh user.
    DavAnswer AsFresh(const QByteArray& verb, const QString& path, const QByteArray& body = {}) {
        return m_server->Request(
            verb, path, body,
            {{"Authorization", "Basic " + (kFresh + u':' + kPassword).toUtf8().toBase64()},
             {"Content-Type", "application/xml; charset=utf-8"},
             {"Depth", "0"}});
    }

    // The persons the fresh user's new book holds, and its name as other programs show it.
    Persons FreshBookPersons(QString* displayName = nullptr) {
        CardDavClient client({m_server->BaseUrl(), kFresh, kPassword, {}});
        const std::vector<AddressBookInfo> books = client.Discover();
        if (books.size() != 1) {
            ADD_FAILURE() << books.size() << " books";
            return {};
        }
        if (displayName) {
            *displayName = books[0].displayName;
        }
        return PersonsInBook(client, books[0].url);
    }

    static inline const QString kFresh = QStringLiteral("fresh");
};

const QByteArray kMakeCalendar =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop>"
    "<D:resourcetype><D:collection/><C:calendar/></D:resourcetype></D:prop></D:set></D:mkcol>\n";

TEST_P(SyncToAFreshAccount, TheFirstSyncMakesTheBookAndPushesAndADryRunMakesNothing) {
    WritePersons(m_folder, {kAna, kBob});
    const std::string book =
        ThroughProxy(m_server->BaseUrl().resolved(QUrl("/fresh/quillo/"))).toStdString();

    const SyncProcess dry = Sync([&] {
        std::vector<QString> words = FirstRunAsFresh("/");
        words.push_back(QStringLiteral("--dry-run"));
        return words;
    }());
    ASSERT_EQ(dry.code, 0) << dry.err;
    EXPECT_NE(dry.err.find("Agenda " + book + " ar fi creata pe server"), std::string::npos)
        << dry.err;
    EXPECT_EQ(dry.out,
              "trimite pe server: \"Pop\", \"Ana\", \"0721\", \"ana@x.ro\"\n"
              "trimite pe server: \"Ionescu\", \"Bob\", \"\", \"\"\n");
    EXPECT_EQ(AsFresh("PROPFIND", "/fresh/quillo/").status, 404);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "config/quillo/sync.conf"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / kSyncStateFile));

    const SyncProcess first = Sync(FirstRunAsFresh("/"));
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err.substr(0, first.err.find("Sincronizare reusita")),
              "Agenda " + book + " a fost creata pe server.\n");
    EXPECT_EQ(Summary(first),
              "Sincronizare reusita: 0 aduse, 2 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    QString displayName;
    EXPECT_EQ(FreshBookPersons(&displayName), Sorted({kAna, kBob}));
    EXPECT_EQ(displayName, "Varnel Quillo");
    EXPECT_NE(m_folder.Read("config/quillo/sync.conf").find(book), std::string::npos);

    // The book is there now: a run from the server's URL again, or from the saved account,
    // finds it and makes nothing.
    for (const std::vector<QString>& words : {FirstRunAsFresh("/"), std::vector<QString>{}}) {
        m_proxy->Forget();
        const SyncProcess again = Sync(words);
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(again.err.find("creata"), std::string::npos) << again.err;
        EXPECT_EQ(Summary(again),
                  "Sincronizare reusita: 0 aduse, 0 trimise, 0 schimbate, 0 sterse "
                  "aici, 0 sterse pe server.");
        EXPECT_FALSE(m_proxy->Requests().join(u' ').contains(QStringLiteral("MKCOL")))
            << m_proxy->Requests().join(u' ').toStdString();
    }
    EXPECT_EQ(FreshBookPersons(), Sorted({kAna, kBob}));
}

// Where no book may be made, or the server will not make it, the run fails as the server's
// (exit 6), saves nothing and leaves the home as it was.
TEST_P(SyncToAFreshAccount, NoBookIsMadeForAUrlThatNamesSomethingElseOrWhenTheServerRefuses) {
    WritePersons(m_folder, {kAna});
    ASSERT_EQ(AsFresh("MKCOL", "/fresh/cal/", kMakeCalendar).status, 201);
    const struct {
        const char* name;
        const char* path;
        const char* takenByACalendar;  // made before the run, so that the server refuses
        const char* saying;
    } cases[] = {
        {"url_of_a_calendar", "/fresh/cal/", nullptr, "nu este o agenda CardDAV"},
        {"url_of_nothing", "/fresh/contacts/", nullptr, "nu este o agenda CardDAV"},
        {"new_name_taken_by_a_calendar", "/", "/fresh/quillo/",
         "serverul nu a lasat sa fie creata agenda"},
    };
    for (const auto& c : cases) {
        if (c.takenByACalendar) {
            ASSERT_EQ(AsFresh("MKCOL", c.takenByACalendar, kMakeCalendar).status, 201) << c.name;
        }
        const SyncProcess run = Sync(FirstRunAsFresh(c.path));
        EXPECT_EQ(run.code, 6) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.saying), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find("Agenda "), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "config/quillo/sync.conf"))
            << c.name;
        EXPECT_EQ(AsFresh("PROPFIND", "/fresh/contacts/").status, 404) << c.name;
        if (!c.takenByACalendar) {
            EXPECT_EQ(AsFresh("PROPFIND", "/fresh/quillo/").status, 404) << c.name;
        }
    }
    EXPECT_EQ(LoadPersons(), Persons{kAna});
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncToAFreshAccount, testing::Values(DavServer::Kind::Radicale),
                         [](const testing::TestParamInfo<DavServer::Kind>& info) {
                             return std::string(DavServer::NameOf(info.param));
                         });

}  // namespace
