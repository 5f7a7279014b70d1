// Adding and erasing persons all or nothing: whatever fails, at whichever of the four files,
// they are left as they were, put back on the disk, and a second copy of the program holding one
// of them makes both commands fail.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/FileSystem.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"
#include "tests/store/PersonFileStates.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/HoldingProcess.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// All or nothing

// A person file out of step (a crash left the mail file short), with a last line without line
// end and a Ctrl-Z tail, so that an add has to cut, end a line and fill up: all of it must be
// taken back when the add fails.
const PersonFileBytes kUntidyFiles = {"Pop\r\nIon\r\nLup\r\n\032old tail", "Ana\r\nDan\r\nEva",
                                      "0722\r\n0733\r\n0744\r\n", "a@x.ro\r\n"};
const PersonFileBytes kUntidyFilesAfterAdd = {
    "Pop\r\nIon\r\nLup\r\nNou\r\n", "Ana\r\nDan\r\nEva\r\nNou\r\n",
    "0722\r\n0733\r\n0744\r\nNou\r\n", "a@x.ro\r\n\r\n\r\nNou\r\n"};

enum class Command { Add, Erase };

enum class Fault {
    Missing,
    FolderMissing,
    ReadOnly,
    HeldByAnotherReader,
    PipeInItsPlace,
    DeviceInItsPlace,
    DiskFullAtItsWrite,
    DiskFullAtItsClose,
    DeviceErrorAtItsSync,
};

struct FaultRow {
    const char* name;
    Fault fault;
    int addCode;    // 0: the add succeeds and leaves kUntidyFilesAfterAdd
    int eraseCode;  // 0: the erase succeeds and leaves four empty files
};

// An erase writes no byte, so a full disk at a write does not touch it.
constexpr FaultRow kFaultRows[] = {
    {"missing", Fault::Missing, 2, 0},
    {"folder_missing", Fault::FolderMissing, 3, 3},
    {"read_only", Fault::ReadOnly, 5, 5},
    {"held_by_another_reader", Fault::HeldByAnotherReader, 32, 32},
    {"pipe_in_its_place", Fault::PipeInItsPlace, 5, 5},
    {"device_in_its_place", Fault::DeviceInItsPlace, 5, 5},
    {"disk_full_at_its_write", Fault::DiskFullAtItsWrite, 112, 0},
    // The files stay open until the change is final: a close after that cannot undo it.
    {"disk_full_at_its_close", Fault::DiskFullAtItsClose, 0, 0},
    {"device_error_at_its_sync", Fault::DeviceErrorAtItsSync, 1117, 1117},
};

// Sets up `fault` on the person file at `path`; answers the reader that holds it, if any.
std::unique_ptr<TLineFile> Arrange(Fault fault, const char* path, FaultyFileSystem& faulty) {
    switch (fault) {
        case Fault::Missing:
            fs::remove(path);
            break;
        case Fault::FolderMissing:
            fs::remove_all("database");
            break;
        case Fault::ReadOnly:
            EXPECT_EQ(::chmod(path, 0444), 0);
            break;
        case Fault::HeldByAnotherReader: {
            auto reader = std::make_unique<TLineFile>(path);
            reader->OpenRead();
            return reader;
        }
        case Fault::PipeInItsPlace:
            fs::remove(path);
            EXPECT_EQ(::mkfifo(path, 0666), 0);
            break;
        case Fault::DeviceInItsPlace:
            fs::remove(path);
            fs::create_symlink("/dev/zero", path);
            break;
        case Fault::DiskFullAtItsWrite:
            faulty.failWritePath = path;
            break;
        case Fault::DiskFullAtItsClose:
            faulty.failClosePath = path;
            break;
        case Fault::DeviceErrorAtItsSync:
            faulty.failSyncPath = path;
            break;
    }
    return nullptr;
}

