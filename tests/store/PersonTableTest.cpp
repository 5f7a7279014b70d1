// Loading the person table from the four person files: how the files line up, what the surname
// file decides, what a load keeps of the table before it, and what a failed load leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonTable.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

using namespace std::string_literals;

// One person as the four fields' texts, in file order: surname, given name, phone, mail.
using Person = std::vector<std::string>;

// The members follow the field order of Person, so that a case can be written as four strings in
// braces.
struct PersonFiles {
    std::string nume;
    std::string prenume;
    std::string numere;
    std::string mail;
};

void WriteFiles(const TempFolder& folder, const PersonFiles& files) {
    folder.Write(kSurnameFile, files.nume);
    folder.Write(kGivenNameFile, files.prenume);
    folder.Write(kPhoneFile, files.numere);
    folder.Write(kMailFile, files.mail);
}

// Slots count from 1, so the last one is MaxPersons. The texts are copied out, and a later load
// into the table does not change a Person taken before it.
Person PersonIn(const PersonTable& table, std::size_t k) {
    const TPersonFields fields = FieldsOf(table.Slot(k));
    return Person(fields.begin(), fields.end());
}

// Goes by the table's count, so it sees what a load declares to be there and none of the leftovers
// beyond it.
std::vector<Person> LoadedPersons(const PersonTable& table) {
    std::vector<Person> persons;
    for (std::size_t k = 1; k <= table.PersonCount(); ++k) {
        persons.push_back(PersonIn(table, k));
    }
    return persons;
}

// Ignores the count on purpose: the tests use it to look at slots past the last person, where
// texts of an earlier load may remain.
std::vector<Person> SlotsUpTo(const PersonTable& table, std::size_t last) {
    std::vector<Person> persons;
    for (std::size_t k = 1; k <= last; ++k) {
        persons.push_back(PersonIn(table, k));
    }
    return persons;
}

// Answers 0 for a load that succeeds. Other exceptions than EInOutError pass through and fail the
// test.
int LoadCode(PersonTable& table) {
    try {
        table.LoadDatabase();
    } catch (const EInOutError& error) {
        return error.Code();
    }
    return 0;
}

struct LoadCase {
    const char* name;
    PersonFiles files;
    std::vector<Person> persons;
};

std::vector<LoadCase> LoadCases() {
    // Forty characters whose first 25 are the letters up to y, so a cut one character off would
    // show a digit or miss the y.
    const std::string forty = "Abcdefghijklmnopqrstuvwxy0123456789ABCDE";
    const std::string first25 = forty.substr(0, 25);
    // The surname file alone decides how many persons there are. With surnames A, B, C and given
    // names "a", "b", Ctrl-Z, "c", "d", the given names end inside the second line: B keeps "b", C
    // gets an empty one, and the phone and mail of C are still read from their third lines. An
    // over-long line must be consumed up to its line end, or the rest of it would be taken for the
    // next person's field.
    return {
        {"four_empty_files", {"", "", "", ""}, {}},
        {"files_in_lockstep",
         {"Pop\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"},
         {{"Pop", "Ana", "0722", "a@x.ro"}, {"Ion", "Dan", "0733", "d@y.ro"}}},
        {"shorter_companion_gives_empty_fields",
         {"A\r\nB\r\nC\r\n", "a\r\n", "1\r\n2\r\n3\r\n", "x\r\ny\r\nz\r\n"},
         {{"A", "a", "1", "x"}, {"B", "", "2", "y"}, {"C", "", "3", "z"}}},
        {"longer_companion_is_ignored_past_the_surnames",
         {"A\r\n", "a\r\n", "1\r\n", "x\r\ny\r\nz\r\n"},
         {{"A", "a", "1", "x"}}},
        {"long_lines_are_cut_and_the_files_stay_in_step",
         {forty + "\r\nB\r\n", "a\r\n" + forty + "\r\n", "1\r\n2\r\n", "x\r\ny\r\n"},
         {{first25, "a", "1", "x"}, {"B", first25, "2", "y"}}},
        {"last_surname_without_line_end_is_a_person",
         {"A\r\nB", "a\r\nb\r\n", "1\r\n2\r\n", "x\r\ny"},
         {{"A", "a", "1", "x"}, {"B", "b", "2", "y"}}},
        {"extra_line_end_is_a_person_with_empty_surname",
         {"A\r\n\r\n", "a\r\nb\r\n", "1\r\n", ""},
         {{"A", "a", "1", ""}, {"", "b", "", ""}}},
        {"lone_cr_and_bare_lf_as_the_byte_format_says",
         {"A\rB\nC\r\n", "a\r\nb\r\n", "1\n2\r\n3\r\n", "x\ry\r\n"},
         {{"A", "a", "1\n2", "x"}, {"B\nC", "b", "3", "y"}}},
        {"ctrl_z_in_surnames_ends_the_persons",
         {"A\r\nB\032C\r\nD\r\n", "a\r\nb\r\nc\r\n", "1\r\n2\r\n3\r\n", "x\r\ny\r\nz\r\n"},
         {{"A", "a", "1", "x"}, {"B", "b", "2", "y"}}},
        {"ctrl_z_in_a_companion_ends_that_file",
         {"A\r\nB\r\nC\r\n", "a\r\nb\032c\r\nd\r\n", "1\r\n2\r\n3\r\n", "x\r\ny\r\nz\r\n"},
         {{"A", "a", "1", "x"}, {"B", "b", "2", "y"}, {"C", "", "3", "z"}}},
    };
}

