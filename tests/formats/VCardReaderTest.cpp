// The vCard reader: samples of 2.1, 3.0 and 4.0 as phones and mail programs write them, each
// with the persons expected, and broken files, each refused whole with its line.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "formats/VCardReader.h"
#include "tests/formats/PersonText.h"

namespace {

// A file and the persons it must give, in file order. PersonText compares the four fields, both
// counts and the number of problems, so whatever a row leaves out is expected to be empty or 0.
struct ReadCase {
    const char* name;
    std::string file;
    // The numbers after the fields are phones left out, mails left out and problems: {…, 1, 0} is
    // one phone too many and no mail.
    std::vector<PersonText> persons;
};

// One phone is kept and the other filled ones are counted. A preferred phone wins, then the first
// mobile, then the first of all: with work 1, cell 2 and cell 3 the person gets 2 and two are left
// out, while an empty TEL is not counted. In the 4.0 sample PREF=1 beats PREF=2, and
// "TEL:+40-721;ext=5" loses both its scheme, in whatever case, and its extension. A fold drops the
// line end and one blank or tab, so "0721" and " 000" give "0721000".
const ReadCase kReadCases[] = {
    {"v21_quoted_printable_with_charset_and_bare_types",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ionescu;=C8=98tefan;;;\r\n"
     "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C8=98tefan Ionescu\r\n"
     "TEL;HOME;VOICE:021 555 01 02\r\n"
     "TEL;CELL;PREF:+40 721 000 111\r\n"
     "EMAIL;INTERNET:stefan@example.ro\r\n"
     "END:VCARD\r\n",
     // The reader keeps the comma-below letter; the code page's rules come later.
     {{{"Ionescu", "Ștefan", "+40 721 000 111", "stefan@example.ro"}, 1, 0}}},
    {"v21_soft_line_breaks_and_windows_1250",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;ENCODING=QUOTED-PRINTABLE;CHARSET=windows-1250:=AAerb=\r\nan;Ana=20Maria\r\n"
     "END:VCARD\r\n",
     {{{"Şerban", "Ana Maria", "", ""}}}},
    {"v30_folded_escaped_grouped_and_preferred_mail",
     "BEGIN:VCARD\r\nVERSION:3.0\r\n"
     "N:Pop\\, Jr.;Ana\\;Maria\\\\x;;;\r\n"
     "FN:Ana Pop\r\n"
     "EMAIL;TYPE=INTERNET:first@example.ro\r\n"
     "item1.EMAIL;type=INTERNET;type=pref:sec\r\n ond@exam\r\n\tple.ro\r\n"
     "item1.X-ABLabel:_$!<Other>!$_\r\n"
     "TEL;TYPE=WORK,VOICE:021\r\n"
     "END:VCARD\r\n",
     {{{"Pop, Jr.", "Ana;Maria\\x", "021", "second@example.ro"}, 0, 1}}},
    {"several_folded_values_in_one_card_each_keep_their_own",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N:Pop;\r\n Ana\r\n"
     "TEL;CELL:0721\r\n 000\r\n"
     "EMAIL;ENCODING=QUOTED-PRINTABLE:ana=\r\n@x.ro\r\n"
     "TEL;HOME:021\r\n 555\r\n"
     "END:VCARD\r\n",
     {{{"Pop", "Ana", "0721000", "ana@x.ro"}, 1, 0}}},
    {"v40_tel_uris_and_pref_1",
     "BEGIN:VCARD\r\nVERSION:4.0\r\n"
     "FN:Ion Pop\r\nN:Pop;Ion;;;\r\n"
     "TEL;VALUE=uri;TYPE=home:tel:+40-21-555\r\n"
     "TEL;VALUE=uri;PREF=2:tel:+40-744\r\n"
     "TEL;VALUE=uri;PREF=1;TYPE=\"voice,cell\":TEL:+40-721;ext=5\r\n"
     "EMAIL;PREF=1:ion@example.ro\r\n"
     "END:VCARD\r\n",
     {{{"Pop", "Ion", "+40-721", "ion@example.ro"}, 2, 0}}},
    {"a_mobile_phone_wins_without_a_preferred_one",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B;;;\r\nTEL;TYPE=work:1\r\nTEL;TYPE=CELL:2\r\n"
     "TEL;TYPE=cell:3\r\nEND:VCARD\r\n",
     {{{"A", "B", "2", ""}, 2, 0}}},
    {"the_first_phone_wins_without_preferred_or_mobile",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B;;;\r\nTEL:1\r\nTEL;TYPE=home:2\r\nTEL:\r\n"
     "END:VCARD\r\n",
     {{{"A", "B", "1", ""}, 1, 0}}},
    {"photos_are_skipped_indented_or_not",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Pop;Ana\r\n"
     "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\nAAAQABAAD/2wBDAAgGBgcG\r\n"
     "BwgHBwcJCQgKDBQNDAsL\r\n\r\nTEL;CELL:0721\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pop;Ion\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n"
     " SkZJRgABAQ==\r\nEND:VCARD\r\n",
     {{{"Pop", "Ana", "0721", ""}}, {{"Pop", "Ion", "", ""}}}},
    {"a_nested_agent_card_is_not_a_person",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Big\r\nAGENT:\r\n"
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Helper;Little\r\nTEL:999\r\nEND:VCARD\r\n"
     "TEL:111\r\nEND:VCARD\r\n",
     {{{"Boss", "Big", "111", ""}}}},
    {"fn_gives_the_surname_without_n",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Maria Pop\r\nEND:VCARD\r\n",
     {{{"Maria Pop", "", "", ""}}}},
    {"an_fn_that_is_the_phone_or_mail_is_no_name",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:0721\r\nTEL;TYPE=cell:0721\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:a@x.ro\r\nEMAIL:a@x.ro\r\nEND:VCARD\r\n",
     {{{"", "", "0721", ""}}, {{"", "", "", "a@x.ro"}}}},
    {"the_first_n_and_fn_count_even_when_empty",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nN:Later;Name;;;\r\nFN:Shown\r\nFN:Other\r\n"
     "END:VCARD\r\n",
     {{{"Shown", "", "", ""}}}},
    {"bad_bytes_in_other_properties_refuse_nothing",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Pop;Ana\r\nNOTE;CHARSET=no-such-set:\xFF\xFE\r\n"
     "X-CUSTOM:\xC3\x28\r\nADR;ENCODING=QUOTED-PRINTABLE:=ZZ\r\nEND:VCARD\r\n",
     {{{"Pop", "Ana", "", ""}}}},
    {"lf_line_ends_lower_case_names_and_a_bom",
     "\xEF\xBB\xBF\nbegin:vcard\nversion:3.0\nn:Pop;Ana;;;\ntel;type=CELL:07\r\r\nend:VCARD\n",
     {{{"Pop", "Ana", "07", ""}}}},
    {"blanks_are_kept",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:  Pop ; Ana  ;;;\r\nTEL: 07 \r\nEND:VCARD\r\n",
     {{{"  Pop ", " Ana  ", " 07 ", ""}}}},
    {"unreadable_values_of_used_properties_are_the_persons_problems",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=no-such-set:Pop\r\nTEL:07\xC3\x28\r\n"
     "END:VCARD\r\n",
     {{{"", "", "", ""}, 0, 0, 2}}},
    {"an_empty_file_has_no_person", "", {}},
};

TEST(VCardReaderTest, ReadsEverySample) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // The whole lists are compared, so a person too many, such as a nested agent card, fails
        // the row as a wrong field does.
        EXPECT_EQ(TextOf(VCardReader::Read(QByteArray::fromStdString(c.file))), c.persons);
    }
}

