#pragma once
// A stored person as the writers take it: the four fields in the person files' order, exactly
// as stored (blanks included), either as the files' code-page bytes or as UTF-8 text. The texts
// are views: the caller keeps them alive while a writer runs, so that an export of many persons
// needs no allocation per field.

#include <array>
#include <string_view>

#include "formats/ImportedPerson.h"

using ExportedPerson = std::array<std::string_view, kFieldCount>;

// How the bytes of an ExportedPerson's fields are to be read.
enum class FieldEncoding {
    Utf8,      // already the UTF-8 the files are written in
    CodePage,  // the person files' own bytes, turned into UTF-8 as they are written
};
