#pragma once
// Writes persons as the CSV that common mail and contact programs import: UTF-8 with a
// byte-order mark, commas, CR LF, RFC 4180 quoting, and the header
// "First Name,Last Name,Mobile Phone,E-mail Address".

#include <string>
#include <vector>

#include "formats/ChunkedOutput.h"
#include "formats/ExportedPerson.h"

namespace CsvWriter {

// Hands the file to `sink` in consecutive parts, as it is written.
void Write(const PersonSource& persons, FieldEncoding encoding, const OutputSink& sink);
void Write(const std::vector<ExportedPerson>& persons, FieldEncoding encoding,
           const OutputSink& sink);

// The whole file at once.
std::string Write(const std::vector<ExportedPerson>& persons,
                  FieldEncoding encoding = FieldEncoding::Utf8);

}  // namespace CsvWriter
