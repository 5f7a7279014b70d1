// The vCard and CSV writers: the exact bytes of each format, the folding of long lines, and that
// what they write reads back through the readers as the same persons.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <string>
#include <vector>

#include "codepage/TextCodec.h"
#include "formats/CsvReader.h"
#include "formats/CsvWriter.h"
#include "formats/VCardReader.h"
#include "formats/VCardWriter.h"
#include "tests/formats/PersonText.h"

namespace {

ExportedPerson Person(const char* nume, const char* prenume, const char* numar, const char* mail) {
    return {nume, prenume, numar, mail};
}

const std::vector<ExportedPerson> kPersons = {
    Person("Ionescu", "Ştefan", "+40 721 000 111", "stefan@example.ro"),
    Person("Pop, Jr.", "", "", ""),
    Person("", "", "0721;2", ""),
    Person("", "", "", "a\\b@x.ro"),
};

TEST(VCardWriterTest, Writes30CardsExactly) {
    EXPECT_EQ(VCardWriter::Write(kPersons, VCardWriter::Version::V3),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ionescu;Ştefan;;;\r\nFN:Ştefan Ionescu\r\n"
              "TEL;TYPE=cell:+40 721 000 111\r\nEMAIL:stefan@example.ro\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pop\\, Jr.;;;;\r\nFN:Pop\\, Jr.\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:0721\\;2\r\nTEL;TYPE=cell:0721\\;2\r\n"
              "END:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:a\\\\b@x.ro\r\nEMAIL:a\\\\b@x.ro\r\n"
              "END:VCARD\r\n");
}

TEST(VCardWriterTest, Writes40PhonesAsText) {
    const std::string card =
        VCardWriter::Write({Person("A", "B", "07", "")}, VCardWriter::Version::V4);
    EXPECT_EQ(card,
              "BEGIN:VCARD\r\nVERSION:4.0\r\nN:A;B;;;\r\nFN:B A\r\nTEL;VALUE=text;TYPE=cell:07\r\n"
              "END:VCARD\r\n");
}

TEST(VCardWriterTest, FoldsAt75OctetsWithoutSplittingACharacter) {
    // Two-byte letters after an odd number of one-byte ones, so that octet 75 falls inside one.
    const std::string name = "xx" + (QString(60, QChar(0x0103))).toStdString();
    const QByteArray card = QByteArray::fromStdString(
        VCardWriter::Write({{name, name, "", ""}}, VCardWriter::Version::V3));
    QByteArray unfolded;
    int continuations = 0;
    for (QByteArray line : card.split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        ASSERT_TRUE(line.endsWith('\r')) << "every line ends in CR LF";
        line.chop(1);
        EXPECT_LE(line.size(), 75);
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter))
            << "a line holds a cut character: " << line.toStdString();
        if (line.startsWith(' ')) {
            ++continuations;
            unfolded += line.sliced(1);
        } else {
            unfolded += (unfolded.isEmpty() ? "" : "\n") + line;
        }
    }
    EXPECT_GE(continuations, 2);
    EXPECT_TRUE(unfolded.contains(QByteArray::fromStdString("N:" + name + ";" + name + ";;;")));
}

TEST(CsvWriterTest, WritesABomTheHeaderAndQuotedCells) {
    EXPECT_EQ(CsvWriter::Write({Person("Pop, Jr.", "Ana \"Mia\"", "0721;2", "a@x.ro"),
                                Person("", " Ion ", "", "")}),
              "\xEF\xBB\xBF"
              "First Name,Last Name,Mobile Phone,E-mail Address\r\n"
              "\"Ana \"\"Mia\"\"\",\"Pop, Jr.\",\"0721;2\",a@x.ro\r\n"
              " Ion ,,,\r\n");
}

