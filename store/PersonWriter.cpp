#include "store/PersonWriter.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "store/HeldFile.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonChange.h"
#include "store/PersonTable.h"
#include "store/RollbackJournal.h"

namespace {

constexpr std::size_t kFileCount = std::size(kPersonFiles);
static_assert(kFileCount == 4, "an add takes one field for each person file");
constexpr std::size_t kSurname = 0;
constexpr std::string_view kLineEnd = "\r\n";

using FileOrder = std::array<std::size_t, kFileCount>;
// Files grow surname first and shrink surname last, so that the surname file is never behind.
constexpr FileOrder kSurnameFirst = {0, 1, 2, 3};
constexpr FileOrder kSurnameLast = {3, 2, 1, 0};

// What a change writes to one person file: from `at` on, the file's bytes become `bytes`.
struct FileChange {
    std::int64_t at = 0;
    std::string bytes;
};

// Where line `line` (counted from 0) starts in `data`, which holds more lines than that.
std::size_t LineStart(std::string_view data, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < line; ++n) {
        at = data.find('\r', at) + 1;
        if (at < data.size() && data[at] == '\n') {
            ++at;
        }
    }
    return at;
}

// Puts `block`, whole lines, on line `line` (counted from 0) of a person file whose content is
// `content`, where the surname file has its new persons.
//
// A file with no more lines than that gets the block where its data ends: at the end of the
// file, or at its first Ctrl-Z wherever it stands. OpenAppend cuts only a Ctrl-Z among the last
// 128 bytes; a person appended after an earlier one would be stored and never read, while the
// add said it was stored. What the cut drops lies after a Ctrl-Z, where nothing is ever read. A
// last line without line end is ended first, so that its person keeps the field, and a file
// with fewer lines is filled with empty ones first.
//
// A file with more lines (an outside edit) gets the block inserted before its line `line`, so
// that the new persons' fields stand with their surnames; its extra lines follow unchanged.
FileChange PlanLines(const std::string& content, std::size_t line, std::string_view block) {
    const std::string_view bytes(content);
    const std::string_view data = bytes.substr(0, DataLength(bytes));
    const std::size_t lines = CountLines(data);

    FileChange change;
    if (lines > line) {
        const std::size_t at = LineStart(data, line);
        change.at = static_cast<std::int64_t>(at);
        change.bytes.reserve(block.size() + bytes.size() - at);
        change.bytes += block;
        change.bytes += bytes.substr(at);
        return change;
    }
    change.at = static_cast<std::int64_t>(data.size());
    if (!EndsWithLineEnd(data)) {
        change.bytes += kLineEnd;
    }
    for (std::size_t n = lines; n < line; ++n) {
        change.bytes += kLineEnd;
    }
    change.bytes += block;
    return change;
}

bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A CR or an LF would split a field over two lines and put every later person out of step, a
// Ctrl-Z would hide every later person; the other control characters have no place in a field
// either. Refused here, before any file is opened, whoever the caller is.
void RefuseControlCharacters(const std::vector<TPersonFields>& persons) {
    for (const TPersonFields& fields : persons) {
        for (const std::string& field : fields) {
            if (std::any_of(field.begin(), field.end(), IsControlCharacter)) {
                throw EInOutError(kErrorControlCharacter);
            }
        }
    }
}

}  // namespace

PersonWriter::PersonWriter(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

TAddResult PersonWriter::Add(const TPersonFields& fields) {
    return AddMany({fields});
}

TAddResult PersonWriter::AddMany(const std::vector<TPersonFields>& persons) {
    RefuseControlCharacters(persons);
    if (persons.empty()) {
        return TAddResult::Added;
    }
    PersonChange change(m_fileSystem);
    change.Hold(false);
    std::array<std::string, kFileCount> contents;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        RaiseIfFailed(change[i].ReadAll(contents[i]));
    }

    const std::size_t stored = CountLines(contents[kSurname]);
    if (persons.size() > MaxPersons || stored > MaxPersons - persons.size()) {
        return TAddResult::DatabaseFull;
    }
    std::array<FileChange, kFileCount> changes;
    std::vector<TJournalEntry> undo;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        std::string block;
        for (const TPersonFields& fields : persons) {
            block += fields[i];
            block += kLineEnd;
        }
        changes[i] = PlanLines(contents[i], stored, block);
        std::string tail = contents[i].substr(static_cast<std::size_t>(changes[i].at));
        undo.push_back({i, false, changes[i].at, tail});
        change[i].KeepForPutBack(changes[i].at, std::move(tail));
    }
    change.WriteJournal(undo);
    change.Apply(kSurnameFirst, [&changes](HeldFile& file, std::size_t i) {
        return file.ReplaceFrom(changes[i].at, changes[i].bytes);
    });
    change.Commit();
    return TAddResult::Added;
}

// All four files are held before any is emptied: opening a file to empty it would empty it at
// once, before a later file could turn out to be read-only or held by another program.
void PersonWriter::EraseAll() {
    PersonChange change(m_fileSystem);
    change.Hold(true);
    std::vector<TJournalEntry> undo;
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        if (!change[i].IsOpen()) {
            missing.push_back(i);
            undo.push_back({i, true, 0, {}});
            continue;
        }
        std::string content;
        RaiseIfFailed(change[i].ReadAll(content));
        undo.push_back({i, false, 0, content});
        change[i].KeepForPutBack(0, std::move(content));
    }
    change.WriteJournal(undo);
    for (const std::size_t i : missing) {
        change.Create(i);
    }
    change.Apply(kSurnameLast, [](HeldFile& file, std::size_t) { return file.ReplaceFrom(0, {}); });
    change.Commit();
}
