#pragma once
// A person as a vCard or CSV reader finds it in a file: four Unicode texts in the person files'
// order, each with the line it came from, before any of the address book's rules are applied.
// Nothing here is checked against the code page, the field width or the stored persons.

#include <QString>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// The four fields, in the order of the person files (surname, given name, phone, mail).
enum PersonField : std::size_t { kNume = 0, kPrenume = 1, kNumar = 2, kMail = 3 };
inline constexpr std::size_t kFieldCount = 4;
// The fields' names as the program's texts show them.
inline constexpr const char* kFieldNames[kFieldCount] = {"Nume", "Prenume", "Numar", "Mail"};

struct ImportedField {
    QString text;
    int line = 0;  // the file's line the text came from; 0 when the file gave none
};

struct ImportedPerson {
    std::array<ImportedField, kFieldCount> fields;
    int line = 0;  // the card's BEGIN line, or the row's first line
    // Phones and mails the file gave beyond the one kept.
    int leftOutPhones = 0;
    int leftOutMails = 0;
    // What could not be read for this person alone (an unknown character set, bytes that are
    // not text in theirs), each with its line; such a person is refused, the file is not.
    struct Problem {
        int line = 0;
        QString text;
    };
    std::vector<Problem> problems;
};

// A file whose structure is broken (a card without END, an unclosed quote, no known column):
// it is refused whole, with the line at fault.
class EFormatError : public std::runtime_error {
  public:
    EFormatError(int line, const std::string& message)
        : std::runtime_error(message), m_line(line) {}
    int Line() const noexcept { return m_line; }

  private:
    int m_line;
};
