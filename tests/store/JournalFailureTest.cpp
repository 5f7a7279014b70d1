// Changes that fail: at every step of every change, once or from then on, and right after a
// file the change made, each answering with a result that says what happened and leaving the
// folder as it found it or with a journal that puts it back; and the rollback's own failures
// and the order of its calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"
#include "tests/store/ChangeTable.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// ---------------------------------------------------------------------------------------------
// Results that say what happened

// Every step of every change fails in turn, once or from then on (a disk that keeps failing):
// a change that reports success is complete; one that reports an error has been put back, or
// kept its journal so that the next load puts it back.
TEST(RollbackJournalTest, AChangeThatFailsAtAnyStepSaysSoTruthfully) {
    for (const ChangeRow& change : kChanges) {
        for (const ShapeRow& shape : kShapes) {
            const PersonFileState after = StateAfter(shape, change);
            for (const bool keepsFailing : {false, true}) {
                int steps = 0;
                for (int step = 1; step == 1 || step <= steps; ++step) {
                    SCOPED_TRACE(std::string(change.name) + " / " + shape.name +
                                 (keepsFailing ? " / failing from step " : " / failing at step ") +
                                 std::to_string(step));
                    TempFolder folder;
                    WriteShape(folder, shape);
                    const PersonFileState before = ReadPersonFiles(folder);
                    const std::set<std::string> names = FolderNames();
                    FaultyFileSystem faulty;
                    faulty.failStep = step;
                    faulty.failStepsAfter = keepsFailing;
                    const int code = CodeOf([&] {
                        PersonWriter writer(faulty);
                        change.run(writer);
                    });
                    EXPECT_EQ(faulty.OpenFiles(), 0u);
                    const int expectedCode =
                        shape.AnyMissing() && !change.makesMissingFiles ? 2 : 0;
                    if (code == expectedCode) {
                        EXPECT_EQ(ReadPersonFiles(folder), after);
                        EXPECT_FALSE(fs::exists(kJournalFile));
                    } else if (!fs::exists(kJournalFile)) {
                        EXPECT_EQ(ReadPersonFiles(folder), before);  // put back at once
                    }
                    if (code != expectedCode) {
                        CodeOf([] { LoadPersons(); });
                        EXPECT_EQ(ReadPersonFiles(folder), before);
                        EXPECT_EQ(FolderNames(), names);
                    }
                    if (step == 1) {
                        FaultyFileSystem counting;
                        TempFolder fresh;
                        WriteShape(fresh, shape);
                        PersonWriter writer(counting);
                        CodeOf([&] { change.run(writer); });
                        steps = counting.Steps();
                    }
                }
                EXPECT_GT(steps, shape.AnyMissing() ? 3 : 20);
            }
        }
    }
}

// A rollback that fails at any step, once or from then on, reports the failure and keeps what
// it could not finish; a clean load after it shows the files as before.
TEST(RollbackJournalTest, ARollbackThatFailsAtAnyStepIsFinishedByTheNextLoad) {
    TempFolder folder;
    WriteShape(folder, kShapes[1]);
    const PersonFileState before = ReadPersonFiles(folder);
    // A crashed add: the surname file has its new line, the journal its undo.
    const std::size_t dataEnd = DataLength(*before[0]);
    const std::string crashedSurnames = before[0]->substr(0, dataEnd) + "Nou\r\n";
    const std::string journal =
        EncodeJournal({{0, false, static_cast<std::int64_t>(dataEnd), before[0]->substr(dataEnd)},
                       {1, false, static_cast<std::int64_t>(before[1]->size()), ""}});
    for (const bool keepsFailing : {false, true}) {
        for (int step = 1; step < 40; ++step) {
            SCOPED_TRACE((keepsFailing ? "failing from step "s : "failing at step "s) +
                         std::to_string(step));
            folder.Write(kSurnameFile, crashedSurnames);
            folder.Write(kJournalFile, journal);
            FaultyFileSystem faulty;
            faulty.failStep = step;
            faulty.failStepsAfter = keepsFailing;
            const int code = CodeOf([&] { LoadPersons(faulty); });
            EXPECT_EQ(faulty.OpenFiles(), 0u);
            if (code == 0) {
                EXPECT_EQ(ReadPersonFiles(folder), before);
                EXPECT_FALSE(fs::exists(kJournalFile));
            }
            EXPECT_EQ(CodeOf([] { LoadPersons(); }), 0);
            EXPECT_EQ(ReadPersonFiles(folder), before);
            EXPECT_FALSE(fs::exists(kJournalFile));
        }
    }
}

