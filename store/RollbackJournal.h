#pragma once
// The rollback journal of the person files: one file in the database folder that says how to
// undo the change a command is making, written and put on the disk before the first byte of a
// person file changes and removed once the change is final. It exists only during a change, or
// after a crash that stopped one; then it is a leftover that nobody holds, and the next command
// of the store rolls the person files back from it before it reads or changes them.
//
// It decides nothing about the change itself: the writer says what each file's undo is. It
// never waits for a lock: a journal that another copy of the program holds is reported as a
// sharing violation, as a held person file is.
//
// Its bytes: a first line naming the format, then for each person file the change touches a
// line "file <index> <made> <length> <tail length>" followed by the tail's raw bytes, and a last
// line "end <entries> <checksum>", the checksum (64-bit FNV-1a, in hexadecimal) taken over every
// byte before that line. A journal without its whole last line, or whose checksum does not
// match, is torn: a crash came while it was written, before any person file changed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"
#include "store/HeldFile.h"
#include "store/PersonRecord.h"

inline constexpr const char* kJournalFile = "database/rollback.journal";

// How to undo one person file's change.
struct TJournalEntry {
    std::size_t file = 0;  // its index in kPersonFiles
    bool made = false;     // the change makes the file: the undo removes it
    std::int64_t length = 0;
    std::string tail;  // the undo cuts the file to `length` bytes and writes `tail` after them

    friend bool operator==(const TJournalEntry&, const TJournalEntry&) = default;
};

std::string EncodeJournal(const std::vector<TJournalEntry>& entries);
// The entries of a whole journal; nothing for a torn one.
std::optional<std::vector<TJournalEntry>> DecodeJournal(std::string_view bytes);

// The four person files as a command holds them, in kPersonFiles order. A file the command did
// not find stays closed.
using TPersonHandles = std::array<HeldFile, kPersonFileCount>;
// The four handles, none open yet.
TPersonHandles PersonHandles(FileSystem& fileSystem);

// Looks for a crash's leftover journal while the caller holds the person files it found, each
// locked against every other opener. A leftover is locked, checked to be still the file under
// its name, then every file it names is rolled back through the caller's handles: each changed
// file restored and synced, each file the change made removed, the folder synced, and only then
// the journal removed and the folder synced again. A torn journal is only removed. Answers
// whether there was a leftover; raises EInOutError when one cannot be rolled back, and keeps it
// then.
bool RollBackLeftover(FileSystem& fileSystem, TPersonHandles& files);

// For a reader that holds the person files for reading only: whether a journal lies in the
// folder (none when there is no folder). It only looks for the name, with one call, since there
// is almost never one; whether another copy holds it is found out by the rollback.
bool JournalLeftBehind(FileSystem& fileSystem);

// Holds the four person files for writing and rolls back a leftover journal. Raises
// EInOutError as RollBackLeftover does, and the sharing violation when another copy holds a
// person file or the journal.
void RecoverPersonFiles(FileSystem& fileSystem);

// For the program's start: rolls back a change that a crash stopped, so that the files are
// whole again before anything else looks at them. Answers whether there was one; raises as
// RecoverPersonFiles does. Nothing happens, and nothing is opened for writing, when there is no
// journal.
bool RecoverAtStart(FileSystem& fileSystem);
