#include "store/PersonTable.h"

#include <string>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/RollbackJournal.h"

namespace {

constexpr int kRecoveryAttempts = 2;

}  // namespace

PersonTable::PersonTable(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

void PersonTable::LoadDatabase() {
    TLineFile surnames(kSurnameFile, m_fileSystem);
    TLineFile givenNames(kGivenNameFile, m_fileSystem);
    TLineFile phones(kPhoneFile, m_fileSystem);
    TLineFile mails(kMailFile, m_fileSystem);
    // The files are held for reading before the journal is looked for, so that no change can
    // start in between; a journal found then is a crash's leftover, rolled back with the files
    // held for writing, after which they are held for reading again. A missing file does not
    // keep a leftover in place: a crashed erase may have been about to make that file.
    TLineFile* const files[] = {&surnames, &givenNames, &phones, &mails};
    for (int attempt = 0;; ++attempt) {
        bool leftover = false;
        try {
            for (TLineFile* file : files) {
                file->OpenRead();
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
        for (TLineFile* file : files) {
            if (file->IsOpen()) {
                file->Close();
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
    std::size_t n = 0;
    while (n < MaxPersons && !surnames.AtEnd()) {
        TPersonRecord& person = m_slots[n];
        ++n;
        readField(surnames, person.Nume);
        readField(givenNames, person.Prenume);
        readField(phones, person.Numar);
        readField(mails, person.Mail);
    }
    m_count = static_cast<std::uint16_t>(n);

    surnames.Close();
    givenNames.Close();
    phones.Close();
    mails.Close();
}