TEST(VCardReaderTest, NamesTheLineOfEachField) {
    const std::vector<ImportedPerson> persons = VCardReader::Read(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana\r\nNOTE:x\r\n y\r\nEMAIL:a@x.ro\r\nTEL:07\r\n"
        "END:VCARD\r\n");
    // An ASSERT, because the checks below index persons[0] and must not run on an empty list.
    ASSERT_EQ(persons.size(), 1u);
    // A person's own line is that of its BEGIN:VCARD.
    EXPECT_EQ(persons[0].line, 1);
    // The card has no N, so the surname comes from FN and carries FN's line.
    EXPECT_EQ(persons[0].fields[kNume].line, 3);
    EXPECT_EQ(persons[0].fields[kMail].line, 6);
    EXPECT_EQ(persons[0].fields[kNumar].line, 7);
}

// A plain ASCII N is split into its names as bytes; the same value behind a parameter is
// decoded whole first. Both must find the same names, and the same person.
TEST(VCardReaderTest, APlainNameIsSplitAsADecodedOneIs) {
    // Missing, empty and surplus parts, blanks at the edges, and escapes. An escaped semicolon
    // belongs to the name, but in the last value the backslash is itself escaped, so the semicolon
    // after it does separate.
    const char* const kValues[] = {
        "Pop;Ana;;;",
        "Pop;Ana",
        "Pop",
        "Pop;",
        ";Ana",
        ";Ana;",
        ";;",
        "",
        " Pop ; Ana ",
        "a;b;c;d;e",
        "Pop;;Ana",
        "Pop,Jr.;Ana",
        "Pop\\;Jr.;Ana",
        "Pop\\,;Ana\\nMaria",
        "\\\\;x",
    };
    for (const char* value : kValues) {
        SCOPED_TRACE(value);
        const std::string plain =
            std::string("BEGIN:VCARD\r\nN:") + value + "\r\nTEL:07\r\nEND:VCARD\r\n";
        // The CHARSET parameter is the only difference between the two cards; UTF-8 leaves these
        // ASCII values as they are.
        const std::string decoded =
            std::string("BEGIN:VCARD\r\nN;CHARSET=UTF-8:") + value + "\r\nTEL:07\r\nEND:VCARD\r\n";
        // The two readings are compared with each other, not with fixed names; those are in
        // kReadCases. A new rule for splitting N therefore needs a row there as well.
        EXPECT_EQ(TextOf(VCardReader::Read(QByteArray::fromStdString(plain))),
                  TextOf(VCardReader::Read(QByteArray::fromStdString(decoded))));
    }
}

