#include "formats/VCardWriter.h"

#include <array>
#include <cstring>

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

// Fixed text, whose length is known where it is written, so that the copy is a few moves.
char* Put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// A field checked and copied at once; `plain` turns false for good when it is not plain.
char* PutField(char* at, std::string_view field, bool& plain) {
    plain = FieldBytes::CopyIfPlain(field, at) && plain;
    return at + field.size();
}

// Whether every line of the person's card fits in 75 octets as its fields stand, before any
// escape: then a card of plain fields needs no fold.
bool LinesFit(const ExportedPerson& person, Version version) {
    constexpr std::size_t fold = FoldedLines::kFoldOctets;
    const std::size_t nume = person[kNume].size();
    const std::size_t prenume = person[kPrenume].size();
    const std::size_t numar = person[kNumar].size();
    const std::size_t mail = person[kMail].size();
    const std::size_t formatted = nume > 0 && prenume > 0 ? nume + 1 + prenume
                                  : nume + prenume > 0    ? nume + prenume
                                  : numar > 0             ? numar
                                                          : mail;
    const std::size_t phone = version == Version::V4 ? kPhone4.size() : kPhone3.size();
    return std::string_view("N:;;;;").size() + nume + prenume <= fold &&
           std::string_view("FN:").size() + formatted <= fold && phone + numar <= fold &&
           std::string_view("EMAIL:").size() + mail <= fold;
}

// The most a card of plain fields whose lines fit can take: its two fixed lines, its four
// content lines of at most 75 octets, their line ends and END.
constexpr std::size_t kLongestPlainCard =
    std::string_view("BEGIN:VCARD\r\nVERSION:4.0\r\n").size() + 4 * (FoldedLines::kFoldOctets + 2) +
    std::string_view("END:VCARD\r\n").size();

// The card of a person whose fields are all plain ASCII with nothing to escape and whose lines
// fit, written straight into `at`: each field is checked as it is copied into its place, and
// nothing counts columns. Answers where the card ends, or nullptr when a field is not plain;
// what it wrote is then written over the longer way, which gives every other card its form.
char* WritePlainCard(char* at, const ExportedPerson& person, Version version) {
    const std::string_view nume = person[kNume];
    const std::string_view prenume = person[kPrenume];
    bool plain = true;
    at = version == Version::V4 ? Put(at, "BEGIN:VCARD\r\nVERSION:4.0\r\nN:")
                                : Put(at, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:");
    at = PutField(at, nume, plain);
    *at++ = ';';
    at = PutField(at, prenume, plain);
    at = Put(at, ";;;\r\nFN:");
    // The names were checked on the N line; the phone or the mail are checked where they go.
    if (!nume.empty() && !prenume.empty()) {
        at = FieldBytes::Copy(at, prenume);
        *at++ = ' ';
        at = FieldBytes::Copy(at, nume);
    } else if (!prenume.empty()) {
        at = FieldBytes::Copy(at, prenume);
    } else if (!nume.empty()) {
        at = FieldBytes::Copy(at, nume);
    } else {
        at = PutField(at, person[kNumar].empty() ? person[kMail] : person[kNumar], plain);
    }
    at = Put(at, "\r\n");
    if (!person[kNumar].empty()) {
        at = version == Version::V4 ? Put(at, kPhone4) : Put(at, kPhone3);
        at = Put(PutField(at, person[kNumar], plain), "\r\n");
    }
    if (!person[kMail].empty()) {
        at = Put(PutField(Put(at, "EMAIL:"), person[kMail], plain), "\r\n");
    }
    at = Put(at, "END:VCARD\r\n");
    return plain ? at : nullptr;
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

void Write(const PersonSource& persons, Version version, FieldEncoding encoding,
           const OutputSink& sink) {
    const FieldBytes& bytes = FieldBytes::For(encoding);
    ChunkedOutput out(sink);
    for (std::size_t i = 0; i < persons.count; ++i) {
        const ExportedPerson person = persons.at(persons.context, i);
        if (LinesFit(person, version)) {
            if (char* const end = WritePlainCard(out.Room(kLongestPlainCard), person, version)) {
                out.Took(end);
                continue;
            }
        }
        // What the plain way wrote was not taken, and is written over.
        FoldedLines lines(out.Room(LongestCard(person, bytes)), bytes);
        WriteCard(lines, person, version);
        out.Took(lines.At());
    }
    out.Finish();
}

void Write(const std::vector<ExportedPerson>& persons, Version version, FieldEncoding encoding,
           const OutputSink& sink) {
    Write(PersonSource::Of(persons), version, encoding, sink);
}

std::string Write(const std::vector<ExportedPerson>& persons, Version version,
                  FieldEncoding encoding) {
    std::string file;
    Write(persons, version, encoding, [&file](std::string_view part) { file.append(part); });
    return file;
}

}  // namespace VCardWriter
