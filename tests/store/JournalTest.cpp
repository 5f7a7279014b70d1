// The rollback journal: its bytes, a crash at every step of every kind of change (and of the
// rollback after it) followed by a load that shows exactly the persons before or after, a
// journal another copy holds, and two processes at work on one folder. The failures that a
// change reports are in JournalFailureTest.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonEdits.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"
#include "tests/store/ChangeTable.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/HoldingProcess.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// ---------------------------------------------------------------------------------------------
// The journal's bytes

TEST(RollbackJournalTest, AWholeJournalReadsBackAndEveryTornOneIsKnown) {
    const std::vector<TJournalEntry> entries = {
        {0, false, 12, "tail\r\n\032 with\nany\0bytes"s},
        {3, true, 0, ""},
        {1, false, 0, std::string(300, '\n')},
    };
    const std::string bytes = EncodeJournal(entries);
    EXPECT_EQ(DecodeJournal(bytes), entries);
    EXPECT_EQ(DecodeJournal(EncodeJournal({})), std::vector<TJournalEntry>{});

    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(DecodeJournal(bytes.substr(0, length)), std::nullopt) << "cut at " << length;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string spoilt = bytes;
        spoilt[at] ^= 0x01;
        EXPECT_EQ(DecodeJournal(spoilt), std::nullopt) << "byte " << at << " changed";
    }
    EXPECT_EQ(DecodeJournal(bytes + "x"), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Crash states

// After whatever a change left, a load shows the files exactly as they were before or after,
// with nothing else in the folder, and the next add lands after the last person.
void ExpectBeforeOrAfter(const TempFolder& folder, const PersonFileState& before,
                         const PersonFileState& after, const std::set<std::string>& namesBefore) {
    CodeOf([] { LoadPersons(); });
    const PersonFileState now = ReadPersonFiles(folder);
    EXPECT_TRUE(now == before || now == after) << testing::PrintToString(now);
    EXPECT_FALSE(fs::exists(kJournalFile));
    std::set<std::string> names = namesBefore;
    if (now != before) {
        for (const char* path : kPersonFiles) {
            names.insert(fs::path(path).filename().string());
        }
    }
    EXPECT_EQ(FolderNames(), names);
    if (now[3].has_value()) {
        const std::size_t persons = LoadPersons().size();
        EXPECT_EQ(PersonWriter().Add({"Z", "Zz", "0", "z"}), TAddResult::Added);
        const std::vector<PersonFields> loaded = LoadPersons();
        ASSERT_EQ(loaded.size(), persons + 1);
        EXPECT_EQ(loaded.back(), (PersonFields{"Z", "Zz", "0", "z"}));
    }
}

// A crash at every step of every change, each in a child process killed there; the last run is
// the one that got through.
TEST(RollbackJournalTest, ACrashAtAnyStepOfAChangeLoadsAsBeforeOrAfter) {
    for (const ChangeRow& change : kChanges) {
        for (const ShapeRow& shape : kShapes) {
            const PersonFileState after = StateAfter(shape, change);
            int status = FaultyFileSystem::kCrashExit;
            int step = 1;
            for (; status == FaultyFileSystem::kCrashExit; ++step) {
                ASSERT_LT(step, 200);
                SCOPED_TRACE(std::string(change.name) + " / " + shape.name + " / crash at step " +
                             std::to_string(step));
                TempFolder folder;
                WriteShape(folder, shape);
                const PersonFileState before = ReadPersonFiles(folder);
                const std::set<std::string> names = FolderNames();
                status = InChild([&] {
                    FaultyFileSystem faulty;
                    faulty.crashStep = step;
                    PersonWriter writer(faulty);
                    change.run(writer);
                });
                if (status != FaultyFileSystem::kCrashExit) {
                    // It got through: its result is final and on the disk.
                    EXPECT_EQ(ReadPersonFiles(folder), after);
                    EXPECT_FALSE(fs::exists(kJournalFile));
                }
                ExpectBeforeOrAfter(folder, before, after, names);
            }
            EXPECT_GT(step, shape.AnyMissing() ? 3 : 20) << change.name << " / " << shape.name;
        }
    }
}

// The same for the rollback: a change crashed at step K leaves its journal; the load that
// rolls it back crashes at step M; a clean load after that still shows the files as before.
TEST(RollbackJournalTest, ACrashDuringTheRollbackLoadsAsBefore) {
    for (const ChangeRow& change : kChanges) {
        for (const ShapeRow& shape : kShapes) {
            std::set<std::string> seen;
            const PersonFileState after = StateAfter(shape, change);
            for (int changeStep = 1;; ++changeStep) {
                ASSERT_LT(changeStep, 200);
                TempFolder folder;
                WriteShape(folder, shape);
                const PersonFileState before = ReadPersonFiles(folder);
                const std::set<std::string> names = FolderNames();
                const int status = InChild([&] {
                    FaultyFileSystem faulty;
                    faulty.crashStep = changeStep;
                    PersonWriter writer(faulty);
                    change.run(writer);
                });
                if (status != FaultyFileSystem::kCrashExit) {
                    break;
                }
                if (!fs::exists(kJournalFile)) {
                    continue;  // nothing to roll back
                }
                const PersonFileState crashed = ReadPersonFiles(folder);
                const std::string journal = folder.Read(kJournalFile);
                // Many steps (reads, seeks) leave the same files and journal: each state once.
                if (!seen.insert(testing::PrintToString(crashed) + journal).second) {
                    continue;
                }
                for (int loadStep = 1;; ++loadStep) {
                    ASSERT_LT(loadStep, 200);
                    SCOPED_TRACE(std::string(change.name) + " / " + shape.name +
                                 " / change crashed at step " + std::to_string(changeStep) +
                                 " / load crashed at step " + std::to_string(loadStep));
                    WriteState(folder, crashed);
                    folder.Write(kJournalFile, journal);
                    const int loadStatus = InChild([&] {
                        FaultyFileSystem faulty;
                        faulty.crashStep = loadStep;
                        LoadPersons(faulty);
                    });
                    EXPECT_EQ(CodeOf([] { LoadPersons(); }),
                              shape.AnyMissing() ? kErrorFileNotFound : 0);
                    // A journal that is whole rolls back; one torn by the crash was written before
                    // any person file changed, and the files are as before either way, with every
                    // file the change made gone again.
                    EXPECT_EQ(ReadPersonFiles(folder), before);
                    EXPECT_EQ(FolderNames(), names);
                    if (loadStatus != FaultyFileSystem::kCrashExit) {
                        break;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Leftovers and held journals

// A load looks for a leftover by its name alone; whatever has that name counts, and a journal
// that is no file fails the load instead of being taken for none.
TEST(RollbackJournalTest, ALeftoverIsLookedForByItsName) {
    struct Row {
        const char* name;
        std::function<void(TempFolder&)> make;
        bool leftBehind;
    };
    const Row rows[] = {
        {"no_database_folder", [](TempFolder&) { fs::remove_all("database"); }, false},
        {"no_journal", [](TempFolder&) {}, false},
        {"a_journal_file", [](TempFolder& folder) { folder.Write(kJournalFile, "junk"); }, true},
        {"a_folder_of_that_name", [](TempFolder&) { fs::create_directory(kJournalFile); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        WritePersonFiles(folder, kShapes[1].bytes);
        row.make(folder);
        EXPECT_EQ(JournalLeftBehind(FileSystem::Default()), row.leftBehind);
    }
    TempFolder folder;
    WritePersonFiles(folder, kShapes[1].bytes);
    fs::create_directory(kJournalFile);
    EXPECT_EQ(CodeOf([] { LoadPersons(); }), kErrorAccessDenied);
    EXPECT_TRUE(fs::is_directory(kJournalFile));
}

TEST(RollbackJournalTest, ATornJournalIsRemovedAndTheFilesLeftAlone) {
    TempFolder folder;
    WritePersonFiles(folder, kShapes[1].bytes);
    const PersonFileState before = ReadPersonFiles(folder);
    const std::string whole = EncodeJournal({{0, false, 0, ""}, {1, false, 0, ""}});
    for (const std::string& torn : {whole.substr(0, whole.size() - 1), ""s, "junk"s}) {
        folder.Write(kJournalFile, torn);
        EXPECT_EQ(LoadPersons().size(), 2u);
        EXPECT_EQ(ReadPersonFiles(folder), before);
        EXPECT_FALSE(fs::exists(kJournalFile));
    }
}

TEST(RollbackJournalTest, ALeftoverIsRolledBackBeforeAnAddOrAnErase) {
    for (const ChangeRow& change : kChanges) {
        SCOPED_TRACE(change.name);
        TempFolder folder;
        WritePersons(folder, {{"Pop", "Ana", "0722", "a"}});
        // A ghost: a crashed add wrote its surname, and nothing else.
        folder.Write(kSurnameFile, "Pop\r\nGhost\r\n");
        folder.Write(kJournalFile, EncodeJournal({{0, false, 5, ""}}));
        PersonWriter writer;
        change.run(writer);
        EXPECT_FALSE(fs::exists(kJournalFile));
        EXPECT_EQ(LoadPersons(), change.persons({kFirst}));
    }
}

// Another copy that holds the journal is mid-change: every command answers at once with the
// sharing violation and leaves the journal and the files alone.
TEST(RollbackJournalTest, AJournalAnotherCopyHoldsMakesEveryCommandFailWithCode32) {
    TempFolder folder;
    WritePersons(folder, {{"Pop", "Ana", "0722", "a"}});
    folder.Write(kSurnameFile, "Pop\r\nHalf\r\n");
    folder.Write(kJournalFile, EncodeJournal({{0, false, 5, ""}}));
    const PersonFileState held = ReadPersonFiles(folder);

    HoldingProcess otherCopy([] {
        const int fd = ::open(kJournalFile, O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(otherCopy.Holds());
    EXPECT_EQ(CodeOf([] { LoadPersons(); }), kErrorSharingViolation);
    EXPECT_EQ(CodeOf([] { PersonWriter().Add(kNew); }), kErrorSharingViolation);
    EXPECT_EQ(CodeOf([] { PersonWriter().EraseAll(); }), kErrorSharingViolation);
    EXPECT_EQ(ReadPersonFiles(folder), held);
    EXPECT_TRUE(fs::exists(kJournalFile));

    ASSERT_TRUE(otherCopy.Release());
    // Once the other copy has gone, its journal is a leftover and is rolled back.
    EXPECT_EQ(LoadPersons(), (std::vector<PersonFields>{{"Pop", "Ana", "0722", "a"}}));
    EXPECT_FALSE(fs::exists(kJournalFile));
}

// Two processes on one folder: one adds in a loop, the other loads in a loop. The loader never
// rolls back the adder's journal: every load shows whole persons in step, never fewer than the
// load before, and the last shows every person the adder was told was added.
TEST(RollbackJournalTest, ALoaderNeverRollsBackTheJournalOfAnAdderAtWork) {
    TempFolder folder;
    WritePersons(folder, {});
    constexpr int kAdds = 150;
    const pid_t adder = ::fork();
    ASSERT_GE(adder, 0);
    if (adder == 0) {
        int added = 0;
        for (int tries = 0; added < kAdds && tries < 100 * kAdds; ++tries) {
            const std::string n = std::to_string(added);
            try {
                PersonWriter().Add({"N" + n, "P" + n, n, "m" + n});
                ++added;
            } catch (const EInOutError& error) {
                if (error.Code() != kErrorSharingViolation) {
                    std::_Exit(3);
                }
            }
        }
        std::_Exit(added == kAdds ? 0 : 4);
    }
    std::size_t last = 0;
    int loads = 0;
    int status = 0;
    while (::waitpid(adder, &status, WNOHANG) == 0) {
        std::vector<PersonFields> persons;
        const int code = CodeOf([&] { persons = LoadPersons(); });
        if (code == kErrorSharingViolation) {
            continue;
        }
        ASSERT_EQ(code, 0);
        ++loads;
        ASSERT_GE(persons.size(), last);
        last = persons.size();
        for (std::size_t k = 0; k < persons.size(); ++k) {
            const std::string n = std::to_string(k);
            ASSERT_EQ(persons[k], (PersonFields{"N" + n, "P" + n, n, "m" + n})) << "load " << loads;
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(loads, 0);
    EXPECT_EQ(LoadPersons().size(), static_cast<std::size_t>(kAdds));
    EXPECT_EQ(FolderNames(),
              (std::set<std::string>{"nume.txt", "prenume.txt", "numere.txt", "mail.txt"}));
}

}  // namespace
