// The byte model of the person files' rules: each file read as the line reader reads it, and the
// command's change made on those lines.
#include "fuzz/PersonFilesModel.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"
#include "store/InOutError.h"
#include "store/PersonEdits.h"
#include "store/PersonRecord.h"

namespace {

// Predicts the exact bytes of the person files after a command, so that a real run can be compared
// with them. LinesOf splits a file into lines up to its first Ctrl-Z, and the other functions
// build on that split. ModelEdits and Model first test the cases that leave the files alone, then
// rebuild each file through WithLinesEdited and WithLinesAt. The first file's line count stands
// for the number of stored persons, and the other files are fitted to it even when they are
// shorter or longer.
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = 0x1A;

// Without a Ctrl-Z, find gives npos, the largest value, so the minimum is the whole size. "ab",
// Ctrl-Z, "cd" gives 2.
std::size_t DataEnd(std::string_view content) {
    return std::min(content.find(kCtrlZ), content.size());
}

// Empty data counts as ended, so no blank line is put before a first line. A lone LF does not
// count: "a\n" is still an open line, "a\r" is a closed one.
bool EndsInLineEnd(std::string_view data) {
    return data.empty() || data.back() == kCR ||
           (data.size() >= 2 && data.back() == kLF && data[data.size() - 2] == kCR);
}

// The file after the block of new lines goes on line `line`.
std::string WithLinesAt(const std::string& content, std::size_t line, const std::string& block) {
    const Lines lines = LinesOf(content);
    if (lines.starts.size() > line) {
        const std::size_t at = lines.starts[line];
        return content.substr(0, at) + block + content.substr(at);
    }
    // Appending drops the Ctrl-Z and whatever follows it; otherwise the new lines would lie past
    // the data's end and never be read.
    std::string result = content.substr(0, lines.ends);
    if (!EndsInLineEnd(result)) {
        result += "\r\n";
    }
    // A file shorter than the target is padded: with 2 lines and `line` 4, two empty lines are
    // added and the block starts at index 4.
    for (std::size_t n = lines.starts.size(); n < line; ++n) {
        result += "\r\n";
    }
    return result + block;
}

bool HasControlCharacter(const std::vector<Fields>& persons) {
    for (const Fields& fields : persons) {
        for (const std::string& field : fields) {
            for (const char c : field) {
                // Where char is signed, bytes from 0x80 up are negative and would pass for control
                // characters without the cast.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The file after its lines before `stored` are replaced or removed: each line as a piece of
// text and line end, the lines a short file lacks as empty pieces that cost no bytes until a
// field is stored on one of them (then every missing line before it becomes an empty line).
std::string WithLinesEdited(const std::string& content, std::size_t stored,
                            const std::map<std::size_t, const Fields*>& edits, std::size_t f) {
    struct Piece {
        std::string text;
        std::string end;
        bool missing = false;
    };
    const Lines lines = LinesOf(content);
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k < stored; ++k) {
        Piece piece;
        if (k < lines.starts.size()) {
            const std::size_t endAt =
                k + 1 < lines.starts.size() ? lines.starts[k + 1] : lines.ends;
            // The text excludes its line end, so what remains up to the next start is CR, CR LF,
            // or nothing for an unclosed last line.
            const std::size_t textEnd = lines.starts[k] + lines.texts[k].size();
            piece = {lines.texts[k], content.substr(textEnd, endAt - textEnd), false};
        } else {
            piece.missing = true;
        }
        const auto edit = edits.find(k);
        if (edit != edits.end()) {
            // A null edit marks a removal: the line goes together with its line end.
            if (edit->second == nullptr) {
                continue;
            }
            piece.text = (*edit->second)[f];
            if (piece.end.empty()) {
                piece.end = "\r\n";
            }
        }
        pieces.push_back(piece);
    }
    std::string result;
    std::size_t emptyLines = 0;
    for (const Piece& piece : pieces) {
        // Missing lines are only counted here; those that no later stored field follows are never
        // written.
        if (piece.missing && piece.text.empty()) {
            ++emptyLines;
            continue;
        }
        if (piece.missing) {
            if (!EndsInLineEnd(result)) {
                result += "\r\n";
            }
            for (; emptyLines > 0; --emptyLines) {
                result += "\r\n";
            }
        }
        result += piece.text + piece.end;
    }
    // Lines beyond the stored count are kept as they are, and so are a Ctrl-Z and the bytes after
    // it.
    return result +
           content.substr(lines.starts.size() > stored ? lines.starts[stored] : lines.ends);
}

}  // namespace

// A line ends at CR, with an LF directly after it taken along; any other LF stays in the text.
// "A\r\nB\nC\r" gives two lines, "A" and "B\nC", since a closing line end opens no further line.
Lines LinesOf(std::string_view content) {
    Lines lines;
    lines.ends = DataEnd(content);
    std::size_t pos = 0;
    while (pos < lines.ends) {
        lines.starts.push_back(pos);
        const std::size_t start = pos;
        while (pos < lines.ends && content[pos] != kCR) {
            ++pos;
        }
        lines.texts.emplace_back(content.substr(start, pos - start));
        if (pos < lines.ends) {
            ++pos;
            if (pos < lines.ends && content[pos] == kLF) {
                ++pos;
            }
        }
    }
    return lines;
}

std::string FieldAt(const std::optional<std::string>& content, std::size_t line) {
    if (!content) {
        return {};
    }
    const Lines lines = LinesOf(*content);
    return line < lines.texts.size() ? lines.texts[line].substr(0, FieldWidth) : std::string();
}

// The result starts as a copy of `before`, so every early return predicts untouched files. The
// order of the checks decides which outcome wins when several apply: a control character is
// reported even if a file is missing.
Expected ModelEdits(const Files& before, const TPersonEdits& edits) {
    Expected expected{before};
    std::vector<Fields> fields = edits.additions;
    for (const TPersonReplacement& replacement : edits.replacements) {
        fields.push_back(replacement.fields);
    }
    if (HasControlCharacter(fields)) {
        expected.code = kErrorControlCharacter;
        return expected;
    }
    if (edits.Empty()) {
        return expected;
    }
    // The dereferences below rely on this check having ruled out missing files.
    if (std::find(before.begin(), before.end(), std::nullopt) != before.end()) {
        expected.code = kErrorFileNotFound;
        return expected;
    }
    const std::size_t stored = LinesOf(*before[0]).starts.size();
    std::map<std::size_t, const Fields*> byLine;
    const auto holds = [&](std::size_t line, const Fields& wanted) {
        // A line past the stored persons or past MaxPersons never holds, so an edit on it counts
        // as changed. Only the first FieldWidth characters are compared.
        bool same = line < std::min(stored, MaxPersons);
        for (std::size_t f = 0; f < kFiles; ++f) {
            same = same && FieldAt(before[f], line) == wanted[f];
        }
        return same;
    };
    for (const TPersonReplacement& replacement : edits.replacements) {
        expected.changed = expected.changed || !holds(replacement.line, replacement.expected);
        byLine[replacement.line] = &replacement.fields;
    }
    for (const TPersonRemoval& removal : edits.removals) {
        expected.changed = expected.changed || !holds(removal.line, removal.expected);
        // Runs after the replacements, so a removal wins over a replacement of the same line.
        byLine[removal.line] = nullptr;
    }
    if (expected.changed) {
        return expected;
    }
    const std::size_t kept = stored - edits.removals.size();
    if (kept + edits.additions.size() > MaxPersons) {
        expected.full = true;
        return expected;
    }
    for (std::size_t f = 0; f < kFiles; ++f) {
        std::string block;
        for (const Fields& added : edits.additions) {
            block += added[f] + "\r\n";
        }
        expected.after[f] = WithLinesEdited(*before[f], stored, byLine, f);
        if (!edits.additions.empty()) {
            // `kept` is an index into the file after its removals, so the edits must be made
            // first.
            expected.after[f] = WithLinesAt(*expected.after[f], kept, block);
        }
    }
    return expected;
}

Expected Model(const Files& before, int command, const std::vector<Fields>& persons) {
    Expected expected{before};
    if (command == 2) {
        // Erasing leaves every file present and empty, even one that was missing, and ignores
        // `persons`.
        for (auto& file : expected.after) {
            file = std::string();
        }
        return expected;
    }
    if (HasControlCharacter(persons)) {
        expected.code = kErrorControlCharacter;
        return expected;
    }
    if (persons.empty()) {
        return expected;
    }
    if (std::find(before.begin(), before.end(), std::nullopt) != before.end()) {
        expected.code = kErrorFileNotFound;
        return expected;
    }
    const std::size_t stored = LinesOf(*before[0]).starts.size();
    if (stored + persons.size() > MaxPersons) {
        expected.full = true;
        return expected;
    }
    for (std::size_t f = 0; f < kFiles; ++f) {
        std::string block;
        for (const Fields& fields : persons) {
            block += fields[f] + "\r\n";
        }
        // The same line index in all the files keeps a person's fields together; shorter files are
        // padded up to it.
        expected.after[f] = WithLinesAt(*before[f], stored, block);
    }
    return expected;
}
