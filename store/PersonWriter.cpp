#include "store/PersonWriter.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "store/HeldFile.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonTable.h"

namespace {

constexpr std::size_t kFileCount = std::size(kPersonFiles);
static_assert(kFileCount == 4, "an add takes one field for each person file");
constexpr std::size_t kSurname = 0;
constexpr std::string_view kLineEnd = "\r\n";

using FileOrder = std::array<std::size_t, kFileCount>;
// Files grow surname first and shrink surname last, so that the surname file is never behind.
constexpr FileOrder kSurnameFirst = {0, 1, 2, 3};
constexpr FileOrder kSurnameLast = {3, 2, 1, 0};

template <std::size_t... I>
std::array<HeldFile, kFileCount> HoldEach(FileSystem& fileSystem, std::index_sequence<I...>) {
    return {HeldFile(kPersonFiles[I], fileSystem)...};
}

// The four person files held by one command, in kPersonFiles order. Any failure while they
// change puts back every file already touched, the last touched first, and raises the failure.
class PersonFileSet {
  public:
    explicit PersonFileSet(FileSystem& fileSystem)
        : m_fileSystem(fileSystem),
          m_files(HoldEach(fileSystem, std::make_index_sequence<kFileCount>())) {}

    HeldFile& operator[](std::size_t i) { return m_files[i]; }

    // Raises `code` unless it is 0, after putting back what was changed.
    void Check(int code) {
        if (code != 0) {
            PutBackAndRaise(code);
        }
    }

    // Makes the missing file, which then counts as touched.
    void Create(std::size_t i) {
        Touch(i);
        Check(m_files[i].Create());
    }

    // Makes `change(file, index)` to each file in `order`, each on the disk before the next one
    // is changed; then closes all four and puts the folder of any file made on the disk too.
    template <typename Change>
    void Commit(const FileOrder& order, Change&& change) {
        for (const std::size_t i : order) {
            Touch(i);
            Check(change(m_files[i], i));
            Check(m_files[i].Sync());
        }
        for (HeldFile& file : m_files) {
            Check(file.Close());
        }
        for (HeldFile& file : m_files) {
            if (file.IsCreated()) {
                Check(m_fileSystem.SyncFolder(FolderOf(file.Path())));
                break;  // the four files share one folder
            }
        }
        for (HeldFile& file : m_files) {
            file.Settle();
        }
    }

  private:
    void Touch(std::size_t i) {
        if (std::find(m_touched.begin(), m_touched.end(), i) == m_touched.end()) {
            m_touched.push_back(i);
        }
    }

    [[noreturn]] void PutBackAndRaise(int code) {
        for (auto i = m_touched.rbegin(); i != m_touched.rend(); ++i) {
            m_files[*i].PutBack();  // the failure being raised is the one the user sees
        }
        throw EInOutError(code);
    }

    FileSystem& m_fileSystem;
    std::array<HeldFile, kFileCount> m_files;
    std::vector<std::size_t> m_touched;
};

// What an add writes to one person file whose content is `content`: where it starts writing,
// and the bytes from there on.
struct Append {
    std::int64_t at = 0;
    std::string bytes;
};

// Starts where the data ends: at the end of the file, or at its first Ctrl-Z wherever it stands.
// OpenAppend cuts only a Ctrl-Z among the last 128 bytes; a person appended after an earlier
// one would be stored and never read, while the add said it was stored. What the cut drops lies
// after a Ctrl-Z, where nothing is ever read. A last line without line end is ended first, so
// that its person keeps the field; a file with fewer than `linesWanted` lines is filled with
// empty ones, so that the field lands on line linesWanted+1.
Append PlanAppend(const std::string& content, std::size_t linesWanted, std::string_view field) {
    const std::string_view bytes(content);
    const std::size_t at = DataLength(bytes);

    Append append;
    append.at = static_cast<std::int64_t>(at);
    if (!EndsWithLineEnd(bytes.substr(0, at))) {
        append.bytes += kLineEnd;
    }
    for (std::size_t lines = CountLines(bytes); lines < linesWanted; ++lines) {
        append.bytes += kLineEnd;
    }
    append.bytes += field;
    append.bytes += kLineEnd;
    return append;
}

}  // namespace

PersonWriter::PersonWriter(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

TAddResult PersonWriter::Add(const std::array<std::string, 4>& fields) {
    PersonFileSet files(m_fileSystem);
    for (std::size_t i = 0; i < kFileCount; ++i) {
        files.Check(files[i].OpenExisting());
    }
    std::array<std::string, kFileCount> contents;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        files.Check(files[i].ReadAll(contents[i]));
    }

    const std::size_t persons = CountLines(contents[kSurname]);
    if (persons >= MaxPersons) {
        return TAddResult::DatabaseFull;
    }
    std::array<Append, kFileCount> appends;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        appends[i] = PlanAppend(contents[i], i == kSurname ? 0 : persons, fields[i]);
        files[i].KeepForPutBack(appends[i].at,
                                contents[i].substr(static_cast<std::size_t>(appends[i].at)));
    }
    files.Commit(kSurnameFirst, [&appends](HeldFile& file, std::size_t i) {
        return file.ReplaceFrom(appends[i].at, appends[i].bytes);
    });
    return TAddResult::Added;
}

// All four files are held before any is emptied: opening a file to empty it would empty it at
// once, before a later file could turn out to be read-only or held by another program.
void PersonWriter::EraseAll() {
    PersonFileSet files(m_fileSystem);
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        const int code = files[i].OpenExisting();
        if (code == kErrorFileNotFound) {
            missing.push_back(i);
        } else {
            files.Check(code);
        }
    }
    for (std::size_t i = 0; i < kFileCount; ++i) {
        if (std::find(missing.begin(), missing.end(), i) == missing.end()) {
            std::string content;
            files.Check(files[i].ReadAll(content));
            files[i].KeepForPutBack(0, std::move(content));
        }
    }
    for (const std::size_t i : missing) {
        files.Create(i);
    }
    files.Commit(kSurnameLast, [](HeldFile& file, std::size_t) { return file.ReplaceFrom(0, {}); });
}
