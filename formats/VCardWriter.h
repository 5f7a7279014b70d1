#pragma once
// Writes persons as vCard 3.0 or 4.0: UTF-8, CR LF line ends, lines folded at 75 octets without
// splitting a character, and the characters that mean something in a value escaped. Every card
// has N and FN; an empty phone or mail gets no line. It writes only what it is given, in order.

#include <string>
#include <vector>

#include "formats/ChunkedOutput.h"
#include "formats/ExportedPerson.h"

namespace VCardWriter {

enum class Version { V3, V4 };

// Hands the file to `sink` in consecutive parts, as it is written.
void Write(const PersonSource& persons, Version version, FieldEncoding encoding,
           const OutputSink& sink);
void Write(const std::vector<ExportedPerson>& persons, Version version, FieldEncoding encoding,
           const OutputSink& sink);

// The whole file at once.
std::string Write(const std::vector<ExportedPerson>& persons, Version version,
                  FieldEncoding encoding = FieldEncoding::Utf8);

}  // namespace VCardWriter
