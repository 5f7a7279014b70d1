// `quillo sync` as a user runs it: the companion as a process in a data folder of its own, with
// its own config folder, against real Radicale and Xandikos started for the test, through a
// proxy that writes down every request. Each scene checks both sides afterwards: the persons the
// files hold and the cards the server holds, read through the CardDAV client.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "store/PersonWriter.h"
#include "sync/CardDavClient.h"
#include "sync/CardFields.h"
#include "sync/SyncLock.h"
#include "sync/SyncRun.h"
#include "sync/SyncState.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/sync/CountingProxy.h"
#include "tests/sync/DavServers.h"

namespace {

// A password no file, message or state may ever hold.
const QString kPassword = QStringLiteral("Pa55-only-in-memory");

struct SyncProcess {
    int code = -1;
    std::string out;
    std::string err;
    bool killed = false;
};

using Persons = std::vector<PersonFields>;

Persons Sorted(Persons persons) {
    std::sort(persons.begin(), persons.end());
    return persons;
}

PersonFields Person(const std::string& surname, const std::string& given,
                    const std::string& phone = "", const std::string& mail = "") {
    return {surname, given, phone, mail};
}

class SyncEndToEnd : public testing::TestWithParam<DavServer::Kind> {
  protected:
    void SetUp() override {
        m_server = GetParam() == DavServer::Kind::Radicale
                       ? DavServer::StartRadicale(QStringLiteral("u"), kPassword)
                       : DavServer::StartXandikos();
        if (!m_server) {
            GTEST_SKIP() << DavServer::NameOf(GetParam()) << " is not installed";
        }
        m_proxy = std::make_unique<CountingProxy>(m_server->BaseUrl().port());
        std::filesystem::create_directory(m_folder.Path() / "config");
    }

    // The server's URL as the companion sees it: through the proxy.
    QString ThroughProxy(const QUrl& url) const {
        QUrl proxied = url;
        proxied.setPort(m_proxy->Port());
        return proxied.toString();
    }

    // The options of a first run: the URL, and the login where the server has one (the
    // password comes from the environment, so that no file names it).
    std::vector<QString> FirstRun(const QUrl& url) const {
        std::vector<QString> words{QStringLiteral("--url"), ThroughProxy(url)};
        if (!m_server->User().isEmpty()) {
            words.insert(words.end(), {QStringLiteral("--user"), m_server->User()});
        }
        return words;
    }

    // Runs `quillo sync WORDS` in the data folder; killed with SIGKILL after `killAfterMs` when
    // that is not negative. The wait runs the event loop, which the proxy needs.
    SyncProcess Sync(const std::vector<QString>& words = {}, int killAfterMs = -1,
                     const QString& password = kPassword) {
        QProcess process;
        process.setProgram(QStringLiteral(QUILLO_COMPANION));
        QStringList arguments{QStringLiteral("sync")};
        arguments.append(QStringList(words.begin(), words.end()));
        process.setArguments(arguments);
        process.setWorkingDirectory(QString::fromStdString(m_folder.Path().string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString((m_folder.Path() / "config").string()));
        environment.insert(QStringLiteral("QUILLO_SYNC_PASSWORD"), password);
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());

        QEventLoop loop;
        SyncProcess run;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer kill;
        kill.setSingleShot(true);
        QObject::connect(&kill, &QTimer::timeout, [&] {
            run.killed = process.state() == QProcess::Running;
            process.kill();
        });
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] { process.kill(); });
        process.start();
        if (killAfterMs >= 0) {
            kill.start(killAfterMs);
        }
        limit.start(120'000);
        if (process.state() != QProcess::NotRunning) {
            loop.exec();
        }
        run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }

    CardDavAccount Login() const {
        CardDavAccount login;
        login.url = m_server->CollectionUrl();
        login.user = m_server->User();
        login.password = m_server->Password();
        return login;
    }

    // The cards the server holds now, as the fields a sync stores.
    Persons ServerPersons() {
        CardDavClient client(Login());
        const CardListing listing = client.List(m_server->CollectionUrl(), QString());
        std::vector<QString> hrefs;
        for (const CardRef& card : listing.cards) {
            hrefs.push_back(card.href);
        }
        Persons persons;
        for (const FetchedCard& card : client.Fetch(m_server->CollectionUrl(), hrefs)) {
            persons.push_back(FieldsOfCard(card.body).fields);
        }
        return Sorted(persons);
    }

    void PutOnServer(const QString& name, const PersonFields& p) {
        m_server->PutCard(
            name, DavServer::Card(name, QString::fromStdString(p[0]), QString::fromStdString(p[1]),
                                  QString::fromStdString(p[2]), QString::fromStdString(p[3])));
    }

