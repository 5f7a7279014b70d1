// Adding and erasing persons: the exact bytes an add writes, the files an erase leaves, what is
// on the disk before a command returns, and the full table.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "store/FileSystem.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonEdits.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"
#include "tests/store/PersonFileStates.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

// Also the number of fields of a person: field f goes into kPersonFiles[f], in the order surname,
// given name, phone, mail, so one index serves both.
constexpr std::size_t kFileCount = std::size(kPersonFiles);

// The journal, then the files named, in that order.
template <std::size_t N>
std::vector<std::string> JournalThen(const char* const (&files)[N]) {
    // The journal leads the list because it must be on the disk before the first person file
    // changes. Taking the files as an array reference lets the compiler deduce N, so a plain array
    // of any length can be passed.
    std::vector<std::string> paths = {kJournalFile};
    paths.insert(paths.end(), std::begin(files), std::end(files));
    return paths;
}

PersonFileBytes kAlignedTwo() {
    return BytesOf({{"Pop", "Ana", "0722", "a"}, {"Ion", "Dan", "0733", "d"}});
}

// ---------------------------------------------------------------------------------------------
// The bytes an add writes

struct AddCase {
    // Shown in the trace, so that a failure in the table names its case.
    const char* name;
    // Raw bytes, one string per file in the order of kPersonFiles; they may be out of step or hold
    // a Ctrl-Z tail.
    PersonFileBytes before;
    // Added one after the other, each by a command of its own, so the second person meets the
    // files as the first add left them.
    std::vector<PersonFields> added;
    PersonFileBytes after;
};

// The surname file decides the new person's line, and the other three are brought to it. Only CR
// or CR LF ends a line, so "Pop\n" is an unended line and gets "\r\n" before Ion is written, while
// "Pop\r" is already ended and gets nothing.
std::vector<AddCase> AddCases() {
    // 25 letters and 5 digits: five characters more than a load shows, so a writer that cut to the
    // loaded width would lose "01234" here.
    const std::string thirty = "Abcdefghijklmnopqrstuvwxy01234";
    return {
        {"four_empty_boxes_write_a_line_end_alone_each",
         {"", "", "", ""},
         {{"", "", "", ""}},
         {"\r\n", "\r\n", "\r\n", "\r\n"}},
        {"after_persons_in_step",
         {"Pop\r\n", "Ana\r\n", "0722\r\n", "a@x.ro\r\n"},
         {{"Ion", "Dan", "0733", "d@y.ro"}},
         {"Pop\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"}},
        {"thirty_characters_are_written_in_full",
         {"", "", "", ""},
         {{thirty, thirty, thirty, thirty}},
         {thirty + "\r\n", thirty + "\r\n", thirty + "\r\n", thirty + "\r\n"}},
        {"blanks_at_either_end_are_kept",
         {"", "", "", ""},
         {{" Pop ", "  Ana", "0722  ", " "}},
         {" Pop \r\n", "  Ana\r\n", "0722  \r\n", " \r\n"}},
        {"the_same_person_twice_is_stored_twice",
         {"", "", "", ""},
         {{"Pop", "Ana", "1", "m"}, {"Pop", "Ana", "1", "m"}},
         {"Pop\r\nPop\r\n", "Ana\r\nAna\r\n", "1\r\n1\r\n", "m\r\nm\r\n"}},
        {"a_last_line_without_line_end_is_ended_first",
         {"Pop", "Ana", "0722", "a@x.ro"},
         {{"Ion", "Dan", "0733", "d@y.ro"}},
         {"Pop\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"}},
        {"a_lone_cr_is_a_line_end",
         {"Pop\r", "Ana\r", "0722\r", "a@x.ro\r"},
         {{"Ion", "Dan", "0733", "d@y.ro"}},
         {"Pop\rIon\r\n", "Ana\rDan\r\n", "0722\r0733\r\n", "a@x.ro\rd@y.ro\r\n"}},
        {"a_bare_lf_is_no_line_end",
         {"Pop\n", "Ana\r\n", "0722\r\n", "a@x.ro\r\n"},
         {{"Ion", "Dan", "0733", "d@y.ro"}},
         {"Pop\n\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"}},
        {"a_ctrl_z_tail_is_cut_and_the_new_end_looked_at",
         {"Pop\r\n\032junk", "Ana\032junk\r\n", "0722\r\n", "a@x.ro\r\n\032"},
         {{"Ion", "Dan", "0733", "d@y.ro"}},
         {"Pop\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"}},
        {"a_ctrl_z_before_the_last_128_bytes_ends_the_data_there_too",
         {"Pop\r\n\032" + std::string(200, 'x'), "Ana\r\n", "0722\r\n", "a@x.ro\r\n"},
         {{"Ion", "Dan", "0733", "d@y.ro"}},
         {"Pop\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"}},
        {"companions_a_crash_left_short_are_filled_up",
         {"Pop\r\nIon\r\nLup\r\n", "Ana\r\nDan\r\n", "0722\r\n", ""},
         {{"Man", "Eva", "0755", "e@z.ro"}},
         {"Pop\r\nIon\r\nLup\r\nMan\r\n", "Ana\r\nDan\r\n\r\nEva\r\n", "0722\r\n\r\n\r\n0755\r\n",
          "\r\n\r\n\r\ne@z.ro\r\n"}},
        {"a_longer_companion_gets_the_field_on_the_new_persons_line",
         {"Pop\r\n", "Ana\r\nDan\r\n", "0722\r\n", "a@x.ro\r\n"},
         {{"Ion", "Eva", "0733", "d@y.ro"}},
         {"Pop\r\nIon\r\n", "Ana\r\nEva\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd@y.ro\r\n"}},
        {"a_longer_phone_file_keeps_its_extra_lines_after_the_new_one",
         {"Pop\r\n", "Ana\r\n", "0722\r\nx\ry\r\nz", "a@x.ro\r\n"},
         {{"Ion", "Eva", "0733", "d@y.ro"}},
         {"Pop\r\nIon\r\n", "Ana\r\nEva\r\n", "0722\r\n0733\r\nx\ry\r\nz", "a@x.ro\r\nd@y.ro\r\n"}},
        {"a_longer_mail_file_with_a_ctrl_z_keeps_it_in_place",
         {"", "", "", "a\r\nb\n\r\n\032c"},
         {{"Ion", "Eva", "0733", "d@y.ro"}},
         {"Ion\r\n", "Eva\r\n", "0733\r\n", "d@y.ro\r\na\r\nb\n\r\n\032c"}},
    };
}

