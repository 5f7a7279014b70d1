#include "formats/CsvWriter.h"

#include <algorithm>
#include <array>

namespace {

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

// A cell is quoted when it holds a quote, a separator (either of the two a reader may take) or
// a line break; its quotes are doubled.
void AppendCell(std::string& out, std::string_view text) {
    if (std::none_of(text.begin(), text.end(), NeedsQuotes)) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

namespace CsvWriter {

std::string Write(const std::vector<ExportedPerson>& persons) {
    std::string out =
        "\xEF\xBB\xBF"
        "First Name,Last Name,Mobile Phone,E-mail Address\r\n";
    out.reserve(out.size() + persons.size() * 110);
    for (const ExportedPerson& person : persons) {
        AppendCell(out, person[kPrenume]);
        out += ',';
        AppendCell(out, person[kNume]);
        out += ',';
        AppendCell(out, person[kNumar]);
        out += ',';
        AppendCell(out, person[kMail]);
        out += "\r\n";
    }
    return out;
}

}  // namespace CsvWriter
