// A libFuzzer target for the person files: four files of any shape (lone CR and LF, Ctrl-Z
// anywhere, unterminated last lines, companions shorter or longer than the surname file, now
// and then a missing mail file) go through an add, a batch add, an erase or a set of edits
// (replacements, removals and additions at once), with or without a file layer that fails at
// one step or from one step on; then a clean load. The files' bytes
// and the persons loaded are compared with a byte model of the rules: a command that reports
// success has made exactly its change, one that fails leaves, after the next load, exactly the
// files it found, and no journal is left behind either way.
//
// Input layout, each part missing from a short input taken as zero:
//   byte 0        the command (bits 0-1: add, batch add, erase, edits), bit 2: no mail file
//   byte 1        the step at which the file layer fails, 0 for none
//   byte 2        bit 0: the file layer keeps failing from that step on
//   byte 3        the number of persons to add, modulo 4
//   per person    four fields, each a length byte (modulo 32) and its bytes
//   per file      a length byte (see LengthFor) and its bytes, in kPersonFiles order
//   for edits     a byte: replacements (modulo 3), then removals (divided by 3, modulo 3);
//                 per edit a byte: its line (bits 0-6, modulo the stored persons + 2) and bit 7,
//                 an expectation that no longer holds; a replacement's four fields follow
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"
#include "store/InOutError.h"
#include "store/PersonEdits.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kFiles = kPersonFileCount;

using Files = std::array<std::optional<std::string>, kFiles>;
using Fields = TPersonFields;

std::string g_folder;
int g_home = -1;  // the folder the fuzzer was started in
int g_work = -1;  // the fuzz folder, which holds database/

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "person files fault: %s\n", what);
    std::abort();
}

// The real file calls, without waiting for the disk: what is checked here is which bytes the
// files hold, not when they reach the disk. It can fail one step, or every step from one on.
class FuzzFileSystem : public PosixFileSystem {
  public:
    int failStep = 0;
    bool failFromThenOn = false;

    int Open(const std::string& path, OpenMode mode, int& handle, std::int64_t& size) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Open(path, mode, handle, size);
    }
    int Read(int handle, char* buffer, std::size_t capacity, std::size_t& got) override {
        got = 0;
        return Step() ? kErrorIoDevice : PosixFileSystem::Read(handle, buffer, capacity, got);
    }
    int Write(int handle, const char* data, std::size_t length) override {
        return Step() ? kErrorDiskFull : PosixFileSystem::Write(handle, data, length);
    }
    int Size(int handle, std::int64_t& size) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Size(handle, size);
    }
    int Seek(int handle, std::int64_t position) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Seek(handle, position);
    }
    int Truncate(int handle, std::int64_t size) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Truncate(handle, size);
    }
    int Sync(int) override { return Step() ? kErrorIoDevice : 0; }
    int Close(int handle) override {
        const bool fails = Step();
        const int code = PosixFileSystem::Close(handle);
        return fails ? kErrorIoDevice : code;
    }
    int SameFile(int handle, const std::string& path, bool& same) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::SameFile(handle, path, same);
    }
    int Exists(const std::string& path, bool& exists) override {
        exists = false;
        return Step() ? kErrorIoDevice : PosixFileSystem::Exists(path, exists);
    }
    int Remove(const std::string& path) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Remove(path);
    }
    int SyncFolder(const std::string&) override { return Step() ? kErrorIoDevice : 0; }
    int Look(const std::string& path, PathKind& kind, unsigned& permissions) override {
        kind = PathKind::None;
        return Step() ? kErrorIoDevice : PosixFileSystem::Look(path, kind, permissions);
    }
    int SetPermissions(int handle, unsigned permissions) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::SetPermissions(handle, permissions);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Rename(from, to);
    }

  private:
    bool Step() {
        ++m_steps;
        return failStep != 0 && (m_steps == failStep || (failFromThenOn && m_steps > failStep));
    }
    int m_steps = 0;
};

// Reads the input front to back; past its end every byte is 0.
class InputReader {
  public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::string Bytes(std::size_t count) {
        count = std::min(count, m_size - m_pos);
        std::string bytes(reinterpret_cast<const char*>(m_data) + m_pos, count);
        m_pos += count;
        return bytes;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Mostly short files; now and then one of many lines, up to beyond MaxPersons.
std::size_t LengthFor(std::uint8_t byte) {
    return byte < 240 ? byte : (byte - 239) * 100;
}

// ---------------------------------------------------------------------------------------------
// The byte model

std::size_t DataEnd(std::string_view content) {
    return std::min(content.find(kCtrlZ), content.size());
}

// The lines a reader finds, each with where it starts; `ends` is where the data ends.
struct Lines {
    std::vector<std::size_t> starts;
    std::vector<std::string> texts;
    std::size_t ends = 0;
};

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
    std::string result = content.substr(0, lines.ends);
    if (!EndsInLineEnd(result)) {
        result += "\r\n";
    }
    for (std::size_t n = lines.starts.size(); n < line; ++n) {
        result += "\r\n";
    }
    return result + block;
}

bool HasControlCharacter(const std::vector<Fields>& persons) {
    for (const Fields& fields : persons) {
        for (const std::string& field : fields) {
            for (const char c : field) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    return true;
                }
            }
        }
    }
    return false;
}

