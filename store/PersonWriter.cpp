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

void Check(int code) {
    if (code != 0) {
        throw EInOutError(code);
    }
}

// One change of the four person files, all or nothing. The files are held, locked against every
// other opener, from before the first read until the change is final or put back. Before the
// first byte of a person file changes, the journal says how to undo the change; its removal is
// the point where the change becomes final. A failure before that puts back every file already
// touched, the last touched first, through the handles it holds, and raises the failure; when
// a file cannot be put back, the journal stays, so that the next command of the store rolls
// the files back from it.
class PersonChange {
  public:
    explicit PersonChange(FileSystem& fileSystem)
        : m_fileSystem(fileSystem), m_files(PersonHandles(fileSystem)) {}
    ~PersonChange() { CloseJournal(); }

    PersonChange(const PersonChange&) = delete;
    PersonChange& operator=(const PersonChange&) = delete;

    HeldFile& operator[](std::size_t i) { return m_files[i]; }

    // Holds the four files, then rolls back what a crash left behind. A file that is missing
    // is an error unless `missingAllowed`; then it stays closed, for the change to make.
    void Hold(bool missingAllowed) {
        for (HeldFile& file : m_files) {
            const int code = file.OpenExisting();
            if (code != kErrorFileNotFound) {
                Check(code);
            }
        }
        // Even with a file missing the leftover goes: a crashed erase may have been about to
        // make that file. A rollback removes a file its change made, missing again as before.
        RollBackLeftover(m_fileSystem, m_files);
        if (!missingAllowed) {
            for (const HeldFile& file : m_files) {
                if (!file.IsOpen()) {
                    throw EInOutError(kErrorFileNotFound);
                }
            }
        }
    }

    // Writes the journal and puts it on the disk, with its name in the folder. It is made only
    // where none is, and locked before it has a byte: a recovering command takes the person
    // files first, which this command holds, so it never finds the journal unlocked meanwhile.
    // A failure leaves no journal that could undo anything: no person file has changed yet.
    void WriteJournal(const std::vector<TJournalEntry>& entries) {
        m_journalBytes = EncodeJournal(entries);
        if (const int code = MakeJournal()) {
            DropJournal();
            throw EInOutError(code);
        }
    }

    // Makes the missing file, which then counts as touched.
    void Create(std::size_t i) {
        Touch(i);
        CheckChange(m_files[i].Create());
    }

    // Makes `change(file, index)` to each file in `order`, then puts each on the disk in the
    // same order, and the folder too when a file was made. The journal undoes any mix of
    // changed and unchanged files, so no file waits for the disk before the next one changes,
    // and the disk can take several files' changes at once.
    template <typename Change>
    void Apply(const FileOrder& order, Change&& change) {
        for (const std::size_t i : order) {
            Touch(i);
            CheckChange(change(m_files[i], i));
        }
        for (const std::size_t i : order) {
            CheckChange(m_files[i].Sync());
        }
        if (std::any_of(m_files.begin(), m_files.end(),
                        [](const HeldFile& file) { return file.IsCreated(); })) {
            CheckChange(m_fileSystem.SyncFolder(FolderOf(kJournalFile)));
        }
    }

    // The commit point: the journal's removal, on the disk. From there on the change is final,
    // and a file that fails to close changes nothing of it.
    void Commit() {
        CheckChange(m_fileSystem.Remove(kJournalFile));
        if (const int code = m_fileSystem.SyncFolder(FolderOf(kJournalFile))) {
            // The removal might not last: a crash could bring the journal back, and with it a
            // rollback of a change reported done. So the journal is made again and the change
            // put back as after any failure. Where the disk will not even take the journal's
            // bytes, the change stands: every person file holds it and is on the disk, and a
            // torn journal left behind undoes nothing.
            CloseJournal();
            m_journalMade = false;
            if (RemakeJournal()) {
                PutBackAndRaise(code);
            }
        }
        for (HeldFile& file : m_files) {
            file.Settle();
        }
        CloseJournal();
        for (HeldFile& file : m_files) {
            file.Close();  // the change stands whatever a close answers
        }
    }

  private:
    void Touch(std::size_t i) {
        if (std::find(m_touched.begin(), m_touched.end(), i) == m_touched.end()) {
            m_touched.push_back(i);
        }
    }

    void CheckChange(int code) {
        if (code != 0) {
            PutBackAndRaise(code);
        }
    }

    [[noreturn]] void PutBackAndRaise(int code) {
        bool putBack = true;
        for (auto i = m_touched.rbegin(); i != m_touched.rend(); ++i) {
            putBack = m_files[*i].PutBack() == 0 && putBack;
        }
        // With every file as it was, the journal has nothing left to undo; otherwise it stays
        // for the next command. The failure being raised is the one the user sees.
        if (putBack) {
            DropJournal();
        }
        throw EInOutError(code);
    }

    // Makes the journal where none is, locked before it has a byte, writes it, and puts it and
    // its name on the disk. Answers the first failure.
    int MakeJournal() {
        std::int64_t size = 0;
        int handle = -1;
        if (const int code =
                m_fileSystem.Open(kJournalFile, FileSystem::OpenMode::CreateNew, handle, size)) {
            return code;
        }
        m_journal = handle;
        m_journalMade = true;
        if (const int code =
                m_fileSystem.Write(m_journal, m_journalBytes.data(), m_journalBytes.size())) {
            return code;
        }
        m_journalWhole = true;
        if (const int code = m_fileSystem.Sync(m_journal)) {
            return code;
        }
        return m_fileSystem.SyncFolder(FolderOf(kJournalFile));
    }

    // Whether the journal is back whole, its bytes written even if not yet on the disk.
    bool RemakeJournal() {
        m_journalWhole = false;
        MakeJournal();
        if (!m_journalWhole) {
            DropJournal();
        }
        return m_journalWhole;
    }

    void DropJournal() noexcept {
        CloseJournal();
        if (m_journalMade && m_fileSystem.Remove(kJournalFile) == 0) {
            m_fileSystem.SyncFolder(FolderOf(kJournalFile));
        }
    }

    void CloseJournal() noexcept {
        if (m_journal >= 0) {
            m_fileSystem.Close(std::exchange(m_journal, -1));
        }
    }

    FileSystem& m_fileSystem;
    TPersonHandles m_files;
    std::vector<std::size_t> m_touched;
    std::string m_journalBytes;
    int m_journal = -1;
    bool m_journalMade = false;   // this command made the journal under its name
    bool m_journalWhole = false;  // all its bytes were written
};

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
        Check(change[i].ReadAll(contents[i]));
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
        Check(change[i].ReadAll(content));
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