// A rollback that cannot be done, a person file made read-only, is reported and keeps the
// journal; once the file may be written again, the next load rolls it back.
TEST(RollbackJournalTest, ARollbackIntoAReadOnlyFileKeepsTheJournal) {
    TempFolder folder;
    WritePersons(folder, {{"Pop", "Ana", "0722", "a"}});
    folder.Write(kSurnameFile, "Pop\r\nGhost\r\n");
    folder.Write(kJournalFile, EncodeJournal({{0, false, 5, ""}}));
    ASSERT_EQ(::chmod(kSurnameFile, 0444), 0);
    EXPECT_EQ(CodeOf([] { LoadPersons(); }), kErrorAccessDenied);
    EXPECT_EQ(CodeOf([] { PersonWriter().Add(kNew); }), kErrorAccessDenied);
    EXPECT_TRUE(fs::exists(kJournalFile));
    ASSERT_EQ(::chmod(kSurnameFile, 0644), 0);
    EXPECT_EQ(LoadPersons(), (std::vector<PersonFields>{{"Pop", "Ana", "0722", "a"}}));
    EXPECT_FALSE(fs::exists(kJournalFile));
}

// The put-back never opens a file again: with every open after the command's own refused, a
// change that fails at its last file still puts all four back.
TEST(RollbackJournalTest, ThePutBackWritesThroughTheFilesItHolds) {
    for (const ChangeRow& change : kChanges) {
        SCOPED_TRACE(change.name);
        TempFolder folder;
        WritePersonFiles(folder, kShapes[1].bytes);
        const PersonFileState before = ReadPersonFiles(folder);
        FaultyFileSystem faulty;
        faulty.refuseOpenNumber = 7;  // the four person files, the journal looked for and made
        faulty.refuseOpenCode = kErrorTooManyOpenFiles;
        faulty.failSyncPath = change.lastSynced;
        PersonWriter writer(faulty);
        EXPECT_EQ(CodeOf([&] { change.run(writer); }), kErrorIoDevice);
        EXPECT_EQ(faulty.OpenCalls(), 6);
        EXPECT_EQ(ReadPersonFiles(folder), before);
        EXPECT_FALSE(fs::exists(kJournalFile));
        EXPECT_EQ(faulty.OpenFiles(), 0u);
    }
}