// Every case through the add and through the edits that only add: both put the new persons
// on the same bytes.
TEST(PersonWriterTest, AnAddAppendsOneLineToEachFile) {
    for (const AddCase& c : AddCases()) {
        // The folder is made anew for each combination, so both ways in start from the same bytes
        // and are held to the same result.
        for (const bool asEdits : {false, true}) {
            // 0 stands for whole reads and 1 for reads of a single byte: the search for line ends
            // and Ctrl-Z must not depend on how much one read returns, for instance when CR and LF
            // arrive apart.
            for (const std::size_t chunk : {0, 1}) {
                SCOPED_TRACE(std::string(c.name) + (asEdits ? " / edits" : " / add") +
                             (chunk == 0 ? " / whole_reads" : " / byte_reads"));
                TempFolder folder;
                WritePersonFiles(folder, c.before);
                FaultyFileSystem fs;
                fs.readChunk = chunk;
                PersonWriter writer(fs);
                for (const PersonFields& person : c.added) {
                    if (asEdits) {
                        TPersonEdits edits;
                        // Only additions are set, so the edits have nothing else to apply and must
                        // match a plain add.
                        edits.additions = {person};
                        EXPECT_EQ(writer.ApplyEdits(edits), TEditResult::Applied);
                    } else {
                        EXPECT_EQ(writer.Add(person), TAddResult::Added);
                    }
                }
                EXPECT_EQ(ReadPersonFiles(folder), StateOf(c.after));
                // Checked while the writer still exists: the files must be closed by the end of
                // the command, not by the writer's destructor.
                EXPECT_EQ(fs.OpenFiles(), 0u);
            }
        }
    }
}

// Same shape as AddCase, but here all of the added persons go through one AddMany call.
struct BatchCase {
    const char* name;
    PersonFileBytes before;
    std::vector<PersonFields> added;
    PersonFileBytes after;
};