TEST(PersonTableTest, LoadReadsTheFourFilesInLockstep) {
    // 0 hands out whole blocks and 1 a single byte per read, so line ends and Ctrl-Z also arrive
    // split across reads.
    for (const std::size_t chunk : {0, 1}) {
        for (const LoadCase& c : LoadCases()) {
            SCOPED_TRACE(std::string(c.name) + (chunk == 0 ? " / whole_reads" : " / byte_reads"));
            TempFolder folder;
            WriteFiles(folder, c.files);
            FaultyFileSystem fs;
            fs.readChunk = chunk;
            PersonTable table(fs);
            table.LoadDatabase();
            EXPECT_EQ(LoadedPersons(table), c.persons);
            EXPECT_EQ(fs.OpenFiles(), 0u);
        }
    }
}

TEST(PersonTableTest, ANewTableIsEmpty) {
    const PersonTable table;
    EXPECT_EQ(table.PersonCount(), 0);
    EXPECT_EQ(SlotsUpTo(table, 1), (std::vector<Person>{{"", "", "", ""}}));
    // The last slot can be read although no person is in it: slots up to MaxPersons exist from the
    // start, with empty texts.
    EXPECT_EQ(PersonIn(table, MaxPersons), (Person{"", "", "", ""}));
}

// No text occurs twice, so a slot's contents tell which person and which field they came from.
const PersonFiles kFivePersons = {"A\r\nB\r\nC\r\nD\r\nE\r\n", "a\r\nb\r\nc\r\nd\r\ne\r\n",
                                  "1\r\n2\r\n3\r\n4\r\n5\r\n", "x\r\ny\r\nz\r\nv\r\nw\r\n"};
const std::vector<Person> kFiveLoaded = {{"A", "a", "1", "x"},
                                         {"B", "b", "2", "y"},
                                         {"C", "c", "3", "z"},
                                         {"D", "d", "4", "v"},
                                         {"E", "e", "5", "w"}};

