// The state file: every entry comes back as it was written (any bytes in the fields, any text
// in hrefs and etags), a file cut or flipped anywhere is an error with its line and never a
// quiet first run, the file is replaced whole with mode 0600, and the lock keeps a second run
// out until the first one's handle goes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "sync/SyncLock.h"
#include "sync/SyncState.h"
#include "tests/support/TempFolder.h"

namespace {

SyncState Sample() {
    std::string everyByte;
    for (int b = 0x20; b <= 0xFF; ++b) {
        everyByte += static_cast<char>(b);
    }
    SyncState state;
    state.collection = QUrl(QStringLiteral("http://127.0.0.1:5232/u/c%20d/"));
    state.token = QStringLiteral("http://radicale.org/ns/sync/4f2a 9");
    state.entries = {
        {QStringLiteral("/u/c%20d/a b.vcf"),
         QStringLiteral("\"e 1\""),
         true,
         {"Pop", "", everyByte, "100% sigur"}},
        {QStringLiteral("/u/c%20d/logo.vcf"), QStringLiteral("W/\"x\""), false, {}},
        {QStringLiteral("/u/c%20d/\u0219.vcf"), QString(), true, {"", "", "", ""}},
    };
    return state;
}

TEST(SyncState, ComesBackAsWritten) {
    for (const SyncState& state : {Sample(), SyncState{}}) {
        EXPECT_EQ(ParseSyncState(SyncStateBytes(state), QStringLiteral("s")), state);
    }
}

// Every cut of the file and every byte made into another is refused with a message, or (for a
// flip inside a value) read as a state that is still well formed; none is read as no state.
TEST(SyncState, ABrokenFileIsAnErrorWithItsLine) {
    const QByteArray bytes = SyncStateBytes(Sample());
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(ParseSyncState(bytes.first(size), QStringLiteral("s")), ESyncStateError);
    }
    for (const char flip : {'\n', ' ', '%', '\x01', 'Z'}) {
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            QByteArray broken = bytes;
            if (broken[at] == flip) {
                continue;
            }
            broken[at] = flip;
            try {
                ParseSyncState(broken, QStringLiteral("s"));
            } catch (const ESyncStateError& error) {
                EXPECT_TRUE(QString::fromStdString(error.what()).startsWith(QStringLiteral("s:")))
                    << error.what();
            }
        }
    }
    const struct {
        const char* bytes;
        const char* message;
    } refused[] = {
        {"quillo-sync-state 2\ncollection \ntoken \nend 0\n", "s:1: versiunea 2"},
        {"BEGIN:VCARD\n", "s:1: nu este o stare"},
        {"quillo-sync-state 1\ncollection \ntoken \ncard a\nend 1\n", "s:4: linia nu poate"},
        {"quillo-sync-state 1\ncollection \ntoken \ncard a b\nend 2\n", "s:5: linia end"},
        {"quillo-sync-state 1\ncollection \ntoken \ncard a%4 b\nend 1\n", "s:4: o valoare"},
        {"quillo-sync-state 1\ncollection \ntoken \nend 0\ncard a b\n", "s:5: linii dupa"},
    };
    for (const auto& c : refused) {
        try {
            ParseSyncState(QByteArray(c.bytes), QStringLiteral("s"));
            ADD_FAILURE() << c.bytes;
        } catch (const ESyncStateError& error) {
            EXPECT_TRUE(QString::fromStdString(error.what()).startsWith(QLatin1String(c.message)))
                << error.what();
        }
    }
}

TEST(SyncState, IsReplacedWholeBesideTheDatabase) {
    TempFolder folder;
    EXPECT_EQ(LoadSyncState(), std::nullopt);
    SaveSyncState(SyncState{});
    SaveSyncState(Sample());
    EXPECT_EQ(LoadSyncState(), Sample());
    struct stat info {};
    ASSERT_EQ(::stat(kSyncStateFile, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(kSyncFolder, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(QDir(QString::fromLatin1(kSyncFolder)).entryList(QDir::Files),
              QStringList{QStringLiteral("state")});

    QFile::resize(QString::fromLatin1(kSyncStateFile), 40);
    EXPECT_THROW(LoadSyncState(), ESyncStateError);
}

// Files of this process may grow to `bytes` at the most while it lives; a write beyond fails
// (EFBIG) instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

std::vector<std::string> FilesInSyncFolder() {
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromLatin1(kSyncFolder)).entryList(QDir::Files)) {
        names.push_back(name.toStdString());
    }
    return names;
}

// A save that fails on the way, at a write or at the rename, leaves the old state as it was
// and no file beside it.
TEST(SyncState, AFailedSaveLeavesTheOldStateAndNothingBeside) {
    SyncState large = Sample();
    large.entries[0].fields[0] = std::string(256 * 1024, 'x');
    {
        TempFolder folder;
        SaveSyncState(Sample());
        {
            FileSizeLimit limit(64 * 1024);
            EXPECT_THROW(SaveSyncState(large), ESyncStateError);
        }
        EXPECT_EQ(LoadSyncState(), Sample());
        EXPECT_EQ(FilesInSyncFolder(), std::vector<std::string>{"state"});
    }
    {
        TempFolder folder;
        ASSERT_TRUE(QDir().mkpath(QString::fromLatin1(kSyncStateFile)));
        EXPECT_THROW(SaveSyncState(Sample()), ESyncStateError);
        EXPECT_EQ(FilesInSyncFolder(), std::vector<std::string>{});
    }
}

TEST(SyncLock, KeepsASecondRunOut) {
    TempFolder folder;
    {
        SyncLock first;
        EXPECT_TRUE(first.Held());
        SyncLock second;
        EXPECT_FALSE(second.Held());
    }
    SyncLock again;
    EXPECT_TRUE(again.Held());
}

}  // namespace