// Every sort of text a field may hold, written and read back by each format.
TEST(WritersTest, WhatIsWrittenReadsBackAsTheSamePersons) {
    const std::vector<ExportedPerson> persons = {
        Person("Ţăranu", "Ştefan-Ăâî", "+40 (721) 000", "s.t@example.ro"),
        Person("  blank  ", " ", "a,b;c", "\"quoted\""),
        Person("back\\slash", "semi;colon", "comma,", "\\;,"),
        Person("Pop", "", "", ""),
        Person("", "Ana", "", ""),
        Person("€uro", "x", "y", "z"),
        Person("", "", "", "only@mail.ro"),
        Person("", "", "0744", "with@phone.ro"),
    };
    std::vector<PersonText> expected;
    for (const ExportedPerson& p : persons) {
        expected.push_back(
            {{std::string(p[0]), std::string(p[1]), std::string(p[2]), std::string(p[3])}});
    }
    EXPECT_EQ(TextOf(VCardReader::Read(VCardWriter::Write(persons, VCardWriter::Version::V3))),
              expected);
    EXPECT_EQ(TextOf(VCardReader::Read(VCardWriter::Write(persons, VCardWriter::Version::V4))),
              expected);
    EXPECT_EQ(TextOf(CsvReader::Read(CsvWriter::Write(persons)).persons), expected);
}

// The person files' bytes are written as the UTF-8 of their characters: what the writers make
// of the stored bytes is what they make of the same text in UTF-8, escapes and folds included,
// also where a fold falls at a character of two or three octets.
TEST(WritersTest, StoredBytesAreWrittenAsTheirTextInUtf8) {
    const std::string breves(25, '\xE3');  // a with breve: two octets each
    const std::vector<std::vector<std::string>> kStored = {
        {"\xDE\xE3ranu",
         "\xAA"
         "tefan",
         "+40 721", "s@x.ro"},
        {std::string("x").append(breves), breves, "", ""},
        {std::string("xx").append(breves, 2), std::string("x").append(breves, 1), "0721", "a@x.ro"},
        {std::string(25, '\x80'), "", "", ""},  // the euro sign: three octets each
        {std::string(25, ','), std::string(25, ';'), std::string(25, '\\'), "a\nb\rc"},
        {"", "", std::string("\"").append(breves, 1), std::string(25, '"')},
        {"  ", " ", "\x98\x81", ""},
        {"", "", "", ""},
    };
    std::vector<std::string> texts;  // kept alive for the views below
    for (const std::vector<std::string>& person : kStored) {
        for (const std::string& field : person) {
            texts.push_back(TextCodec::ToScreen(field).toStdString());
        }
    }
    std::vector<ExportedPerson> stored;
    std::vector<ExportedPerson> utf8;
    for (std::size_t k = 0; k < kStored.size(); ++k) {
        stored.push_back({kStored[k][0], kStored[k][1], kStored[k][2], kStored[k][3]});
        utf8.push_back({texts[4 * k], texts[4 * k + 1], texts[4 * k + 2], texts[4 * k + 3]});
    }
    for (const VCardWriter::Version version :
         {VCardWriter::Version::V3, VCardWriter::Version::V4}) {
        EXPECT_EQ(VCardWriter::Write(stored, version, FieldEncoding::CodePage),
                  VCardWriter::Write(utf8, version, FieldEncoding::Utf8));
    }
    EXPECT_EQ(CsvWriter::Write(stored, FieldEncoding::CodePage),
              CsvWriter::Write(utf8, FieldEncoding::Utf8));
}

// Many persons make a file that is handed out in several parts; joined, they are every card and
// row in order, as each person alone is written.
TEST(WritersTest, AFileHandedOutInPartsHoldsEveryPersonInOrder) {
    std::vector<std::string> texts;
    for (int k = 0; k < 600; ++k) {
        texts.push_back("Nume" + std::to_string(k) + (k % 7 == 0 ? ", Jr." : ""));
        texts.push_back(
            std::string(static_cast<std::size_t>(k % 26), static_cast<char>('a' + k % 26)));
    }
    std::vector<ExportedPerson> persons;
    for (std::size_t k = 0; k < texts.size(); k += 2) {
        persons.push_back({texts[k], texts[k + 1], texts[k], ""});
    }
    const std::string header = CsvWriter::Write({});
    std::string eachAlone;
    std::string rowsAlone = header;
    for (const ExportedPerson& person : persons) {
        eachAlone += VCardWriter::Write({person}, VCardWriter::Version::V3);
        rowsAlone += CsvWriter::Write({person}).substr(header.size());
    }
    std::vector<std::string> parts;
    const OutputSink keep = [&parts](std::string_view part) { parts.emplace_back(part); };
    VCardWriter::Write(persons, VCardWriter::Version::V3, FieldEncoding::Utf8, keep);
    EXPECT_GT(parts.size(), 2u);
    std::string joined;
    for (const std::string& part : parts) {
        joined += part;
    }
    EXPECT_EQ(joined, eachAlone);

    parts.clear();
    CsvWriter::Write(persons, FieldEncoding::Utf8, keep);
    EXPECT_GT(parts.size(), 1u);
    joined.clear();
    for (const std::string& part : parts) {
        joined += part;
    }
    EXPECT_EQ(joined, rowsAlone);
}