TEST(PersonTableTest, ALoadOverwritesOnlyTheSlotsItReads) {
    TempFolder folder;
    WriteFiles(folder, kFivePersons);
    PersonTable table;
    table.LoadDatabase();
    ASSERT_EQ(table.PersonCount(), 5);

    WriteFiles(folder, {"P\r\nQ\r\n", "p\r\nq\r\n", "8\r\n9\r\n", "m\r\nn\r\n"});
    table.LoadDatabase();
    EXPECT_EQ(table.PersonCount(), 2);
    std::vector<Person> expected = {{"P", "p", "8", "m"}, {"Q", "q", "9", "n"}};
    // Two persons were read over five: slots 1 and 2 are new, and slots 3 to 5 still hold C, D and
    // E although the count is 2.
    expected.insert(expected.end(), kFiveLoaded.begin() + 2, kFiveLoaded.end());
    EXPECT_EQ(SlotsUpTo(table, 5), expected);
}

TEST(PersonTableTest, AFileThatCannotBeOpenedLeavesTheTableAsItWas) {
    struct Case {
        const char* name;
        // A path for remove_all, which takes a single file or, for the last case, the folder with
        // all it holds.
        const char* removed;
        // 2 when a file is missing, 3 when the folder on the way to it is.
        int code;
    };
    const Case cases[] = {
        {"surname_file_missing", kSurnameFile, 2},  {"given_name_file_missing", kGivenNameFile, 2},
        {"phone_file_missing", kPhoneFile, 2},      {"mail_file_missing", kMailFile, 2},
        {"database_folder_missing", "database", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFiles(folder, kFivePersons);
        FaultyFileSystem fs;
        PersonTable table(fs);
        // This load must succeed first, so that there are five persons which the failing one could
        // spoil.
        table.LoadDatabase();

        // Different content in the files that remain: had the failed load stored even one line
        // before finding a file missing, slot 1 would no longer read A, a, 1, x. All four files
        // must therefore be open before any slot is written.
        WriteFiles(folder, {"P\r\n", "p\r\n", "8\r\n", "m\r\n"});
        std::filesystem::remove_all(c.removed);
        try {
            table.LoadDatabase();
            ADD_FAILURE() << "the load did not fail";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Code(), c.code);
            EXPECT_EQ(std::string(error.what()), EInOutError::MessageFor(c.code));
        }
        EXPECT_EQ(table.PersonCount(), 5);
        EXPECT_EQ(SlotsUpTo(table, 5), kFiveLoaded);
        // The files the failed load had opened are free again.
        EXPECT_EQ(fs.OpenFiles(), 0u);
    }
}

TEST(PersonTableTest, AReadFailureHalfWayKeepsTheCountButNotTheSlotsRead) {
    TempFolder folder;
    WriteFiles(folder, kFivePersons);
    FaultyFileSystem fs;
    PersonTable table(fs);
    table.LoadDatabase();

    // The given-name file fails when the third person's line is wanted (byte 8).
    WriteFiles(folder, {"P\r\nQ\r\nR\r\nS\r\n", "p1\r\nq1\r\nr1\r\ns1\r\n", "8\r\n9\r\n7\r\n6\r\n",
                        "m\r\nn\r\no\r\nu\r\n"});
    // Set only after the first load, which has to run undisturbed. The lines "p1" and "q1" take
    // four bytes each with their line ends, bytes 0 to 7, so byte 8 is the r of "r1".
    fs.failReadPath = kGivenNameFile;
    fs.failReadOffset = 8;
    // With one byte per read, everything before byte 8 is delivered before the failure; a larger
    // block could reach the failing byte while an earlier line is being read.
    fs.readChunk = 1;
    EXPECT_EQ(LoadCode(table), kErrorIoDevice);
    // The count changes only when a load completes, so it still says 5 although three slots have
    // been written to.
    EXPECT_EQ(table.PersonCount(), 5);
    // Fields go straight into the slot in file order, which leaves slot 3 mixed: the new surname R
    // beside the old given name, phone and mail of C.
    std::vector<Person> expected = {{"P", "p1", "8", "m"},
                                    {"Q", "q1", "9", "n"},
                                    {"R", "c", "3", "z"}};  // its surname was read already
    expected.insert(expected.end(), kFiveLoaded.begin() + 3, kFiveLoaded.end());
    EXPECT_EQ(SlotsUpTo(table, 5), expected);
    EXPECT_EQ(fs.OpenFiles(), 0u);

    // The next load starts afresh.
    fs.failReadPath.clear();
    table.LoadDatabase();
    EXPECT_EQ(table.PersonCount(), 4);
    EXPECT_EQ(PersonIn(table, 3), (Person{"R", "r1", "7", "o"}));
}

