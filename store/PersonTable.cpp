#include "store/PersonTable.h"

#include <string>

#include "store/LineFile.h"

PersonTable::PersonTable(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

void PersonTable::LoadDatabase() {
    TLineFile surnames(kSurnameFile, m_fileSystem);
    TLineFile givenNames(kGivenNameFile, m_fileSystem);
    TLineFile phones(kPhoneFile, m_fileSystem);
    TLineFile mails(kMailFile, m_fileSystem);
    surnames.OpenRead();
    givenNames.OpenRead();
    phones.OpenRead();
    mails.OpenRead();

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
