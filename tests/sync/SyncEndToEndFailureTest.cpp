// `quillo sync` interrupted or failing, against real Radicale and Xandikos: a run killed at
// moments spread over the runs, a server that fails or a second sync holding the lock, and the
// person files failing in the middle of the run's one change.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <random>
#include <sstream>
#include <string>

#include "store/PersonWriter.h"
#include "sync/CardDavClient.h"
#include "sync/SyncLock.h"
#include "sync/SyncRun.h"
#include "sync/SyncState.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/sync/SyncEndToEndTesting.h"

namespace {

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

}  // namespace
