// The CSV reader: files shaped like what mail and contact programs export, each with the persons
// expected, and broken ones, refused whole with their line.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "formats/CsvReader.h"
#include "tests/formats/PersonText.h"

namespace {

// A file's bytes and what reading them must give. Cases that leave out fromCodePage expect false,
// meaning the file was read as UTF-8.
struct ReadCase {
    const char* name;
    std::string file;
    std::vector<PersonText> persons;
    bool fromCodePage = false;
};

// Expected texts stand as last name, first name, phone, e-mail, whatever the column order. In the
// sample with several values per cell, the numbers 2 and 1 match the two phones and one address
// after the first. Some literals are split after a hex escape because the escape would swallow
// following hex digits: \xAA before "erban" would take the e as well.
const ReadCase kReadCases[] = {
    {"outlook_with_a_bom_mobile_wins_over_business_wherever_it_stands",
     "\xEF\xBB\xBF"
     "First Name,Middle Name,Last Name,E-mail Address,Business Phone,Mobile Phone\r\n"
     "Ana,M.,Pop,ana@x.ro,021,0721\r\n",
     {{{"Pop", "Ana", "0721", "ana@x.ro"}}}},
    {"quoted_commas_quotes_and_line_breaks",
     "Last Name,First Name,Notes,Mobile Phone\r\n"
     "\"Pop, Jr.\",\"Ana \"\"Mia\"\"\",\"line one\r\nline two\",\"07,21\"\r\n"
     "Ion,Vasile,,\r\n",
     {{{"Pop, Jr.", "Ana \"Mia\"", "07,21", ""}}, {{"Ion", "Vasile", "", ""}}}},
    {"semicolons_when_the_header_holds_more_of_them",
     "Nume;Prenume;Numar;Mail\nPop, Jr.;Ana;0721;a@x.ro\n",
     {{{"Pop, Jr.", "Ana", "0721", "a@x.ro"}}}},
    {"windows_1250_when_not_utf8",
     "Nume,Prenume\r\n\xAA"
     "erban,\xFE"
     "ic\r\n",
     {{{"Şerban", "ţic", "", ""}}},
     true},
    {"google_cells_with_several_values_give_the_first",
     "Name,Given Name,Family Name,Phone 1 - Value,E-mail 1 - Value\r\n"
     "Ana Pop,Ana,Pop,0721 ::: 0744 ::: 021,a@x.ro ::: b@x.ro\r\n",
     {{{"Pop", "Ana", "0721", "a@x.ro"}, 2, 1}}},
    {"a_whole_name_column_without_name_columns",
     "Display Name,Email\r\nMaria Pop,m@x.ro\r\n",
     {{{"Maria Pop", "", "", "m@x.ro"}}}},
    {"an_empty_cell_of_the_chosen_column_stays_empty",
     "Mobile Phone,Home Phone,Mail\r\n,021,a@x.ro\r\n",
     {{{"", "", "", "a@x.ro"}}}},
    {"headers_trimmed_and_in_any_case_lf_lines_blank_lines_and_short_rows",
     "\n last name ,FIRST NAME,e-mail\n\nPop,Ana\n\nIon,Vasile,v@x.ro\n",
     {{{"Pop", "Ana", "", ""}}, {{"Ion", "Vasile", "", "v@x.ro"}}}},
    {"crs_before_the_lf_belong_to_the_line_end_blanks_are_kept",
     "Nume,Prenume\r\r\n Pop , Ana \r\r\n\"Ion\"\r\n",
     {{{" Pop ", " Ana ", "", ""}}, {{"Ion", "", "", ""}}}},
    {"a_header_alone_has_no_person", "First Name,Last Name\r\n", {}},
};

TEST(CsvReaderTest, ReadsEverySample) {
    for (const ReadCase& c : kReadCases) {
        // Names the sample in a failure; the EXPECT checks let the remaining samples run.
        SCOPED_TRACE(c.name);
        const CsvReader::Result result = CsvReader::Read(QByteArray::fromStdString(c.file));
        EXPECT_EQ(TextOf(result.persons), c.persons);
        EXPECT_EQ(result.fromCodePage, c.fromCodePage);
    }
}

TEST(CsvReaderTest, ARowNamesTheLineItStartsOn) {
    const CsvReader::Result result =
        CsvReader::Read("\r\nNume,Note\r\nA,\"one\r\ntwo\r\nthree\"\r\nB,x\r\n");
    // Stops the test here on a wrong count, since the checks below index both persons.
    ASSERT_EQ(result.persons.size(), 2u);
    EXPECT_EQ(result.persons[0].line, 3);
    EXPECT_EQ(result.persons[1].line, 6);
    EXPECT_EQ(result.persons[1].fields[kNume].line, 6);
}

// The line the error must name and a piece of text its message must contain.
struct BrokenCase {
    const char* name;
    std::string file;
    int line;
    const char* saying;
};

const BrokenCase kBrokenCases[] = {
    {"an_unclosed_quote", "Nume,Prenume\r\nA,B\r\n\"C,D\r\nE,F\r\n", 3, "ghilimele"},
    {"a_header_naming_no_field", "Company, Job Title ,Notes\r\nX,Y,Z\r\n", 1,
     "\"Company\", \"Job Title\", \"Notes\""},
};

TEST(CsvReaderTest, RefusesABrokenFileWholeWithItsLine) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        try {
            CsvReader::Read(QByteArray::fromStdString(c.file));
            // Reached only when Read returns normally. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << "read without complaint";
        } catch (const EFormatError& error) {
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_NE(std::string(error.what()).find(c.saying), std::string::npos) << error.what();
        }
    }
}

}  // namespace
