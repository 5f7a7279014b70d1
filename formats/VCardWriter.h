#pragma once
// Writes persons as vCard 3.0 or 4.0: UTF-8, CR LF line ends, lines folded at 75 octets without
// splitting a character, and the characters that mean something in a value escaped. Every card
// has N and FN; an empty phone or mail gets no line. It writes only what it is given, in order.

#include <string>
#include <vector>

#include "formats/ExportedPerson.h"

namespace VCardWriter {

enum class Version { V3, V4 };

std::string Write(const std::vector<ExportedPerson>& persons, Version version);

}  // namespace VCardWriter