TEST(PersonWriterTest, AFailureAnywhereLeavesTheFourFilesAsTheyWere) {
    // A pipe or a device that the file layer failed to refuse would hang the test: end it.
    ::alarm(60);
    for (const Command command : {Command::Add, Command::Erase}) {
        for (const FaultRow& row : kFaultRows) {
            for (const char* path : kPersonFiles) {
                if (row.fault == Fault::FolderMissing && path != kSurnameFile) {
                    continue;  // one folder for all four files
                }
                SCOPED_TRACE(std::string(command == Command::Add ? "add / " : "erase / ") +
                             row.name + " / " + path);
                TempFolder folder;
                WritePersonFiles(folder, kUntidyFiles);
                FaultyFileSystem fs;
                const auto holder = Arrange(row.fault, path, fs);
                const PersonFileState before = ReadPersonFiles(folder);

                PersonWriter writer(fs);
                const int code = CodeOf([&] {
                    if (command == Command::Add) {
                        EXPECT_EQ(writer.Add({"Nou", "Nou", "Nou", "Nou"}), TAddResult::Added);
                    } else {
                        writer.EraseAll();
                    }
                });
                const int expected = command == Command::Add ? row.addCode : row.eraseCode;
                EXPECT_EQ(code, expected);
                const PersonFileState done =
                    command == Command::Add ? StateOf(kUntidyFilesAfterAdd) : kFourEmptyFiles;
                EXPECT_EQ(ReadPersonFiles(folder), expected == 0 ? done : before);
                EXPECT_FALSE(fs::exists(kJournalFile));
                EXPECT_EQ(fs.OpenFiles(), 0u);
            }
        }
    }
    ::alarm(0);
}

// A file put back after a failure is on the disk before the command reports it, as a changed
// file is after a success. An add writes all four files before it syncs any, so a write that
// fails leaves each file to be synced by its put-back alone; an erase that fails at the last
// sync has synced the other three, and their put-back syncs them once more. The journal is on
// the disk before any file changes.
TEST(PersonWriterTest, EveryFilePutBackIsOnTheDiskBeforeTheFailureIsRaised) {
    struct PutBackRow {
        const char* name;
        Command command;
        const char* failingFile;
        bool failAtSync;  // else at its first write
        int code;
        std::map<std::string, int> syncs;  // by file: the command's own and the put-back's
    };
    const PutBackRow rows[] = {
        {"add_failing_at_the_last_file",
         Command::Add,
         kMailFile,
         false,
         kErrorDiskFull,
         {{kSurnameFile, 1},
          {kGivenNameFile, 1},
          {kPhoneFile, 1},
          {kMailFile, 1},
          {kJournalFile, 1}}},
        {"erase_failing_at_the_last_file",
         Command::Erase,
         kSurnameFile,
         true,
         kErrorIoDevice,
         {{kSurnameFile, 1},
          {kGivenNameFile, 2},
          {kPhoneFile, 2},
          {kMailFile, 2},
          {kJournalFile, 1}}},
    };
    for (const PutBackRow& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        WritePersonFiles(folder, kUntidyFiles);
        const PersonFileState before = ReadPersonFiles(folder);
        FaultyFileSystem fs;
        (row.failAtSync ? fs.failSyncPath : fs.failWritePath) = row.failingFile;
        PersonWriter writer(fs);
        EXPECT_EQ(CodeOf([&] {
                      if (row.command == Command::Add) {
                          writer.Add({"Nou", "Nou", "Nou", "Nou"});
                      } else {
                          writer.EraseAll();
                      }
                  }),
                  row.code);
        EXPECT_EQ(ReadPersonFiles(folder), before);
        std::map<std::string, int> syncs;
        for (const std::string& file : fs.SyncedFiles()) {
            ++syncs[file];
        }
        EXPECT_EQ(syncs, row.syncs);
    }
}

// The second copy of the program is another process that has a person file open for writing.
TEST(PersonWriterTest, ASecondCopyHoldingAFileMakesBothCommandsFailWithCode32) {
    for (const char* path : kPersonFiles) {
        SCOPED_TRACE(path);
        TempFolder folder;
        WritePersonFiles(folder, kUntidyFiles);
        const PersonFileState before = ReadPersonFiles(folder);

        HoldingProcess otherCopy([path] {
            // Left open until the process ends, which the test decides.
            auto* held = new TLineFile(path);
            try {
                held->OpenAppend();
                return true;
            } catch (...) {
                return false;
            }
        });
        ASSERT_TRUE(otherCopy.Holds());
        // The second copy has not written; nothing but its open may have changed a byte.
        const PersonFileState held = ReadPersonFiles(folder);

        PersonWriter writer;
        EXPECT_EQ(CodeOf([&] { writer.Add({"Nou", "Nou", "Nou", "Nou"}); }), 32);
        EXPECT_EQ(ReadPersonFiles(folder), held);
        EXPECT_EQ(CodeOf([&] { writer.EraseAll(); }), 32);
        EXPECT_EQ(ReadPersonFiles(folder), held);

        EXPECT_TRUE(otherCopy.Release());

        // Once the other copy has gone, the files are free again.
        EXPECT_EQ(writer.Add({"Nou", "Nou", "Nou", "Nou"}), TAddResult::Added);
        EXPECT_NE(ReadPersonFiles(folder), before);
    }
}

}  // namespace
