// A libFuzzer target for the person files: four files of any shape (lone CR and LF, Ctrl-Z
// anywhere, unterminated last lines, companions shorter or longer than the surname file, now
// and then a missing mail file) go through an add, a batch add, an erase or a set of edits
// (replacements, removals and additions at once), with or without a file layer that fails at
// one step or from one step on; then a clean load. The files' bytes and the persons loaded are
// compared with a byte model of the rules (PersonFilesModel.h): a command that reports success
// has made exactly its change, one that fails leaves, after the next load, exactly the files it
// found, and no journal is left behind either way.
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
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzFileSystem.h"
#include "fuzz/PersonFilesModel.h"
#include "store/InOutError.h"
#include "store/PersonEdits.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"

namespace {

std::string g_folder;
int g_home = -1;  // the folder the fuzzer was started in
int g_work = -1;  // the fuzz folder, which holds database/

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "person files fault: %s\n", what);
    std::abort();
}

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
