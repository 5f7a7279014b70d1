#pragma once
// The values of one card's properties as text: quoted-printable undone, the bytes read in their
// CHARSET (UTF-8 when none is named), then the text escapes undone, with the rules of each
// property (a phone's tel: URI, the two names of N). A value that cannot be read is noted as the
// person's problem, never thrown. It does not choose among several values.

#include <QString>
#include <array>
#include <optional>

#include "formats/ImportedPerson.h"
#include "formats/VCardProperty.h"

namespace VCard {

class Values {
  public:
    // The problems go to `person`.
    explicit Values(ImportedPerson& person) : m_person(person) {}

    // A phone (TEL, when `phone`) or a mail (EMAIL), or nothing when the value is empty or
    // cannot be read.
    std::optional<QString> Contact(const Property& property, bool phone);

    // The family and the given name of an N property, or nothing when its value cannot be read.
    std::optional<std::array<QString, 2>> Names(const Property& n);

    // The whole value as text, as FN gives it, or nothing when it cannot be read.
    std::optional<QString> Unescaped(const Property& property);

  private:
    std::optional<QString> Text(const Property& property);
    void Note(const Property& property, const QString& what);

    ImportedPerson& m_person;
};

}  // namespace VCard
