#pragma once
// A stored person as the writers take it: the four fields as Unicode text, in the person files'
// order, exactly as stored (blanks included).

#include <QString>
#include <array>

#include "ImportedPerson.h"

using ExportedPerson = std::array<QString, kFieldCount>;
