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

    // Each field is read into a buffer of its own size, so the load allocates nothing per line.
    const auto readField = [](TLineFile& file, TFieldText& field) {
        char text[FieldWidth];
        const std::size_t length = file.ReadTextLine(static_cast<int>(FieldWidth), text);
        field.Assign(std::string_view(text, length));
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
