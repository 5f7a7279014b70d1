#include "formats/VCardWriter.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kFoldOctets = 75;

// The bytes that mean something in a value: \ , ; and the line breaks.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'\\', ',', ';', '\n', '\r'}) {
        table[c] = true;
    }
    return table;
}();

bool NeedsEscape(char c) {
    return kNeedsEscape[static_cast<unsigned char>(c)];
}

// Appends the text with \ , ; and line breaks escaped; runs of other bytes go in one piece.
void AppendEscaped(std::string& line, std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* plain = begin;
    for (const char* at = std::find_if(begin, end, NeedsEscape); at != end;
         at = std::find_if(at + 1, end, NeedsEscape)) {
        line.append(plain, at);
        plain = at + 1;
        if (*at == '\n') {
            line += "\\n";
        } else if (*at != '\r') {  // a CR cannot stand in a stored field
            line += '\\';
            line += *at;
        }
    }
    line.append(plain, end);
}

// Ends the content line that starts at `start` in `out`: at most 75 octets a line, each
// continuation starting with a blank that counts among its 75. A cut never falls inside a UTF-8
// sequence. Most lines are shorter and stay as they were written.
void EndLine(std::string& out, std::size_t start, std::string& scratch) {
    if (out.size() - start > kFoldOctets) {
        scratch.assign(out, start);
        out.resize(start);
        std::string_view line(scratch);
        std::size_t room = kFoldOctets;
        while (line.size() > room) {
            std::size_t cut = room;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            out.append(line.substr(0, cut));
            out += "\r\n ";
            line.remove_prefix(cut);
            room = kFoldOctets - 1;
        }
        out.append(line);
    }
    out += "\r\n";
}

// What the card is called: "Prenume Nume", or the one that is not empty; for a person without a
// name the phone, else the mail.
void AppendFormattedName(std::string& line, const ExportedPerson& person) {
    const std::string_view nume = person[kNume];
    const std::string_view prenume = person[kPrenume];
    if (!nume.empty() && !prenume.empty()) {
        AppendEscaped(line, prenume);
        line += ' ';
        AppendEscaped(line, nume);
    } else if (!nume.empty() || !prenume.empty()) {
        AppendEscaped(line, nume.empty() ? prenume : nume);
    } else {
        AppendEscaped(line, !person[kNumar].empty() ? person[kNumar] : person[kMail]);
    }
}

}  // namespace

namespace VCardWriter {

std::string Write(const std::vector<ExportedPerson>& persons, Version version) {
    const std::string_view versionLine =
        version == Version::V4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
    // A 4.0 phone is a URI unless it says it is text; ours is the number as stored.
    const std::string_view phone =
        version == Version::V4 ? "TEL;VALUE=text;TYPE=cell:" : "TEL;TYPE=cell:";
    std::string out;
    out.reserve(persons.size() * 220);
    std::string scratch;  // a line being folded, its storage reused
    for (const ExportedPerson& person : persons) {
        out += "BEGIN:VCARD\r\n";
        out += versionLine;
        std::size_t start = out.size();
        out += "N:";
        AppendEscaped(out, person[kNume]);
        out += ';';
        AppendEscaped(out, person[kPrenume]);
        out += ";;;";
        EndLine(out, start, scratch);
        start = out.size();
        out += "FN:";
        AppendFormattedName(out, person);
        EndLine(out, start, scratch);
        if (!person[kNumar].empty()) {
            start = out.size();
            out += phone;
            AppendEscaped(out, person[kNumar]);
            EndLine(out, start, scratch);
        }
        if (!person[kMail].empty()) {
            start = out.size();
            out += "EMAIL:";
            AppendEscaped(out, person[kMail]);
            EndLine(out, start, scratch);
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

}  // namespace VCardWriter
