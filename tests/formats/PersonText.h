#pragma once
// What a reader test compares: a person's four fields as UTF-8 and the counts of phones and
// mails left out, printed whole when a case fails.

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "formats/ImportedPerson.h"

struct PersonText {
    std::array<std::string, kFieldCount> fields;
    int leftOutPhones = 0;
    int leftOutMails = 0;
    int problems = 0;

    friend bool operator==(const PersonText&, const PersonText&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PersonText& p) {
        out << "{";
        for (const std::string& field : p.fields) {
            out << '"' << field << "\" ";
        }
        return out << "phones+" << p.leftOutPhones << " mails+" << p.leftOutMails << " problems "
                   << p.problems << "}";
    }
};

inline std::vector<PersonText> TextOf(const std::vector<ImportedPerson>& persons) {
    std::vector<PersonText> texts;
    for (const ImportedPerson& person : persons) {
        PersonText text;
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            text.fields[f] = person.fields[f].text.toStdString();
        }
        text.leftOutPhones = person.leftOutPhones;
        text.leftOutMails = person.leftOutMails;
        text.problems = static_cast<int>(person.problems.size());
        texts.push_back(text);
    }
    return texts;
}