// Every byte but CR and Ctrl-Z can stand in a field: written by the line files as a person is
// added, it comes back unchanged. LF is placed first in a field too, right after a line end.
TEST(PersonTableTest, EveryByteButCrAndCtrlZRoundTripsThroughAField) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        // CR ends a line and Ctrl-Z ends the data, so neither could come back from a field. That
        // leaves 254 bytes.
        if (b != '\r' && b != kCtrlZ) {
            bytes.push_back(static_cast<char>(b));
        }
    }
    // The same bytes rotated so that LF comes first, which puts it at the start of the first
    // person's given name.
    const std::string fromLf = bytes.substr(bytes.find('\n')) + bytes.substr(0, bytes.find('\n'));
    const std::string reversed(bytes.rbegin(), bytes.rend());
    std::vector<Person> persons;
    // 254 bytes in steps of 25 make 11 persons, the last with 4 bytes per long field. The mail is
    // a single byte picked by the person's index, so the eleventh person's mail is a lone LF.
    for (std::size_t i = 0; i < bytes.size(); i += FieldWidth) {
        persons.push_back({bytes.substr(i, FieldWidth), fromLf.substr(i, FieldWidth),
                           reversed.substr(i, FieldWidth), std::string(1, bytes[i / FieldWidth])});
    }

    TempFolder folder;
    // The line files write here instead of WriteFiles, so the folder must be made before the first
    // OpenWrite.
    std::filesystem::create_directory("database");
    // kPersonFiles and the fields of Person share one order, which is what lets f index both.
    for (std::size_t f = 0; f < 4; ++f) {
        TLineFile file(kPersonFiles[f]);
        file.OpenWrite();
        for (const Person& p : persons) {
            file.WriteTextLine(p[f]);
        }
        file.Close();
    }
    PersonTable table;
    table.LoadDatabase();
    EXPECT_EQ(LoadedPersons(table), persons);
}

// The file layer hands out at most 4 KiB a read, so that every file spans several reads: the
// surname file, 62 bytes a line, about ten, the others two or more.
TEST(PersonTableTest, MoreThanMaxPersonsLinesLoadExactlyMaxPersons) {
    TempFolder folder;
    PersonFiles files;
    std::vector<Person> expected;
    // The 100 lines too many stand in all four files, so only the limit of the table can stop the
    // load, not the end of a file.
    for (std::size_t i = 1; i <= MaxPersons + 100; ++i) {
        const std::string n = std::to_string(i);
        std::string surname = "N" + n + " ";
        // Padding gives every surname line the same length whatever the digits of its number. For
        // 7 the line is "N7 " and 57 dashes, of which the load keeps "N7 " and 22 dashes.
        surname.resize(60, '-');
        files.nume += surname + "\r\n";
        files.prenume += "P" + n + "\r\n";
        files.numere += n + "\r\n";
        files.mail += "m" + n + "\r\n";
        if (i <= MaxPersons) {
            expected.push_back({surname.substr(0, FieldWidth), "P" + n, n, "m" + n});
        }
    }
    WriteFiles(folder, files);
    FaultyFileSystem fs;
    fs.readChunk = 4096;
    PersonTable table(fs);
    table.LoadDatabase();
    // Too many lines are no error: the load ends normally with the first MaxPersons persons.
    EXPECT_EQ(table.PersonCount(), MaxPersons);
    EXPECT_EQ(LoadedPersons(table), expected);
}

}  // namespace
