#pragma once
// A stored person as the writers take it: the four fields as UTF-8 text, in the person files'
// order, exactly as stored (blanks included). The texts are views: the caller keeps them alive
// while a writer runs, so that an export of many persons needs no allocation per field.

#include <array>
#include <string_view>

#include "formats/ImportedPerson.h"

using ExportedPerson = std::array<std::string_view, kFieldCount>;