// A file the change makes is its own from the moment it exists: the journal, and for an erase
// each missing person file. When the open that made it fails right after (its lock refused by
// another holder or by a file system out of locks, or its look at the new file failing), the
// change answers that failure and leaves the folder holding exactly the names it held.
TEST(RollbackJournalTest, AFileTheChangeMadeIsGoneAgainWhenItsOpenFailsRightAfter) {
    struct FaultRow {
        const char* name;
        std::function<void(FaultyFileSystem&, const char*)> set;
        int code;
    };
    const FaultRow faults[] = {
        {"lock_held_elsewhere",
         [](FaultyFileSystem& faulty, const char* path) {
             faulty.refuseLockPath = path;
             faulty.refuseLockErrno = EAGAIN;
         },
         kErrorSharingViolation},
        {"no_locks_left",
         [](FaultyFileSystem& faulty, const char* path) {
             faulty.refuseLockPath = path;
             faulty.refuseLockErrno = ENOLCK;
         },
         kErrorGeneralFailure},
        {"look_at_the_file_fails",
         [](FaultyFileSystem& faulty, const char* path) { faulty.failLookPath = path; },
         kErrorAccessDenied},
    };
    for (const ChangeRow& change : kChanges) {
        for (const ShapeRow& shape : kShapes) {
            std::vector<const char*> made = {kJournalFile};
            if (change.makesMissingFiles) {
                made.insert(made.end(), shape.missing.begin(), shape.missing.end());
            }
            for (const char* path : made) {
                for (const FaultRow& fault : faults) {
                    SCOPED_TRACE(std::string(change.name) + " / " + shape.name + " / " + path +
                                 " / " + fault.name);
                    TempFolder folder;
                    WriteShape(folder, shape);
                    const PersonFileState before = ReadPersonFiles(folder);
                    const std::set<std::string> names = FolderNames();
                    FaultyFileSystem faulty;
                    fault.set(faulty, path);
                    PersonWriter writer(faulty);
                    const int code = CodeOf([&] { change.run(writer); });
                    if (!faulty.refuseLockPath.empty() || !faulty.failLookPath.empty()) {
                        continue;  // the change stopped before it made this file
                    }
                    EXPECT_EQ(code, fault.code);
                    EXPECT_EQ(FolderNames(), names);
                    EXPECT_EQ(ReadPersonFiles(folder), before);
                    EXPECT_EQ(faulty.OpenFiles(), 0u);
                }
            }
        }
    }
}

// The rollback of a crashed change puts every changed file back and on the disk first, then
// removes every file the change made and syncs the folder, and only then removes the journal
// and syncs the folder again: a power loss anywhere keeps either the journal, which still
// undoes everything, or the files as they were.
TEST(RollbackJournalTest, TheRollbackSyncsTheFolderBetweenTheMadeFilesAndTheJournal) {
    struct Row {
        const char* name;
        PersonFileState crashed;
        std::vector<TJournalEntry> journal;
        std::vector<std::string> calls;
    };
    const std::string folderSync = "sync-folder database";
    const auto restore = [](const char* path, bool write = true) {
        std::vector<std::string> calls = {"truncate "s + path};
        if (write) {
            calls.push_back("write "s + path);
        }
        calls.push_back("sync "s + path);
        return calls;
    };
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> calls;
        for (const auto& part : parts) {
            calls.insert(calls.end(), part.begin(), part.end());
        }
        return calls;
    };
    const Row rows[] = {
        {"add_with_every_file_there",
         {"Pop\r\nNou\r\n", "Ana\r\nNoua\r\n", "0722\r\n", "a\r\n"},
         {{0, false, 5, ""}, {1, false, 5, ""}, {2, false, 6, ""}, {3, false, 3, ""}},
         join({restore(kSurnameFile, false),
               restore(kGivenNameFile, false),
               restore(kPhoneFile, false),
               restore(kMailFile, false),
               {"remove "s + kJournalFile, folderSync}})},
        {"erase_that_made_the_given_name_file",
         {"", "", "", ""},
         {{0, false, 0, "Pop\r\n"},
          {1, true, 0, ""},
          {2, false, 0, "0722\r\n"},
          {3, false, 0, "a\r\n"}},
         join({restore(kSurnameFile),
               restore(kPhoneFile),
               restore(kMailFile),
               {"remove "s + kGivenNameFile, folderSync, "remove "s + kJournalFile, folderSync}})},
        {"erase_that_made_every_file",
         {"", "", "", ""},
         {{0, true, 0, ""}, {1, true, 0, ""}, {2, true, 0, ""}, {3, true, 0, ""}},
         {"remove "s + kSurnameFile, "remove "s + kGivenNameFile, "remove "s + kPhoneFile,
          "remove "s + kMailFile, folderSync, "remove "s + kJournalFile, folderSync}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        WriteState(folder, row.crashed);
        folder.Write(kJournalFile, EncodeJournal(row.journal));
        FaultyFileSystem faulty;
        CodeOf([&] { LoadPersons(faulty); });
        EXPECT_EQ(faulty.Calls(), row.calls);
        EXPECT_FALSE(fs::exists(kJournalFile));
    }
}

}  // namespace