TEST(PersonWriterTest, ABatchAddWritesEveryPersonInOrderInOneStep) {
    const BatchCase cases[] = {
        {"after_persons_in_step",
         {"Pop\r\n", "Ana\r\n", "0722\r\n", "a\r\n"},
         {{"Ion", "Dan", "0733", "d"}, {"Lup", "Eva", "0744", "e"}},
         {"Pop\r\nIon\r\nLup\r\n", "Ana\r\nDan\r\nEva\r\n", "0722\r\n0733\r\n0744\r\n",
          "a\r\nd\r\ne\r\n"}},
        {"short_and_long_companions",
         {"Pop\r\nIon", "Ana\r\n", "0722\r\n0733\r\nx\r\ny", ""},
         {{"Lup", "Eva", "0744", "e"}, {"Man", "Ada", "0755", "m"}},
         {"Pop\r\nIon\r\nLup\r\nMan\r\n", "Ana\r\n\r\nEva\r\nAda\r\n",
          "0722\r\n0733\r\n0744\r\n0755\r\nx\r\ny", "\r\n\r\ne\r\nm\r\n"}},
        {"an_empty_list_changes_nothing",
         {"Pop", "Ana\032x", "", "a\r\nb\r\n"},
         {},
         {"Pop", "Ana\032x", "", "a\r\nb\r\n"}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersonFiles(folder, c.before);
        FaultyFileSystem fs;
        EXPECT_EQ(PersonWriter(fs).AddMany(c.added), TAddResult::Added);
        EXPECT_EQ(ReadPersonFiles(folder), StateOf(c.after));
        EXPECT_EQ(fs.OpenFiles(), 0u);
        // One write of each changed file, after the journal's.
        const std::vector<std::string> synced =
            c.added.empty() ? std::vector<std::string>{} : JournalThen(kPersonFiles);
        // Two persons still give five syncs: the journal and each of the four files once, not once
        // per person. An empty list must give none, not even the journal's, and leaves unended
        // lines and Ctrl-Z tails alone.
        EXPECT_EQ(fs.SyncedFiles(), synced);
    }
}

TEST(PersonWriterTest, ABatchThatWouldPassMaxPersonsWritesNothing) {
    TempFolder folder;
    // 497 persons, as the table holds 500: room for three more.
    std::vector<PersonFields> persons(MaxPersons - 3, PersonFields{"N", "P", "1", "m"});
    WritePersons(folder, persons);
    const PersonFileState before = ReadPersonFiles(folder);
    PersonWriter writer;
    // 497 + 4 = 501, one too many. The batch is refused as a whole; the three persons that would
    // still fit are not written.
    const std::vector<PersonFields> four(4, PersonFields{"Nou", "Nou", "2", "n"});
    EXPECT_EQ(writer.AddMany(four), TAddResult::DatabaseFull);
    EXPECT_EQ(ReadPersonFiles(folder), before);

    // 497 + 3 = 500 fills the table exactly, which shows that the limit itself is allowed and that
    // the refusal before it left nothing behind.
    const std::vector<PersonFields> three(3, PersonFields{"Nou", "Nou", "2", "n"});
    EXPECT_EQ(writer.AddMany(three), TAddResult::Added);
    EXPECT_EQ(LoadPersons().size(), MaxPersons);
    // An empty batch succeeds even on a full table, since it passes no limit; a single person more
    // does not.
    EXPECT_EQ(writer.AddMany({}), TAddResult::Added);
    EXPECT_EQ(writer.Add({"Nou", "Nou", "2", "n"}), TAddResult::DatabaseFull);
}

// Every control character in every field, through the single add and inside a batch whose
// first person is fine: refused before any file is opened.
TEST(PersonWriterTest, AFieldWithAControlCharacterIsRefusedBeforeAnyFileIsTouched) {
    TempFolder folder;
    WritePersonFiles(folder, kAlignedTwo());
    const PersonFileState before = ReadPersonFiles(folder);
    std::vector<std::string> bad;
    // Codes 0 to 31, each placed inside the text, so a check of the first or last character alone
    // would not find it.
    for (int c = 0; c < 0x20; ++c) {
        // Built with a count and a character because a zero byte in a plain literal would end the
        // text there.
        bad.push_back("Po" + std::string(1, static_cast<char>(c)) + "p");
    }
    bad.push_back("Pop\x7F");
    // Written as it is, this field would take two lines in its file and push the later persons out
    // of step with the other three.
    bad.push_back("Given\r\nLine2");
    for (std::size_t f = 0; f < kFileCount; ++f) {
        for (const std::string& text : bad) {
            SCOPED_TRACE(std::string(kPersonFiles[f]) + " / " + testing::PrintToString(text));
            PersonFields fields = {"Nou", "Nou", "Nou", "Nou"};
            fields[f] = text;
            FaultyFileSystem fs;
            // Without this trap, a command that opened the file first and refused the field
            // afterwards would pass too, as the bytes would be unchanged either way.
            fs.refuseOpenPath = kSurnameFile;  // an open would show as code 5
            fs.refuseOpenCode = kErrorAccessDenied;
            PersonWriter writer(fs);
            EXPECT_EQ(CodeOf([&] { writer.Add(fields); }), kErrorControlCharacter);
            // The bad person comes second, so the whole list has to be checked before the first
            // person is written.
            EXPECT_EQ(CodeOf([&] {
                          writer.AddMany({{"Ok", "Ok", "Ok", "Ok"}, fields});
                      }),
                      kErrorControlCharacter);
            EXPECT_EQ(ReadPersonFiles(folder), before);
        }
    }
    // Bytes from 0x80 up are characters of the code page and are stored.
    EXPECT_EQ(PersonWriter().Add({"\xDE\xFE", "\x80", "\xFF", "\xA0"}), TAddResult::Added);
    // The load must give back the same bytes, neither refused nor converted.
    EXPECT_EQ(LoadPersons().back(), (PersonFields{"\xDE\xFE", "\x80", "\xFF", "\xA0"}));
}

TEST(PersonWriterTest, ALoadShowsTheFirst25CharactersOfAnAddedField) {
    TempFolder folder;
    WritePersonFiles(folder, {"", "", "", ""});
    const std::string thirty = "Abcdefghijklmnopqrstuvwxy01234";
    PersonWriter writer;
    // The writer keeps all thirty characters in the file; the cut to FieldWidth happens on
    // loading.
    writer.Add({thirty, "", " Ana ", "m"});
    // Ends at the "y": the five digits are dropped.
    const std::string first25 = thirty.substr(0, FieldWidth);
    EXPECT_EQ(LoadPersons(), (std::vector<PersonFields>{{first25, "", " Ana ", "m"}}));
}

TEST(PersonWriterTest, ErasingMissingFilesMakesThemAndTheNextPersonIsLineOne) {
    TempFolder folder;
    // The given name and mail files are left out on purpose, so the erase has two files to empty
    // and two to make.
    folder.Write(kSurnameFile, "Pop\r\nIon\r\n");
    folder.Write(kPhoneFile, "0722\r\n");
    FaultyFileSystem fs;
    PersonWriter writer(fs);
    writer.EraseAll();
    EXPECT_EQ(ReadPersonFiles(folder), kFourEmptyFiles);
    EXPECT_EQ(LoadPersons(), std::vector<PersonFields>{});
    // The journal's making, the two files made and the journal's removal are on the disk with
    // their folder.
    EXPECT_EQ(fs.SyncedFolders(), (std::vector<std::string>{"database", "database", "database"}));

    writer.Add({"Lup", "Eva", "0755", "e@z.ro"});
    EXPECT_EQ(ReadPersonFiles(folder), StateOf({"Lup\r\n", "Eva\r\n", "0755\r\n", "e@z.ro\r\n"}));
    EXPECT_EQ(fs.OpenFiles(), 0u);
}

TEST(PersonWriterTest, EveryChangedFileIsOnTheDiskBeforeTheCommandReturns) {
    TempFolder folder;
    WritePersons(folder, {{"Pop", "Ana", "0722", "a@x.ro"}});
    {
        SCOPED_TRACE("add: the surname file first");
        FaultyFileSystem fs;
        // All four files exist already, so the folder is synced for the journal alone: twice,
        // against three times when files have to be made.
        PersonWriter(fs).Add({"Ion", "Dan", "0733", "d@y.ro"});
        EXPECT_EQ(fs.SyncedFiles(), JournalThen(kPersonFiles));
        // The journal's name before the first change, its removal after the last.
        EXPECT_EQ(fs.SyncedFolders(), (std::vector<std::string>{"database", "database"}));
    }
    {
        SCOPED_TRACE("erase: the surname file last");
        // A fresh file system, so its lists hold the erase's syncs without those of the add before
        // it.
        FaultyFileSystem fs;
        PersonWriter(fs).EraseAll();
        // Surnames go last because their lines decide how many persons there are: an erase stopped
        // halfway leaves persons with blank fields, which the next add can bring back in step.
        const char* const reversed[] = {kMailFile, kPhoneFile, kGivenNameFile, kSurnameFile};
        EXPECT_EQ(fs.SyncedFiles(), JournalThen(reversed));
        EXPECT_EQ(fs.SyncedFolders(), (std::vector<std::string>{"database", "database"}));
    }
}

// The lines a reader finds in a file, read with the line files themselves.
std::size_t LinesRead(const char* path) {
    TLineFile file(path);
    file.OpenRead();
    std::size_t lines = 0;
    // The end is tested before each read, so an empty file, or one that begins with Ctrl-Z, counts
    // as no lines.
    for (; !file.AtEnd(); ++lines) {
        file.ReadTextLine(0);
    }
    return lines;
}

// Line files and the add agree on where a line ends: whatever bytes a person file ends in, the
// new person lands on the line after the last one the loader finds, in every file, also in a
// companion longer than the surname file.
TEST(PersonWriterTest, TheNewPersonLandsOnTheLineAfterTheLastOneLoaded) {
    // Endings that are easy to miscount: "A\nB\nC" is one line, "A\rB" two, "A\r\r\n" two with the
    // second blank, and "A\r\032\n" one, because the data stops at the Ctrl-Z.
    const std::string contents[] = {
        "",        "A",         "A\r\n", "A\r",      "A\n",       "A\r\n\r\n",
        "A\r\r\n", "\r\n",      "\n\r",  "A\nB\nC",  "A\r\n\032", "A\032",
        "\032",    "A\r\032\n", "A\rB",  "A\r\nB\r", "A\r\n\n\r", "\r\n\r\n\r\nx",
    };
    for (const std::string& surnames : contents) {
        // Each ending is paired with each, 18 times 18, so the mail file comes out shorter than,
        // equal to and longer than the surname file.
        for (const std::string& mails : contents) {
            SCOPED_TRACE(testing::PrintToString(surnames) + " / " + testing::PrintToString(mails));
            TempFolder folder;
            WritePersonFiles(folder, {surnames, "", "", mails});
            // Counted before the add, which changes the file.
            const std::size_t persons = LinesRead(kSurnameFile);

            PersonWriter().Add({"Nou", "Nou", "Nou", "Nou"});
            const std::vector<PersonFields> after = LoadPersons();
            // An assertion that stops the test, because back() on an empty list would be
            // undefined.
            ASSERT_EQ(after.size(), persons + 1);
            EXPECT_EQ(after.back(), (PersonFields{"Nou", "Nou", "Nou", "Nou"}));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The full table

TEST(PersonWriterTest, The500thPersonIsAcceptedAndThe501stRefused) {
    TempFolder folder;
    std::vector<PersonFields> persons;
    // Runs from 1 to 499 and leaves exactly one place free. The number in each field makes the
    // persons distinct, so a shifted line would show.
    for (std::size_t i = 1; i < MaxPersons; ++i) {
        const std::string n = std::to_string(i);
        persons.push_back({"N" + n, "P" + n, n, "m" + n});
    }
    WritePersons(folder, persons);
    FaultyFileSystem fs;
    PersonWriter writer(fs);
    EXPECT_EQ(writer.Add({"Ultimul", "U", "500", "u"}), TAddResult::Added);
    // Taken after the 500th add, as the state that the refused one must leave.
    const PersonFileState full = ReadPersonFiles(folder);

    EXPECT_EQ(writer.Add({"Prea", "Mult", "501", "p"}), TAddResult::DatabaseFull);
    EXPECT_EQ(ReadPersonFiles(folder), full);
    EXPECT_EQ(fs.OpenFiles(), 0u);
    const std::vector<PersonFields> loaded = LoadPersons();
    ASSERT_EQ(loaded.size(), MaxPersons);
    EXPECT_EQ(loaded.back(), (PersonFields{"Ultimul", "U", "500", "u"}));

    // A full surname file wins over short companions and a Ctrl-Z tail: nothing is cut either.
    folder.Write(kMailFile, "m1\r\n\032tail");
    // The mail file now holds one line and a tail. An add that went ahead would cut the tail and
    // fill up with blank lines, so equal bytes afterwards show that the limit is checked before
    // any such repair.
    const PersonFileState shortMail = ReadPersonFiles(folder);
    EXPECT_EQ(writer.Add({"Prea", "Mult", "501", "p"}), TAddResult::DatabaseFull);
    EXPECT_EQ(ReadPersonFiles(folder), shortMail);
}

}  // namespace
