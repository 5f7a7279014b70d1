#include "store/PersonTable.h"

#include <array>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/RollbackJournal.h"

namespace {

constexpr int kRecoveryAttempts = 2;

}  // namespace

PersonTable::PersonTable(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

void PersonTable::LoadDatabase() {
    std::array<TLineFile, kPersonFileCount> files = PerPersonFile<TLineFile>(
        [this](const char* path) { return TLineFile(path, m_fileSystem); });
    // The files are held for reading before the journal is looked for, so that no change can
    // start in between; a journal found then is a crash's leftover, rolled back with the files
    // held for writing, after which they are held for reading again. A missing file does not
    // keep a leftover in place: a crashed erase may have been about to make that file.
    for (int attempt = 0;; ++attempt) {
        bool leftover = false;
        try {
            for (TLineFile& file : files) {
                file.OpenRead();
            }
            leftover = JournalLeftBehind(m_fileSystem);
        } catch (const EInOutError& error) {
            if (error.Code() != kErrorFileNotFound || !JournalLeftBehind(m_fileSystem)) {
                throw;
            }
            leftover = true;
        }
        if (!leftover) {
            break;
        }
        for (TLineFile& file : files) {
            if (file.IsOpen()) {
                file.Close();
            }
        }
        if (attempt == kRecoveryAttempts) {
            throw EInOutError(kErrorSharingViolation);  // other copies keep crashing mid-change
        }
        RecoverPersonFiles(m_fileSystem);
    }

    // Each field is read straight into its own storage, so the load allocates and copies
    // nothing per line.
    const auto readField = [](TLineFile& file, TFieldText& field) {
        field.AssignWith(
            [&file](char* out) { return file.ReadTextLine(static_cast<int>(FieldWidth), out); });
    };
    TLineFile& surnames = files[kSurnameIndex];
    std::size_t n = 0;
    while (n < MaxPersons && !surnames.AtEnd()) {
        TPersonRecord& person = m_slots[n];
        ++n;
        // Unrolled, so that each file's read keeps its own inlined fast path: the load of 500
        // persons takes about an eighth longer as a plain loop.
#pragma GCC unroll 4
        for (std::size_t f = 0; f < kPersonFileCount; ++f) {
            readField(files[f], person.*kRecordFields[f]);
        }
    }
    m_count = static_cast<std::uint16_t>(n);

    for (TLineFile& file : files) {
        file.Close();
    }
}

std::vector<TPersonFields> PersonTable::Persons() const {
    std::vector<TPersonFields> persons;
    persons.reserve(m_count);
    for (std::size_t k = 0; k < m_count; ++k) {
        persons.push_back(FieldsOf(m_slots[k]));
    }
    return persons;
}
