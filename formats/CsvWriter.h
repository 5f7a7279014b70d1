#pragma once
// Writes persons as the CSV that common mail and contact programs import: UTF-8 with a
// byte-order mark, commas, CR LF, RFC 4180 quoting, and the header
// "First Name,Last Name,Mobile Phone,E-mail Address".

#include <string>
#include <vector>

#include "formats/ExportedPerson.h"

namespace CsvWriter {

std::string Write(const std::vector<ExportedPerson>& persons);

}  // namespace CsvWriter
