#include "store/RollbackJournal.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "store/InOutError.h"
#include "store/PersonRecord.h"

namespace {

constexpr std::string_view kFormatLine = "quillo rollback journal 1\n";

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// Reads the journal's text front to back: numbers, single characters, raw bytes.
class JournalReader {
  public:
    explicit JournalReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Literal(std::string_view text) {
        if (m_bytes.substr(m_pos, text.size()) != text) {
            return false;
        }
        m_pos += text.size();
        return true;
    }
    template <typename Number>
    bool Read(Number& value, int base = 10) {
        const char* begin = m_bytes.data() + m_pos;
        const auto [end, error] =
            std::from_chars(begin, m_bytes.data() + m_bytes.size(), value, base);
        if (error != std::errc() || end == begin) {
            return false;
        }
        m_pos += static_cast<std::size_t>(end - begin);
        return true;
    }
    bool Raw(std::size_t length, std::string& out) {
        if (m_bytes.size() - m_pos < length) {
            return false;
        }
        out.assign(m_bytes.substr(m_pos, length));
        m_pos += length;
        return true;
    }
    std::size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// Undoes each entry's change through the held handles: every changed file is cut back, its
// old tail written and put on the disk; then every file the change made is removed, and the
// folder is synced before the caller removes the journal. Without that sync a power loss could
// keep the journal's removal and not a made file's: a file that was not there before the
// change, and a load that shows neither the persons before nor after.
void Undo(FileSystem& fileSystem, TPersonHandles& files,
          const std::vector<TJournalEntry>& entries) {
    bool removed = false;
    for (const TJournalEntry& entry : entries) {
        HeldFile& file = files[entry.file];
        if (entry.made) {
            continue;
        }
        if (!file.IsOpen()) {
            throw EInOutError(kErrorFileNotFound);  // a file the change did not make has gone
        }
        RaiseIfFailed(file.ReplaceFrom(entry.length, entry.tail));
        RaiseIfFailed(file.Sync());
    }
    for (const TJournalEntry& entry : entries) {
        if (entry.made) {
            HeldFile& file = files[entry.file];
            file.Release();
            const int code = fileSystem.Remove(file.Path());
            if (code != kErrorFileNotFound) {
                RaiseIfFailed(code);
            }
            removed = true;
        }
    }
    if (removed) {
        RaiseIfFailed(fileSystem.SyncFolder(FolderOf(kJournalFile)));
    }
}

}  // namespace

std::string EncodeJournal(const std::vector<TJournalEntry>& entries) {
    std::string bytes(kFormatLine);
    for (const TJournalEntry& entry : entries) {
        bytes += "file " + std::to_string(entry.file) + " " + (entry.made ? "1" : "0") + " " +
                 std::to_string(entry.length) + " " + std::to_string(entry.tail.size()) + "\n";
        bytes += entry.tail;
    }
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(Checksum(bytes)));
    bytes += "end " + std::to_string(entries.size()) + " " + checksum + "\n";
    return bytes;
}

std::optional<std::vector<TJournalEntry>> DecodeJournal(std::string_view bytes) {
    JournalReader reader(bytes);
    if (!reader.Literal(kFormatLine)) {
        return std::nullopt;
    }
    std::vector<TJournalEntry> entries;
    while (reader.Literal("file ")) {
        TJournalEntry entry;
        int made = 0;
        std::size_t tailLength = 0;
        if (!reader.Read(entry.file) || entry.file >= kPersonFileCount || !reader.Literal(" ") ||
            !reader.Read(made) || made < 0 || made > 1 || !reader.Literal(" ") ||
            !reader.Read(entry.length) || entry.length < 0 || !reader.Literal(" ") ||
            !reader.Read(tailLength) || !reader.Literal("\n") ||
            !reader.Raw(tailLength, entry.tail)) {
            return std::nullopt;
        }
        entry.made = made == 1;
        entries.push_back(std::move(entry));
    }
    const std::size_t summed = reader.Position();
    std::size_t count = 0;
    std::uint64_t checksum = 0;
    if (!reader.Literal("end ") || !reader.Read(count) || !reader.Literal(" ") ||
        !reader.Read(checksum, 16) || !reader.Literal("\n") || !reader.AtEnd() ||
        count != entries.size() || checksum != Checksum(bytes.substr(0, summed))) {
        return std::nullopt;
    }
    return entries;
}

TPersonHandles PersonHandles(FileSystem& fileSystem) {
    return PerPersonFile<HeldFile>(
        [&fileSystem](const char* path) { return HeldFile(path, fileSystem); });
}

bool RollBackLeftover(FileSystem& fileSystem, TPersonHandles& files) {
    // Held like a person file, so that it is released on every way out.
    HeldFile journal(kJournalFile, fileSystem);
    const int opened = journal.OpenExisting();
    if (opened == kErrorFileNotFound) {
        return false;
    }
    RaiseIfFailed(opened);
    // Another copy may have rolled it back and removed it between our open and our lock.
    bool same = false;
    RaiseIfFailed(journal.IsUnderItsName(same));
    if (!same) {
        return false;
    }
    std::string bytes;
    RaiseIfFailed(journal.ReadAll(bytes));

    // A torn journal was being written when the crash came: no person file had changed yet.
    if (const auto entries = DecodeJournal(bytes)) {
        Undo(fileSystem, files, *entries);
    }
    RaiseIfFailed(fileSystem.Remove(kJournalFile));
    RaiseIfFailed(fileSystem.SyncFolder(FolderOf(kJournalFile)));
    return true;
}

bool JournalLeftBehind(FileSystem& fileSystem) {
    bool exists = false;
    RaiseIfFailed(fileSystem.Exists(kJournalFile, exists));
    return exists;
}

void RecoverPersonFiles(FileSystem& fileSystem) {
    TPersonHandles files = PersonHandles(fileSystem);
    for (HeldFile& file : files) {
        // A missing file is no obstacle: the change may have been the one that made it.
        const int code = file.OpenExisting();
        if (code != kErrorFileNotFound) {
            RaiseIfFailed(code);
        }
    }
    RollBackLeftover(fileSystem, files);
}

bool RecoverAtStart(FileSystem& fileSystem) {
    if (!JournalLeftBehind(fileSystem)) {
        return false;
    }
    RecoverPersonFiles(fileSystem);
    return true;
}