    // Both sides hold `persons`; here in this order.
    void ExpectBothHold(const Persons& here) {
        EXPECT_EQ(LoadPersons(), here);
        EXPECT_EQ(ServerPersons(), Sorted(here));
    }

    std::string StateBytes() const { return m_folder.Read(kSyncStateFile); }

    TempFolder m_folder;
    std::unique_ptr<DavServer> m_server;
    std::unique_ptr<CountingProxy> m_proxy;
};

std::string Summary(const SyncProcess& run) {
    const std::size_t at = run.err.find("Sincronizare reusita: ");
    return at == std::string::npos ? run.err : run.err.substr(at, run.err.find('\n', at) - at);
}

const PersonFields kAna = Person("Pop", "Ana", "0721", "ana@x.ro");
const PersonFields kBob = Person("Ionescu", "Bob");
const PersonFields kCid = Person("Radu", "Cid", "0744");
const PersonFields kDan = Person("Dan", "", "", "dan@x.ro");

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

// Killed at moments spread over the runs while both sides keep adding, then let run: every
// person is on both sides once.
TEST_P(SyncEndToEnd, AKilledRunConvergesWithNoDuplicateAndNoLoss) {
    Persons here;
    Persons expected;
    for (int n = 0; n < 12; ++n) {
        here.push_back(Person("Here" + std::to_string(n), "H", "07" + std::to_string(n)));
        const PersonFields there = Person("There" + std::to_string(n), "T");
        PutOnServer(QStringLiteral("t%1.vcf").arg(n), there);
        expected.push_back(there);
    }
    expected.insert(expected.end(), here.begin(), here.end());
    WritePersons(m_folder, here);

    std::mt19937 random(20270102);
    std::vector<QString> words = FirstRun(m_server->CollectionUrl());
    int kills = 0;
    // Each kill comes at a moment within the time the last whole run took, so that the moments
    // spread over every step of a run, however fast the machine is.
    qint64 wholeRunMs = 300;
    for (int round = 0; round < 10; ++round) {
        for (int k = 0; k < 3; ++k) {
            const std::string n = std::to_string(round) + "." + std::to_string(k);
            const PersonFields mine = Person("Mine" + n, "M");
            const PersonFields theirs = Person("Theirs" + n, "T");
            ASSERT_EQ(PersonWriter().Add(mine), TAddResult::Added);
            PutOnServer(QStringLiteral("r%1.vcf").arg(QString::fromStdString(n)), theirs);
            expected.push_back(mine);
            expected.push_back(theirs);
        }
        const int delay =
            std::uniform_int_distribution<int>(0, static_cast<int>(wholeRunMs))(random);
        QElapsedTimer clock;
        clock.start();
        const SyncProcess killed = Sync(words, delay);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", killed after " << delay << " ms: " << killed.err);
        EXPECT_TRUE(killed.killed || killed.code == 0);
        if (killed.killed) {
            ++kills;
        } else {
            wholeRunMs = clock.elapsed();
            words.clear();
        }
    }
    // Most rounds are cut short, else the scene shows little.
    EXPECT_GE(kills, 3);
    const SyncProcess settle = Sync(words);
    ASSERT_EQ(settle.code, 0) << settle.err;
    const SyncProcess again = Sync();
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(Summary(again),
              "Sincronizare reusita: 0 aduse, 0 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    EXPECT_EQ(Sorted(LoadPersons()), Sorted(expected));
    EXPECT_EQ(ServerPersons(), Sorted(expected));
}

TEST_P(SyncEndToEnd, AFailedServerOrASecondSyncChangesNothingHere) {
    WritePersons(m_folder, {kAna});
    ASSERT_EQ(Sync(FirstRun(m_server->CollectionUrl())).code, 0);
    WritePersons(m_folder, {kAna, kBob});
    const PersonFileState files = ReadPersonFiles(m_folder);
    const std::string state = StateBytes();

    {
        SyncLock other;
        ASSERT_TRUE(other.Held());
        const SyncProcess locked = Sync();
        EXPECT_EQ(locked.code, 5);
        EXPECT_NE(locked.err.find("o alta sincronizare ruleaza"), std::string::npos) << locked.err;
    }
    if (!m_server->User().isEmpty()) {
        const SyncProcess refused = Sync({}, -1, QStringLiteral("not-the-password"));
        EXPECT_EQ(refused.code, 6) << refused.err;
        EXPECT_EQ(refused.err.find("not-the-password"), std::string::npos) << refused.err;
    }
    m_server->Stop();
    const SyncProcess down = Sync();
    EXPECT_EQ(down.code, 6) << down.err;
    EXPECT_EQ(ReadPersonFiles(m_folder), files);
    EXPECT_EQ(StateBytes(), state);

    m_server->Restart();
    const SyncProcess back = Sync();
    ASSERT_EQ(back.code, 0) << back.err;
    ExpectBothHold({kAna, kBob});
}