// A file that must be refused and the line, counted from 1, that the error must name.
struct BrokenCase {
    const char* name;
    std::string file;
    int line;
};

const BrokenCase kBrokenCases[] = {
    {"begin_inside_a_card",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nBEGIN:VCARD\r\nN:C;D\r\nEND:VCARD\r\n", 4},
    {"end_without_begin", "\r\nEND:VCARD\r\n", 2},
    {"a_stray_end_after_a_card", "BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nEND:VCARD\r\n", 4},
    {"a_card_without_end", "BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:B\r\n", 4},
    {"a_nested_card_without_end", "BEGIN:VCARD\r\nAGENT:\r\nBEGIN:VCARD\r\nEND:VCARD\r\n", 1},
    {"text_outside_a_card", "BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nN:B\r\n", 4},
    {"a_line_without_colon", "BEGIN:VCARD\r\nVERSION:3.0\r\nN;A\r\nEND:VCARD\r\n", 3},
    {"an_end_of_another_object", "BEGIN:VCARD\r\nN:A\r\nEND:VCALENDAR\r\n", 3},
};

TEST(VCardReaderTest, RefusesABrokenFileWholeWithItsLine) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        try {
            // The result is dropped, since only the exception matters: a file with one good card
            // before the fault must still give no persons.
            VCardReader::Read(QByteArray::fromStdString(c.file));
            // Reached only when Read returns. ADD_FAILURE, unlike FAIL, does not leave the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const EFormatError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
        }
    }
}

}  // namespace