// The formats written out the long way for ASCII fields, one rule at a time: what a card or a
// row must be, whichever way the writers take to it.
std::string EscapedValue(std::string_view field) {
    std::string value;
    for (const char c : field) {
        if (c == '\\' || c == ',' || c == ';') {
            value += {'\\', c};
        } else if (c == '\n') {
            value += "\\n";
        } else if (c != '\r') {
            value += c;
        }
    }
    return value;
}

std::string FoldedLine(const std::string& line) {
    std::string folded = line.substr(0, 75);
    for (std::size_t at = 75; at < line.size(); at += 74) {
        folded += "\r\n " + line.substr(at, 74);
    }
    return folded + "\r\n";
}

std::string ExpectedCard(const ExportedPerson& p) {
    const std::string nume = EscapedValue(p[kNume]);
    const std::string prenume = EscapedValue(p[kPrenume]);
    // Which field FN holds is told by the stored fields, before their escapes.
    const std::string formatted = !p[kNume].empty() && !p[kPrenume].empty() ? prenume + " " + nume
                                  : !p[kPrenume].empty()                    ? prenume
                                  : !p[kNume].empty()                       ? nume
                                  : !p[kNumar].empty() ? EscapedValue(p[kNumar])
                                                       : EscapedValue(p[kMail]);
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n" +
                       FoldedLine("N:" + nume + ";" + prenume + ";;;") +
                       FoldedLine("FN:" + formatted);
    if (!p[kNumar].empty()) {
        card += FoldedLine("TEL;TYPE=cell:" + EscapedValue(p[kNumar]));
    }
    if (!p[kMail].empty()) {
        card += FoldedLine("EMAIL:" + EscapedValue(p[kMail]));
    }
    return card + "END:VCARD\r\n";
}

std::string ExpectedCell(std::string_view field) {
    if (field.find_first_of("\",;\r\n") == std::string_view::npos) {
        return std::string(field);
    }
    std::string cell = "\"";
    for (const char c : field) {
        cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return cell + "\"";
}

std::string ExpectedRow(const ExportedPerson& p) {
    return ExpectedCell(p[kPrenume]) + "," + ExpectedCell(p[kNume]) + "," +
           ExpectedCell(p[kNumar]) + "," + ExpectedCell(p[kMail]) + "\r\n";
}

// A card or a row of plain fields is written straight, any other the long way; either must be
// the format's own. Fields of the lengths at which the plain test and the copies change their
// pieces, with a byte to escape or quote at the start, inside or at the end, and names long
// enough to fold, in every place of a person.
TEST(WritersTest, PlainAndOtherFieldsAreWrittenAsTheFormatsSay) {
    std::vector<std::string> values = {""};
    for (const std::size_t length : {1, 3, 4, 7, 8, 15, 16, 17, 25, 32, 33, 40, 70}) {
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) {
            plain += static_cast<char>('a' + i % 26);
        }
        values.push_back(plain);
        for (const char special : {',', ';', '\\', '"', '\n', '\r'}) {
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                std::string field = plain;
                field[at] = special;
                values.push_back(field);
            }
        }
    }
    const std::string header = CsvWriter::Write({});
    const std::size_t count = values.size();
    for (std::size_t k = 0; k < count * count; ++k) {
        // Each value in each field, paired with others that change as k goes on.
        const ExportedPerson person = {values[k % count], values[k / count],
                                       values[(k * 7) % count], values[(k * 13) % count]};
        ASSERT_EQ(VCardWriter::Write({person}, VCardWriter::Version::V3), ExpectedCard(person))
            << "person " << k;
        ASSERT_EQ(CsvWriter::Write({person}), header + ExpectedRow(person)) << "person " << k;
    }
}

}  // namespace
