#pragma once
// One content line of a vCard as a property: [group.]NAME[;param...]:value. Only the properties
// that give a person or shape the file are told apart by name, and only they keep their
// parameters and value; of any other one the encoding alone is looked at, so that the lines of
// its base64 value can be passed over. Nothing here decodes a value.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

#include "formats/VCardLines.h"

namespace VCard {

// The properties that give a person or shape the file; every other one is Other.
enum class Name { Other, N, FN, TEL, EMAIL, BEGIN, END, AGENT };

enum class Encoding { Text, QuotedPrintable, Binary };

struct Property {
    Name name = Name::Other;
    // Views into the file's bytes, or into `unfolded` for a line put together from several.
    QByteArray unfolded;
    QByteArrayView params;
    QByteArrayView value;
    Encoding encoding = Encoding::Text;
    int line = 0;

    bool IsBinary() const { return encoding == Encoding::Binary; }
    bool IsQuotedPrintable() const { return encoding == Encoding::QuotedPrintable; }

    // The CHARSET parameter's value, empty when there is none. Most values that are read
    // have no parameters at all, and those need not be looked through.
    QByteArray Charset() const { return params.isEmpty() ? QByteArray() : CharsetParam(); }

    // Whether a TYPE value (2.1's bare ones, TEL;CELL;PREF, included) is `type`, or `other`
    // when one is given, in one pass over the parameters.
    bool HasAnyType(QByteArrayView type, QByteArrayView other = {}) const;

    // How strongly the card prefers this phone or mail: 1 is the first choice, 0 none at all.
    // PREF=n (4.0) gives n; TYPE=pref and 2.1's bare PREF give 1.
    int PreferenceRank() const;

  private:
    QByteArray CharsetParam() const;
};

// The property a line holds, or nothing for a line without a colon that ends its head.
std::optional<Property> ParseProperty(const Line& line);

// The property's name as written in a file, in capitals; empty for Other.
QByteArrayView TextOf(Name name);

}  // namespace VCard
