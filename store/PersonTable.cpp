#include "PersonTable.h"

#include <string>

#include "LineFile.h"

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

    // One text serves every field read, so that the load does not allocate for each line.
    std::string text;
    const auto readField = [&text](TLineFile& file, TFieldText& field) {
        file.ReadTextLine(static_cast<int>(FieldWidth), text);
        field = text;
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
