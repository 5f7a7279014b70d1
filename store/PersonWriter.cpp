#include "store/PersonWriter.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "store/HeldFile.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonChange.h"
#include "store/PersonRecord.h"
#include "store/RollbackJournal.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

using FileOrder = std::array<std::size_t, kPersonFileCount>;
// Files grow surname first and shrink surname last, so that the surname file is never behind.
constexpr FileOrder kSurnameFirst = {0, 1, 2, 3};
constexpr FileOrder kSurnameLast = {3, 2, 1, 0};

// What a change writes to one person file: from `at` on, the file's bytes become `bytes`.
struct FileChange {
    std::int64_t at = 0;
    std::string bytes;
};

// One line of a line file's data: its text runs from `start` to `textEnd`, its line end (CR,
// CR LF, or nothing for a last line without one) from there to `end`.
struct LineSpan {
    std::size_t start = 0;
    std::size_t textEnd = 0;
    std::size_t end = 0;
};

// The lines of `data`, read as a reader reads them: a line ends at a CR, an LF right after it
// belongs to the line end.
std::vector<LineSpan> SplitLines(std::string_view data) {
    std::vector<LineSpan> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        LineSpan line{at, data.find('\r', at), 0};
        if (line.textEnd == std::string_view::npos) {
            line.textEnd = line.end = data.size();
        } else {
            line.end = line.textEnd + 1;
            if (line.end < data.size() && data[line.end] == '\n') {
                ++line.end;
            }
        }
        lines.push_back(line);
        at = line.end;
    }
    return lines;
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
    const std::vector<LineSpan> spans = SplitLines(data);
    const std::size_t lines = spans.size();

    FileChange change;
    if (lines > line) {
        const std::size_t at = spans[line].start;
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

// Field `field` of each of `persons`, one line each, as a person file stores them.
std::string FieldLines(const std::vector<TPersonFields>& persons, std::size_t field) {
    std::string block;
    for (const TPersonFields& fields : persons) {
        block += fields[field];
        block += kLineEnd;
    }
    return block;
}

// The whole content of each held person file.
std::array<std::string, kPersonFileCount> ReadPersonFiles(PersonChange& change) {
    std::array<std::string, kPersonFileCount> contents;
    for (std::size_t i = 0; i < kPersonFileCount; ++i) {
        RaiseIfFailed(change[i].ReadAll(contents[i]));
    }
    return contents;
}

bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A CR or an LF would split a field over two lines and put every later person out of step, a
// Ctrl-Z would hide every later person; the other control characters have no place in a field
// either. Refused here, before any file is opened, whoever the caller is.
void RefuseControlCharacters(const TPersonFields& fields) {
    for (const std::string& field : fields) {
        if (std::any_of(field.begin(), field.end(), IsControlCharacter)) {
            throw EInOutError(kErrorControlCharacter);
        }
    }
}

void RefuseControlCharacters(const std::vector<TPersonFields>& persons) {
    for (const TPersonFields& fields : persons) {
        RefuseControlCharacters(fields);
    }
}

// What the edits do to each line they name: the new fields, or nullptr for a removal.
using LineEdits = std::map<std::size_t, const TPersonFields*>;

LineEdits EditsByLine(const TPersonEdits& edits) {
    LineEdits byLine;
    const auto add = [&byLine](std::size_t line, const TPersonFields* fields) {
        if (!byLine.emplace(line, fields).second) {
            throw EInOutError(kErrorInvalidParameter);  // one line, two edits
        }
    };
    for (const TPersonReplacement& replacement : edits.replacements) {
        add(replacement.line, &replacement.fields);
    }
    for (const TPersonRemoval& removal : edits.removals) {
        add(removal.line, nullptr);
    }
    return byLine;
}

// One person file as the edits see it: its bytes, its data's lines.
struct FileLines {
    std::string_view bytes;
    std::string_view data;
    std::vector<LineSpan> lines;

    FileLines() = default;
    explicit FileLines(std::string_view content)
        : bytes(content), data(content.substr(0, DataLength(content))), lines(SplitLines(data)) {}

    // The field a load reads from line `line`: its first FieldWidth characters, or nothing past
    // the data's last line.
    std::string_view Field(std::size_t line) const {
        if (line >= lines.size()) {
            return {};
        }
        const LineSpan& span = lines[line];
        return data.substr(span.start, std::min(span.textEnd - span.start, FieldWidth));
    }
};

// Whether every line that a replacement or removal names is stored and holds what it expects.
bool HoldsExpected(const std::array<FileLines, kPersonFileCount>& files, std::size_t stored,
                   const TPersonEdits& edits) {
    const auto holds = [&files, stored](std::size_t line, const TPersonFields& expected) {
        if (line >= std::min(stored, MaxPersons)) {
            return false;  // a load never reads it
        }
        for (std::size_t i = 0; i < kPersonFileCount; ++i) {
            if (files[i].Field(line) != expected[i]) {
                return false;
            }
        }
        return true;
    };
    return std::all_of(
               edits.replacements.begin(), edits.replacements.end(),
               [&holds](const TPersonReplacement& r) { return holds(r.line, r.expected); }) &&
           std::all_of(edits.removals.begin(), edits.removals.end(),
                       [&holds](const TPersonRemoval& r) { return holds(r.line, r.expected); });
}

// The bytes of person file `field` with its lines before `stored` replaced or removed as
// `edits` say; every other byte is kept, the lines after `stored` and whatever follows a Ctrl-Z
// too. A replaced line keeps its line end (a last line without one gets CR LF). Where a
// companion ends before `stored`, its missing lines read as empty: a removal there has nothing
// to take out, and a replacement with a field to store first fills the missing lines before it
// with empty ones, as an add does.
std::string EditLines(const FileLines& file, std::size_t stored, const LineEdits& edits,
                      std::size_t field) {
    std::string out;
    out.reserve(file.bytes.size());
    const std::size_t present = std::min(file.lines.size(), stored);
    for (std::size_t k = 0; k < present; ++k) {
        const LineSpan& line = file.lines[k];
        const auto edit = edits.find(k);
        if (edit == edits.end()) {
            out += file.data.substr(line.start, line.end - line.start);
        } else if (edit->second != nullptr) {
            out += (*edit->second)[field];
            out += line.end > line.textEnd ? file.data.substr(line.textEnd, line.end - line.textEnd)
                                           : kLineEnd;
        }
    }
    std::size_t emptyLines = 0;
    for (std::size_t k = present; k < stored; ++k) {
        const auto edit = edits.find(k);
        if (edit != edits.end() && edit->second == nullptr) {
            continue;
        }
        if (edit == edits.end() || (*edit->second)[field].empty()) {
            ++emptyLines;
            continue;
        }
        if (!EndsWithLineEnd(out)) {
            out += kLineEnd;
        }
        for (; emptyLines > 0; --emptyLines) {
            out += kLineEnd;
        }
        out += (*edit->second)[field];
        out += kLineEnd;
    }
    const std::size_t rest =
        file.lines.size() > stored ? file.lines[stored].start : file.data.size();
    out += file.bytes.substr(rest);
    return out;
}

// How many leading bytes `a` and `b` have in common.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
    const auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(ai - a.begin());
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
    const std::array<std::string, kPersonFileCount> contents = ReadPersonFiles(change);

    const std::size_t stored = CountLines(contents[kSurnameIndex]);
    if (persons.size() > MaxPersons || stored > MaxPersons - persons.size()) {
        return TAddResult::DatabaseFull;
    }
    std::array<FileChange, kPersonFileCount> changes;
    std::vector<TJournalEntry> undo;
    for (std::size_t i = 0; i < kPersonFileCount; ++i) {
        changes[i] = PlanLines(contents[i], stored, FieldLines(persons, i));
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
    for (std::size_t i = 0; i < kPersonFileCount; ++i) {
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

TEditResult PersonWriter::ApplyEdits(const TPersonEdits& edits) {
    for (const TPersonReplacement& replacement : edits.replacements) {
        RefuseControlCharacters(replacement.fields);
    }
    RefuseControlCharacters(edits.additions);
    const LineEdits byLine = EditsByLine(edits);
    if (edits.Empty()) {
        return TEditResult::Applied;
    }
    PersonChange change(m_fileSystem);
    change.Hold(false);
    const std::array<std::string, kPersonFileCount> contents = ReadPersonFiles(change);
    std::array<FileLines, kPersonFileCount> files;
    for (std::size_t i = 0; i < kPersonFileCount; ++i) {
        files[i] = FileLines(contents[i]);
    }

    const std::size_t stored = files[kSurnameIndex].lines.size();
    if (!HoldsExpected(files, stored, edits)) {
        return TEditResult::Changed;
    }
    const std::size_t kept = stored - edits.removals.size();
    if (edits.additions.size() > MaxPersons || kept > MaxPersons - edits.additions.size()) {
        return TEditResult::DatabaseFull;
    }

    // Each file's new bytes; only the part from the first byte that differs is written, and
    // only that part is kept for the undo.
    std::array<FileChange, kPersonFileCount> changes;
    std::vector<TJournalEntry> undo;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < kPersonFileCount; ++i) {
        std::string edited = EditLines(files[i], stored, byLine, i);
        if (!edits.additions.empty()) {
            const FileChange added = PlanLines(edited, kept, FieldLines(edits.additions, i));
            edited.resize(static_cast<std::size_t>(added.at));
            edited += added.bytes;
        }
        if (edited == contents[i]) {
            continue;
        }
        const std::size_t at = CommonPrefix(contents[i], edited);
        changes[i] = {static_cast<std::int64_t>(at), edited.substr(at)};
        std::string tail = contents[i].substr(at);
        undo.push_back({i, false, changes[i].at, tail});
        change[i].KeepForPutBack(changes[i].at, std::move(tail));
        changed.push_back(i);
    }
    if (changed.empty()) {
        return TEditResult::Applied;
    }
    // The surname file never falls behind its companions: first when the persons grow in
    // number, last otherwise.
    if (edits.additions.size() <= edits.removals.size()) {
        std::reverse(changed.begin(), changed.end());
    }
    change.WriteJournal(undo);
    change.Apply(changed, [&changes](HeldFile& file, std::size_t i) {
        return file.ReplaceFrom(changes[i].at, changes[i].bytes);
    });
    change.Commit();
    return TEditResult::Applied;
}
