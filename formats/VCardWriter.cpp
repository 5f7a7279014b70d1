#include "formats/VCardWriter.h"

#include <array>

#include "formats/ChunkedOutput.h"
#include "formats/FieldBytes.h"
#include "formats/FoldedLines.h"

namespace {

using Version = VCardWriter::Version;

constexpr std::string_view kPhone3 = "TEL;TYPE=cell:";
// A 4.0 phone is a URI unless it says it is text; ours is the number as stored.
constexpr std::string_view kPhone4 = "TEL;VALUE=text;TYPE=cell:";

// The octets of a card that do not come from its fields, with the longer phone name.
constexpr std::size_t kCardFrameOctets =
    std::string_view("BEGIN:VCARD\r\nVERSION:4.0\r\nEND:VCARD\r\n").size() +
    std::string_view("N:;;;;\r\n").size() + std::string_view("FN: \r\n").size() + kPhone4.size() +
    2 + std::string_view("EMAIL:\r\n").size();
constexpr std::size_t kLinesPerCard = 7;

// The most octets the person's card can take: each field is written at most twice (N and FN,
// or the phone's line and FN), each byte as its longest form, plus a fold's three octets for
// every 71 octets (a continuation line holds at least 74 octets less one cut-off character).
std::size_t LongestCard(const ExportedPerson& person, const FieldBytes& bytes) {
    std::size_t fieldOctets = 0;
    for (const std::string_view field : person) {
        fieldOctets += field.size();
    }
    const std::size_t octets = kCardFrameOctets + 2 * fieldOctets * bytes.MaxExpansion();
    return octets + 3 * (octets / 71 + kLinesPerCard);
}

// What the card is called: "Prenume Nume", or the one that is not empty; for a person without a
// name the phone, else the mail. The names were written on the N line before, and whether they
// were plain is known.
void WriteFormattedName(FoldedLines& lines, const ExportedPerson& person, bool plainNume,
                        bool plainPrenume) {
    const std::string_view nume = person[kNume];
    const std::string_view prenume = person[kPrenume];
    if (!nume.empty() && !prenume.empty()) {
        lines.ValueAgain(prenume, plainPrenume);
        lines.Text(" ");
        lines.ValueAgain(nume, plainNume);
    } else if (!prenume.empty()) {
        lines.ValueAgain(prenume, plainPrenume);
    } else if (!nume.empty()) {
        lines.ValueAgain(nume, plainNume);
    } else if (!person[kNumar].empty()) {
        lines.Value(person[kNumar]);
    } else {
        lines.Value(person[kMail]);
    }
}

void WriteCard(FoldedLines& lines, const ExportedPerson& person, Version version) {
    lines.Lines(version == Version::V4 ? "BEGIN:VCARD\r\nVERSION:4.0\r\n"
                                       : "BEGIN:VCARD\r\nVERSION:3.0\r\n");
    lines.Begin("N:");
    const bool plainNume = lines.Value(person[kNume]);
    lines.Text(";");
    const bool plainPrenume = lines.Value(person[kPrenume]);
    lines.Text(";;;");
    lines.End();
    lines.Begin("FN:");
    WriteFormattedName(lines, person, plainNume, plainPrenume);
    lines.End();
    if (!person[kNumar].empty()) {
        lines.Begin(version == Version::V4 ? kPhone4 : kPhone3);
        lines.Value(person[kNumar]);
        lines.End();
    }
    if (!person[kMail].empty()) {
        lines.Begin("EMAIL:");
        lines.Value(person[kMail]);
        lines.End();
    }
    lines.Lines("END:VCARD\r\n");
}

}  // namespace

namespace VCardWriter {

void Write(const std::vector<ExportedPerson>& persons, Version version, FieldEncoding encoding,
           const OutputSink& sink) {
    const FieldBytes& bytes = FieldBytes::For(encoding);
    ChunkedOutput out(sink);
    for (const ExportedPerson& person : persons) {
        FoldedLines lines(out.Room(LongestCard(person, bytes)), bytes);
        WriteCard(lines, person, version);
        out.Took(lines.At());
    }
    out.Finish();
}

std::string Write(const std::vector<ExportedPerson>& persons, Version version,
                  FieldEncoding encoding) {
    std::string file;
    Write(persons, version, encoding, [&file](std::string_view part) { file.append(part); });
    return file;
}

}  // namespace VCardWriter