// What the files hold after the command succeeds, and the code it fails with when it must.
struct Expected {
    Files after;
    int code = 0;
    bool full = false;
    bool changed = false;  // edits whose lines no longer hold what they expect
};

// The field a load reads from line `line` of a file: its first FieldWidth characters, nothing
// past the data's last line or in a missing file.
std::string FieldAt(const std::optional<std::string>& content, std::size_t line) {
    if (!content) {
        return {};
    }
    const Lines lines = LinesOf(*content);
    return line < lines.texts.size() ? lines.texts[line].substr(0, FieldWidth) : std::string();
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
            const std::size_t textEnd = lines.starts[k] + lines.texts[k].size();
            piece = {lines.texts[k], content.substr(textEnd, endAt - textEnd), false};
        } else {
            piece.missing = true;
        }
        const auto edit = edits.find(k);
        if (edit != edits.end()) {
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
    return result +
           content.substr(lines.starts.size() > stored ? lines.starts[stored] : lines.ends);
}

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
    if (std::find(before.begin(), before.end(), std::nullopt) != before.end()) {
        expected.code = kErrorFileNotFound;
        return expected;
    }
    const std::size_t stored = LinesOf(*before[0]).starts.size();
    std::map<std::size_t, const Fields*> byLine;
    const auto holds = [&](std::size_t line, const Fields& wanted) {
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
            expected.after[f] = WithLinesAt(*expected.after[f], kept, block);
        }
    }
    return expected;
}

Expected Model(const Files& before, int command, const std::vector<Fields>& persons) {
    Expected expected{before};
    if (command == 2) {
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
        expected.after[f] = WithLinesAt(*before[f], stored, block);
    }
    return expected;
}

// ---------------------------------------------------------------------------------------------
// The real files

std::string PathOf(std::size_t f) {
    return g_folder + "/" + kPersonFiles[f];
}

void WriteFiles(const Files& files) {
    for (std::size_t f = 0; f < kFiles; ++f) {
        const std::string path = PathOf(f);
        ::unlink(path.c_str());
        if (!files[f]) {
            continue;
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, files[f]->data(), files[f]->size()) !=
                          static_cast<ssize_t>(files[f]->size())) {
            Fail("cannot write a person file");
        }
        ::close(fd);
    }
}

std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

Files ReadFiles() {
    Files files;
    for (std::size_t f = 0; f < kFiles; ++f) {
        files[f] = ReadFile(PathOf(f));
    }
    return files;
}

// A load of the files must show the persons the model reads from them.
void CheckLoad(const Files& files, const PersonTable& table) {
    std::array<Lines, kFiles> lines;
    for (std::size_t f = 0; f < kFiles; ++f) {
        lines[f] = LinesOf(*files[f]);
    }
    const std::size_t persons = std::min(lines[0].texts.size(), MaxPersons);
    if (table.PersonCount() != persons) {
        Fail("the load found another number of persons");
    }
    for (std::size_t k = 0; k < persons; ++k) {
        const TPersonFields loaded = FieldsOf(table.Slot(k + 1));
        for (std::size_t f = 0; f < kFiles; ++f) {
            const std::string line = k < lines[f].texts.size() ? lines[f].texts[k] : "";
            if (loaded[f] != std::string_view(line).substr(0, FieldWidth)) {
                Fail("a loaded field differs from its line");
            }
        }
    }
}

void RemoveFolder() {
    for (std::size_t f = 0; f < kFiles; ++f) {
        ::unlink(PathOf(f).c_str());
    }
    ::unlink((g_folder + "/" + kJournalFile).c_str());
    ::rmdir((g_folder + "/database").c_str());
    ::rmdir(g_folder.c_str());
}

// The edits the input names, on lines of the persons `before` holds (and just past them). Each
// expects what a load reads there unless its stale bit is set; no line is named twice.
TPersonEdits EditsFrom(InputReader& input, const Files& before, const std::vector<Fields>& added) {
    TPersonEdits edits;
    edits.additions = added;
    const std::size_t stored = before[0] ? LinesOf(*before[0]).starts.size() : 0;
    const std::uint8_t counts = input.Byte();
    std::vector<std::size_t> named;
    const auto next = [&](Fields& expected) {
        const std::uint8_t byte = input.Byte();
        const std::size_t line = (byte & 0x7F) % (stored + 2);
        for (std::size_t f = 0; f < kFiles; ++f) {
            expected[f] = FieldAt(before[f], line);
        }
        if ((byte & 0x80) != 0) {
            expected[0] += "~";
        }
        const bool fresh = std::find(named.begin(), named.end(), line) == named.end();
        named.push_back(line);
        return fresh ? std::optional<std::size_t>(line) : std::nullopt;
    };
    for (int n = 0; n < counts % 3; ++n) {
        TPersonReplacement replacement;
        const std::optional<std::size_t> line = next(replacement.expected);
        for (std::string& field : replacement.fields) {
            field = input.Bytes(input.Byte() % 32);
        }
        if (line) {
            replacement.line = *line;
            edits.replacements.push_back(replacement);
        }
    }
    for (int n = 0; n < counts / 3 % 3; ++n) {
        TPersonRemoval removal;
        if (const std::optional<std::size_t> line = next(removal.expected)) {
            removal.line = *line;
            edits.removals.push_back(removal);
        }
    }
    return edits;
}

