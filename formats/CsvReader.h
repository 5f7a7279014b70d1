#pragma once
// Reads the persons of a CSV file as mail and contact programs export them: RFC 4180 quoting,
// a comma or semicolon separator (whichever the header line holds more of), UTF-8 with or
// without a byte-order mark, else Windows-1250. The header line decides, once for the whole
// file, which column gives which field. A broken file (an unclosed quote, a header naming no
// field) is refused whole with its line (EFormatError).
//
// Like the vCard reader it applies none of the address book's rules.

#include <QByteArrayView>
#include <vector>

#include "formats/ImportedPerson.h"

namespace CsvReader {

struct Result {
    std::vector<ImportedPerson> persons;
    bool fromCodePage = false;  // the bytes were not UTF-8 and were read as Windows-1250
};

Result Read(QByteArrayView bytes);

}  // namespace CsvReader
