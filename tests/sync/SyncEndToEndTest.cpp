// `quillo sync` as a user runs it, against real Radicale and Xandikos: a push then a pull, both
// sides' changes brought together, an emptied side stopped until forced, a run with no change,
// a dry run, and several address books to pick from. Each scene checks both sides afterwards:
// the persons the files hold and the cards the server holds, read through the CardDAV client.
#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "store/PersonWriter.h"
#include "sync/SyncState.h"
#include "tests/support/PersonFiles.h"
#include "tests/sync/SyncEndToEndTesting.h"

namespace {

TEST_P(SyncEndToEnd, PushesThenPullsFromAServerUrl) {
    WritePersons(m_folder, {kAna, kBob});
    const SyncProcess push = Sync(FirstRun(m_server->BaseUrl()));
    ASSERT_EQ(push.code, 0) << push.err;
    EXPECT_EQ(Summary(push),
              "Sincronizare reusita: 0 aduse, 2 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    ExpectBothHold({kAna, kBob});

    // The account was saved as found, without the password; later runs need no option.
    const std::string conf = m_folder.Read("config/quillo/sync.conf");
    EXPECT_NE(conf.find(ThroughProxy(m_server->CollectionUrl()).toStdString()), std::string::npos)
        << conf;
    EXPECT_EQ(std::filesystem::status(m_folder.Path() / "config/quillo/sync.conf").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    PutOnServer(QStringLiteral("phone.vcf"), kCid);
    const SyncProcess pull = Sync();
    ASSERT_EQ(pull.code, 0) << pull.err;
    EXPECT_EQ(Summary(pull),
              "Sincronizare reusita: 1 aduse, 0 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    ExpectBothHold({kAna, kBob, kCid});

    // Nothing the sync keeps names the password, and only the state sits beside the database.
    for (const std::string& kept : {conf, StateBytes(), push.err, pull.err}) {
        EXPECT_EQ(kept.find(kPassword.toStdString()), std::string::npos);
    }
    EXPECT_EQ(QDir(QStringLiteral("database")).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_P(SyncEndToEnd, BringsBothSidesChangesTogether) {
    WritePersons(m_folder, {kAna, kBob});
    PutOnServer(QStringLiteral("cid.vcf"), kCid);
    PutOnServer(QStringLiteral("dan.vcf"), kDan);
    const SyncProcess first = Sync(FirstRun(m_server->CollectionUrl()));
    ASSERT_EQ(first.code, 0) << first.err;
    ExpectBothHold({kAna, kBob, kCid, kDan});

    // A server edit replaces the person on its line, a server delete removes it here, a person
    // added here goes to the server, all in one run.
    const PersonFields cidMoved = Person("Radu", "Cid", "0799");
    const PersonFields eva = Person("Eva", "Lup");
    PutOnServer(QStringLiteral("cid.vcf"), cidMoved);
    m_server->DeleteCard(QStringLiteral("dan.vcf"));
    ASSERT_EQ(PersonWriter().Add(eva), TAddResult::Added);
    const SyncProcess both = Sync();
    ASSERT_EQ(both.code, 0) << both.err;
    EXPECT_EQ(Summary(both),
              "Sincronizare reusita: 0 aduse, 1 trimise, 1 schimbate, 1 sterse "
              "aici, 0 sterse pe server.");
    ExpectBothHold({kAna, kBob, cidMoved, eva});

    // A person erased here is deleted on the server.
    WritePersons(m_folder, {kAna, cidMoved, eva});
    const SyncProcess erase = Sync();
    ASSERT_EQ(erase.code, 0) << erase.err;
    EXPECT_EQ(Summary(erase),
              "Sincronizare reusita: 0 aduse, 0 trimise, 0 schimbate, 0 sterse "
              "aici, 1 sterse pe server.");
    ExpectBothHold({kAna, cidMoved, eva});
}

TEST_P(SyncEndToEnd, AnEmptiedSideIsStoppedUntilForced) {
    WritePersons(m_folder, {kAna, kBob});
    ASSERT_EQ(Sync(FirstRun(m_server->CollectionUrl())).code, 0);

    // Everything erased here: stopped, nothing changed anywhere, then forced.
    WritePersons(m_folder, {});
    const std::string state = StateBytes();
    const SyncProcess stopped = Sync();
    EXPECT_EQ(stopped.code, 7) << stopped.err;
    EXPECT_NE(stopped.err.find("--force-delete"), std::string::npos) << stopped.err;
    EXPECT_EQ(ServerPersons(), Sorted({kAna, kBob}));
    EXPECT_EQ(LoadPersons(), Persons{});
    EXPECT_EQ(StateBytes(), state);
    const SyncProcess forced = Sync({QStringLiteral("--force-delete")});
    ASSERT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(Summary(forced),
              "Sincronizare reusita: 0 aduse, 0 trimise, 0 schimbate, 0 sterse "
              "aici, 2 sterse pe server.");
    ExpectBothHold({});

    // Both sides empty is no stop; then the server's book emptied while persons are here.
    ASSERT_EQ(Sync().code, 0);
    WritePersons(m_folder, {kCid});
    ASSERT_EQ(Sync().code, 0);
    const std::vector<QString> names = [&] {
        std::vector<QString> all;
        CardDavClient client(Login());
        for (const CardRef& card : client.List(m_server->CollectionUrl(), QString()).cards) {
            all.push_back(QUrl(card.href).fileName());
        }
        return all;
    }();
    ASSERT_EQ(names.size(), 1u);
    m_server->DeleteCard(names.front());
    const SyncProcess emptied = Sync();
    EXPECT_EQ(emptied.code, 7) << emptied.err;
    EXPECT_NE(emptied.err.find("agenda de pe server"), std::string::npos) << emptied.err;
    EXPECT_EQ(LoadPersons(), Persons{kCid});
    ASSERT_EQ(Sync({QStringLiteral("--force-delete")}).code, 0);
    ExpectBothHold({});
}

TEST_P(SyncEndToEnd, ANoChangeRunMakesOneRequestAndFetchesNoCard) {
    WritePersons(m_folder, {kAna, kBob});
    PutOnServer(QStringLiteral("cid.vcf"), kCid);
    ASSERT_EQ(Sync(FirstRun(m_server->CollectionUrl())).code, 0);

    // The run after one that wrote lists in full; it still fetches and writes nothing.
    m_proxy->Forget();
    ASSERT_EQ(Sync().code, 0);
    for (const QString& request : m_proxy->Requests()) {
        EXPECT_TRUE(request.startsWith(QStringLiteral("PROPFIND")) ||
                    request == QStringLiteral("REPORT sync-collection"))
            << request.toStdString();
    }
    m_proxy->Forget();
    const SyncProcess quiet = Sync();
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(m_proxy->Requests(), QStringList{QStringLiteral("REPORT sync-collection")});
    ExpectBothHold({kAna, kBob, kCid});

    // A token the server no longer knows (a book restored from a backup) is no error: the run
    // lists in full and brings what changed.
    std::string state = StateBytes();
    const std::size_t token = state.find("\ntoken ") + 7;
    state.replace(token, state.find('\n', token) - token, "http://radicale.org/ns/sync/0bad");
    m_folder.Write(kSyncStateFile, state);
    PutOnServer(QStringLiteral("dan.vcf"), kDan);
    const SyncProcess restored = Sync();
    ASSERT_EQ(restored.code, 0) << restored.err;
    EXPECT_EQ(Summary(restored),
              "Sincronizare reusita: 1 aduse, 0 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    ExpectBothHold({kAna, kBob, kCid, kDan});
}

TEST_P(SyncEndToEnd, ADryRunTellsThePlanAndChangesNothing) {
    WritePersons(m_folder, {kAna});
    PutOnServer(QStringLiteral("cid.vcf"), kCid);
    const PersonFileState files = ReadPersonFiles(m_folder);
    const SyncProcess dry = Sync([&] {
        std::vector<QString> words = FirstRun(m_server->CollectionUrl());
        words.push_back(QStringLiteral("--dry-run"));
        return words;
    }());
    ASSERT_EQ(dry.code, 0) << dry.err;
    EXPECT_EQ(dry.out,
              "aduce aici: \"Radu\", \"Cid\", \"0744\", \"\"\n"
              "trimite pe server: \"Pop\", \"Ana\", \"0721\", \"ana@x.ro\"\n");
    EXPECT_EQ(ReadPersonFiles(m_folder), files);
    EXPECT_EQ(ServerPersons(), Persons{kCid});
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "config/quillo/sync.conf"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / kSyncStateFile));
}

TEST_P(SyncEndToEnd, SeveralAddressBooksAreListedForTheUserToPick) {
    WritePersons(m_folder, {kAna});
    const QUrl work = m_server->MakeAddressBook(QStringLiteral("work"), QStringLiteral("Serviciu"));
    const SyncProcess several = Sync(FirstRun(m_server->BaseUrl()));
    EXPECT_EQ(several.code, 2) << several.err;
    EXPECT_NE(several.err.find(ThroughProxy(work).toStdString() + "  Serviciu"), std::string::npos)
        << several.err;
    EXPECT_NE(several.err.find(ThroughProxy(m_server->CollectionUrl()).toStdString()),
              std::string::npos)
        << several.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "config/quillo/sync.conf"));

    ASSERT_EQ(Sync(FirstRun(m_server->CollectionUrl())).code, 0);
    EXPECT_EQ(ServerPersons(), Persons{kAna});

    // The state of the first book says nothing of the second: it is met as at a first run, where
    // nothing is deleted on either side.
    WritePersons(m_folder, {kAna, kBob});
    const SyncProcess moved = Sync(FirstRun(work));
    ASSERT_EQ(moved.code, 0) << moved.err;
    EXPECT_NE(moved.err.find("este a altei agende"), std::string::npos) << moved.err;
    EXPECT_EQ(Summary(moved),
              "Sincronizare reusita: 0 aduse, 2 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    EXPECT_EQ(ServerPersons(), Persons{kAna});
    EXPECT_EQ(LoadPersons(), (Persons{kAna, kBob}));
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncEndToEnd,
                         testing::Values(DavServer::Kind::Radicale, DavServer::Kind::Xandikos),
                         [](const testing::TestParamInfo<DavServer::Kind>& info) {
                             return std::string(DavServer::NameOf(info.param));
                         });
}  // namespace
