// The vCard and CSV writers: the exact bytes of each format, the folding of long lines, and that
// what they write reads back through the readers as the same persons.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <string>
#include <vector>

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

}  // namespace
