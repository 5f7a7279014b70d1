#include "formats/CsvWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formats/ChunkedOutput.h"
#include "formats/FieldBytes.h"

namespace {

constexpr std::string_view kHeader =
    "\xEF\xBB\xBF"
    "First Name,Last Name,Mobile Phone,E-mail Address\r\n";

// The cells of a row, in the order the header names them.
constexpr std::array<std::size_t, kFieldCount> kCellFields = {kPrenume, kNume, kNumar, kMail};

constexpr std::array<bool, 256> kNeedsQuotes = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'"', ',', ';', '\r', '\n'}) {
        table[c] = true;
    }
    return table;
}();

bool NeedsQuotes(char c) {
    return kNeedsQuotes[static_cast<unsigned char>(c)];
}

char* Copy(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Each byte of the cell as UTF-8, its quotes doubled when `quoted`.
char* CopyConverted(char* at, std::string_view cell, const FieldBytes& bytes, bool quoted) {
    for (const char c : cell) {
        if (quoted && c == '"') {
            *at++ = '"';
        }
        const ByteForm& form = bytes[static_cast<unsigned char>(c)];
        at = Copy(at, {form.utf8, form.length});
    }
    return at;
}

// A cell is quoted when it holds a quote, a separator (either of the two a reader may take) or
// a line break; its quotes are doubled.
char* WriteCell(char* at, std::string_view cell, const FieldBytes& bytes) {
    if (FieldBytes::CopyIfPlain(cell, at)) {
        return at + cell.size();
    }
    if (std::none_of(cell.begin(), cell.end(), NeedsQuotes)) {
        return CopyConverted(at, cell, bytes, false);
    }
    *at++ = '"';
    at = CopyConverted(at, cell, bytes, true);
    *at++ = '"';
    return at;
}

// The most octets the person's row can take: every byte as its longest form, each cell quoted,
// the commas and the line end.
std::size_t LongestRow(const ExportedPerson& person, const FieldBytes& bytes) {
    std::size_t octets = kFieldCount * 2 + (kFieldCount - 1) + 2;
    for (const std::string_view field : person) {
        octets += field.size() * bytes.MaxExpansion();
    }
    return octets;
}

char* WriteRow(char* at, const ExportedPerson& person, const FieldBytes& bytes) {
    for (std::size_t cell = 0; cell < kFieldCount; ++cell) {
        if (cell > 0) {
            *at++ = ',';
        }
        at = WriteCell(at, person[kCellFields[cell]], bytes);
    }
    return Copy(at, "\r\n");
}

}  // namespace

namespace CsvWriter {

void Write(const PersonSource& persons, FieldEncoding encoding, const OutputSink& sink) {
    const FieldBytes& bytes = FieldBytes::For(encoding);
    ChunkedOutput out(sink);
    out.Took(Copy(out.Room(kHeader.size()), kHeader));
    for (std::size_t i = 0; i < persons.count; ++i) {
        const ExportedPerson person = persons.at(persons.context, i);
        out.Took(WriteRow(out.Room(LongestRow(person, bytes)), person, bytes));
    }
    out.Finish();
}

void Write(const std::vector<ExportedPerson>& persons, FieldEncoding encoding,
           const OutputSink& sink) {
    Write(PersonSource::Of(persons), encoding, sink);
}

std::string Write(const std::vector<ExportedPerson>& persons, FieldEncoding encoding) {
    std::string file;
    Write(persons, encoding, [&file](std::string_view part) { file.append(part); });
    return file;
}

}  // namespace CsvWriter