// The person files fail in the middle of the run's one change: the files and the state are as
// they were, and the next run brings what the failed one could not.
TEST_P(SyncEndToEnd, AFailedWriteHereLeavesTheFilesAndTheStateAsTheyWere) {
    WritePersons(m_folder, {kAna});
    ASSERT_EQ(Sync(FirstRun(m_server->CollectionUrl())).code, 0);
    PutOnServer(QStringLiteral("cid.vcf"), kCid);
    PutOnServer(QStringLiteral("dan.vcf"), kDan);
    const PersonFileState files = ReadPersonFiles(m_folder);
    const std::string state = StateBytes();

    for (const int failing : {1, 2, 5}) {
        SCOPED_TRACE(failing);
        FaultyFileSystem faulty;
        faulty.failWriteNumber = failing;
        CardDavAccount login = Login();
        login.url = QUrl(ThroughProxy(m_server->CollectionUrl()));
        CardDavClient client(login);
        std::ostringstream out;
        std::ostringstream err;
        const SyncEnd end = RunSync({client, login.url, out, err, faulty, {}}, {});
        EXPECT_EQ(end, SyncEnd::Store);
        EXPECT_EQ(err.str().rfind("Sincronizare esuata: ", 0), 0u) << err.str();
        EXPECT_EQ(ReadPersonFiles(m_folder), files);
        EXPECT_EQ(StateBytes(), state);
    }
    const SyncProcess after = Sync();
    ASSERT_EQ(after.code, 0) << after.err;
    EXPECT_EQ(Summary(after),
              "Sincronizare reusita: 2 aduse, 0 trimise, 0 schimbate, 0 sterse "
              "aici, 0 sterse pe server.");
    ExpectBothHold({kAna, kCid, kDan});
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
        std::vector<QString> hrefs;
        for (const CardRef& card : client.List(books[0].url, QString()).cards) {
            hrefs.push_back(card.href);
        }
        Persons persons;
        for (const FetchedCard& card : client.Fetch(books[0].url, hrefs)) {
            persons.push_back(FieldsOfCard(card.body).fields);
        }
        return Sorted(persons);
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

// What the account needs before any request: a URL, and https for a host that is not this
// computer. Neither touches a file.
TEST(SyncCommand, RefusesAnAccountItCannotUse) {
    TempFolder folder;
    WritePersons(folder, {kAna});
    const struct {
        std::vector<std::string> words;
        const char* saying;
    } cases[] = {
        {{}, "--url"},
        {{"--url", "http://example.org/dav/"}, "https://"},
        {{"--url", "ftp://127.0.0.1/"}, "--url"},
    };
    for (const auto& c : cases) {
        QProcess process;
        QStringList arguments{QStringLiteral("sync")};
        for (const std::string& word : c.words) {
            arguments.append(QString::fromStdString(word));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString((folder.Path() / "config").string()));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
        process.start(QStringLiteral(QUILLO_COMPANION), arguments);
        ASSERT_TRUE(process.waitForFinished(30'000));
        const std::string err = process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 2) << err;
        EXPECT_NE(err.find(c.saying), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config"));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sync"));
    }
}

// The sync runs from cron and ssh: a run that gets as far as asking for a password loads no
// window system, no GUI toolkit and no sound library.
TEST(SyncCommand, LoadsNoWindowOrSoundLibrary) {
    TempFolder folder;
    WritePersons(folder, {kAna});
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString((folder.Path() / "config").string()));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.remove(QStringLiteral("QUILLO_SYNC_PASSWORD"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(
        QStringLiteral(QUILLO_COMPANION),
        {QStringLiteral("sync"), QStringLiteral("--url"), QStringLiteral("http://127.0.0.1:9/"),
         QStringLiteral("--user"), QStringLiteral("u")});
    ASSERT_TRUE(process.waitForFinished(30'000));
    const QString loaded = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_NE(loaded.indexOf(QStringLiteral("libQt6Network")), -1);
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libSDL2", "libX11", "libGL"}) {
        EXPECT_EQ(loaded.indexOf(QLatin1String(library)), -1) << library;
    }
}

}  // namespace
