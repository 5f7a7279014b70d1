#pragma once
// Reads the persons of a vCard file (versions 2.1, 3.0 and 4.0, told apart by nothing more than
// the rules below, which cover all three): unfolds its lines, follows its cards and takes from
// each the surname and given name (N, else FN), one phone (TEL) and one mail (EMAIL). Only those
// properties are decoded (quoted-printable, CHARSET=, escapes); every other one, photos
// included, is passed over unread. A file whose structure is broken is refused whole with its
// line (EFormatError); it never returns part of one.
//
// It does not apply the address book's rules: the code page, the field width, duplicates and
// empty names are the importer's business.

#include <QByteArrayView>
#include <vector>

#include "formats/ImportedPerson.h"

namespace VCardReader {

std::vector<ImportedPerson> Read(QByteArrayView bytes);

}  // namespace VCardReader
