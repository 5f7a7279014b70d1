#pragma once
// The kinds of change the journal's tests run (an add, a batch add, an erase, two sets of
// edits) and the person files they start from, with what each test needs of them: a child
// process to crash in, the names in the database folder, and the files after a clean run.
// For the store's tests only.

#include <gtest/gtest.h>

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
#include "store/PersonEdits.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

// Runs `action` in a child process; answers its exit status: 0 when it returned, 1 when it
// raised EInOutError, FaultyFileSystem::kCrashExit when its file layer ended it.
inline int InChild(const std::function<void()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 0;
        try {
            action();
        } catch (const EInOutError&) {
            status = 1;
        } catch (...) {
            status = 2;
        }
        std::_Exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names in the database folder.
inline std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("database")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

using Persons = std::vector<PersonFields>;

// One kind of change, and what the tests need to know of it: whether it makes a missing person
// file (the others fail on one), the person file it puts on the disk last, and what it does to
// the persons a load shows.
struct ChangeRow {
    const char* name;
    std::function<void(PersonWriter&)> run;
    bool makesMissingFiles;
    const char* lastSynced;
    std::function<Persons(Persons)> persons;
};

inline const PersonFields kNew = {"Nou", "Noua", "0799", "n"};
inline const PersonFields kOther = {"Alt", "Alta", "0788", "a"};
// Every shape's first person, as a load reads it.
inline const PersonFields kFirst = {"Pop", "Ana", "0722", "a"};
inline const PersonFields kReplaced = {"Pan", "Ada", "0711", "p"};

// Edits that must be stored: one refused would change nothing and hide from every test here.
inline void Apply(PersonWriter& writer, const TPersonEdits& edits) {
    if (writer.ApplyEdits(edits) != TEditResult::Applied) {
        throw std::logic_error("the edits were not applied");
    }
}

inline const ChangeRow kChanges[] = {
    {"add", [](PersonWriter& writer) { writer.Add(kNew); }, false, kMailFile,
     [](Persons p) {
         p.push_back(kNew);
         return p;
     }},
    {"batch_add",
     [](PersonWriter& writer) {
         writer.AddMany({kNew, kOther});
     },
     false, kMailFile,
     [](Persons p) {
         p.push_back(kNew);
         p.push_back(kOther);
         return p;
     }},
    {"erase", [](PersonWriter& writer) { writer.EraseAll(); }, true, kSurnameFile,
     [](const Persons&) { return Persons{}; }},
    {"edits_replace_and_add",
     [](PersonWriter& writer) {
         Apply(writer, {{{0, kFirst, kReplaced}}, {}, {kNew}});
     },
     false, kMailFile,
     [](Persons p) {
         p.front() = kReplaced;
         p.push_back(kNew);
         return p;
     }},
    {"edits_remove",
     [](PersonWriter& writer) {
         Apply(writer, {{}, {{0, kFirst}}, {}});
     },
     false, kSurnameFile,
     [](Persons p) {
         p.erase(p.begin());
         return p;
     }},
};

// The person files a change starts from; the files named in `missing` are not there.
struct ShapeRow {
    const char* name;
    PersonFileBytes bytes;
    std::vector<const char*> missing;

    bool AnyMissing() const { return !missing.empty(); }
};

inline const ShapeRow kShapes[] = {
    {"in_step", BytesOf({{"Pop", "Ana", "0722", "a"}, {"Ion", "Dan", "0733", "d"}}), {}},
    {"untidy", {"Pop\r\nIon\r\n\032old tail", "Ana\r\nDan\r\nEva\r\nExtra", "0722", "a\r\n"}, {}},
    {"mail_missing", BytesOf({{"Pop", "Ana", "0722", "a"}}), {kMailFile}},
    {"given_name_and_mail_missing",
     BytesOf({{"Pop", "Ana", "0722", "a"}}),
     {kGivenNameFile, kMailFile}},
    {"no_person_files", {}, {kSurnameFile, kGivenNameFile, kPhoneFile, kMailFile}},
};

inline void WriteShape(const TempFolder& folder, const ShapeRow& shape) {
    WritePersonFiles(folder, shape.bytes);
    for (const char* path : shape.missing) {
        std::filesystem::remove(path);
    }
}

// Writes what the four files held at some moment: a file that was not there is removed.
inline void WriteState(const TempFolder& folder, const PersonFileState& state) {
    for (std::size_t f = 0; f < state.size(); ++f) {
        if (state[f]) {
            folder.Write(kPersonFiles[f], *state[f]);
        } else {
            std::filesystem::remove(kPersonFiles[f]);
        }
    }
}

// What the files hold after the change runs undisturbed on the shape, in a folder of its own.
inline PersonFileState StateAfter(const ShapeRow& shape, const ChangeRow& change) {
    TempFolder folder;
    WriteShape(folder, shape);
    Persons before;
    const bool loaded = CodeOf([&] { before = LoadPersons(); }) == 0;
    const int code = CodeOf([&] {
        PersonWriter writer;
        change.run(writer);
    });
    const PersonFileState after = ReadPersonFiles(folder);
    if (loaded && code == 0) {
        EXPECT_EQ(LoadPersons(), change.persons(before)) << change.name << " / " << shape.name;
    }
    return after;
}
