#include "PersonTable.h"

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

    constexpr int width = static_cast<int>(FieldWidth);
    std::size_t n = 0;
    while (n < MaxPersons && !surnames.AtEnd()) {
        TPersonRecord& person = m_slots[n];
        ++n;
        person.Nume = surnames.ReadTextLine(width);
        person.Prenume = givenNames.ReadTextLine(width);
        person.Numar = phones.ReadTextLine(width);
        person.Mail = mails.ReadTextLine(width);
    }
    m_count = static_cast<std::uint16_t>(n);

    surnames.Close();
    givenNames.Close();
    phones.Close();
    mails.Close();
}