void RunOne(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    const std::uint8_t commandByte = input.Byte();
    const int command = commandByte & 3;
    const bool mailMissing = (commandByte & 4) != 0;
    FuzzFileSystem faulty;
    faulty.failStep = input.Byte();
    faulty.failFromThenOn = (input.Byte() & 1) != 0;
    std::vector<Fields> persons(command == 0 ? 1 : command == 2 ? 0 : input.Byte() % 4);
    for (Fields& fields : persons) {
        for (std::string& field : fields) {
            field = input.Bytes(input.Byte() % 32);
        }
    }
    Files before;
    for (std::size_t f = 0; f < kFiles; ++f) {
        before[f] = input.Bytes(LengthFor(input.Byte()));
    }
    if (mailMissing) {
        before[3] = std::nullopt;
    }
    TPersonEdits edits;
    if (command == 3) {
        edits = EditsFrom(input, before, persons);
    }
    WriteFiles(before);
    const Expected expected =
        command == 3 ? ModelEdits(before, edits) : Model(before, command, persons);

    int code = 0;
    TAddResult result = TAddResult::Added;
    TEditResult editResult = TEditResult::Applied;
    try {
        PersonWriter writer(faulty);
        if (command == 3) {
            editResult = writer.ApplyEdits(edits);
        } else if (command == 2) {
            writer.EraseAll();
        } else if (command == 1) {
            result = writer.AddMany(persons);
        } else {
            result = writer.Add(persons[0]);
        }
    } catch (const EInOutError& error) {
        code = error.Code();
    }

    const Files now = ReadFiles();
    if (faulty.failStep == 0) {
        if (code != expected.code) {
            Fail("the command answered another code than the rules");
        }
        if ((result == TAddResult::DatabaseFull || editResult == TEditResult::DatabaseFull) !=
            expected.full) {
            Fail("the command answered full where the rules do not, or the other way");
        }
        if ((editResult == TEditResult::Changed) != expected.changed) {
            Fail("the edits answered changed where the rules do not, or the other way");
        }
    }
    if (code == 0) {
        if (now != expected.after) {
            Fail("a command that succeeded left other bytes than its change");
        }
        if (ReadFile(kJournalFile)) {
            Fail("a command that succeeded left its journal");
        }
    } else if (code == expected.code && expected.code != 0) {
        if (now != before) {
            Fail("a refused command changed the files");
        }
    }

    // The next load finishes what a failed command left: the files as they were before.
    PersonTable table;
    bool loaded = true;
    try {
        table.LoadDatabase();
    } catch (const EInOutError&) {
        loaded = false;
    }
    if (ReadFile(kJournalFile)) {
        Fail("a journal is left after a load");
    }
    const Files settled = ReadFiles();
    if (settled != (code == 0 ? expected.after : before)) {
        Fail("after a failed command and a load the files are not as they were");
    }
    const bool allThere = std::find(settled.begin(), settled.end(), std::nullopt) == settled.end();
    if (loaded != allThere) {
        Fail("a load failed with every file there, or succeeded with one missing");
    }
    if (loaded) {
        CheckLoad(settled, table);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A folder in memory where there is one: the target makes and reads many small files.
    const char* tmp = std::getenv("TMPDIR");
    struct stat info {};
    const std::string base = tmp != nullptr && *tmp != '\0'   ? tmp
                             : ::stat("/dev/shm", &info) == 0 ? "/dev/shm"
                                                              : "/tmp";
    std::string pattern = base + "/quillo-fuzz-persons-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("making the fuzz folder");
        std::abort();
    }
    g_folder = pattern;
    ::mkdir((g_folder + "/database").c_str(), 0755);
    g_home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    g_work = ::open(g_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_home < 0 || g_work < 0) {
        std::perror("opening the fuzz folder");
        std::abort();
    }
    std::atexit(RemoveFolder);
    return 0;
}

// The store works in the current folder; the fuzzer's own files (logs, corpus) stay where the
// fuzzer was started, so each run goes into the fuzz folder and comes back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (::fchdir(g_work) != 0) {
        Fail("cannot enter the fuzz folder");
    }
    RunOne(data, size);
    if (::fchdir(g_home) != 0) {
        Fail("cannot leave the fuzz folder");
    }
    return 0;
}
