// Adding a person after a crash: whatever a killed add or erase left in the four files, the next
// add puts every person back on one line in all four.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "store/LineFile.h"
#include "store/PersonWriter.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Back in step after a crash

struct CrashCase {
    const char* name;
    PersonFileBytes left;                // what the killed command left in the files
    std::vector<PersonFields> expected;  // the load after one more add
};

std::vector<CrashCase> CrashCases() {
    // Before the crash: two persons in step. The killed add was adding X; the killed erase
    // empties the mail file first and the surname file last.
    const PersonFileBytes two = BytesOf({{"Pop", "Ana", "0722", "a"}, {"Ion", "Dan", "0733", "d"}});
    const PersonFields pop = {"Pop", "Ana", "0722", "a"};
    const PersonFields ion = {"Ion", "Dan", "0733", "d"};
    const PersonFields added = {"Nou", "Noua", "0799", "n"};
    const auto with = [&](const std::array<const char*, 4>& tails) {
        PersonFileBytes bytes = two;
        for (std::size_t f = 0; f < bytes.size(); ++f) {
            bytes[f] += tails[f];
        }
        return bytes;
    };
    return {
        {"add_killed_during_the_surname",
         with({"X", "", "", ""}),
         {pop, ion, {"X", "", "", ""}, added}},
        {"add_killed_after_the_surname",
         with({"Xu\r\n", "", "", ""}),
         {pop, ion, {"Xu", "", "", ""}, added}},
        {"add_killed_during_the_given_name",
         with({"Xu\r\n", "X", "", ""}),
         {pop, ion, {"Xu", "X", "", ""}, added}},
        {"add_killed_after_the_given_name",
         with({"Xu\r\n", "Xa\r\n", "", ""}),
         {pop, ion, {"Xu", "Xa", "", ""}, added}},
        {"add_killed_between_cr_and_lf",
         with({"Xu\r\n", "Xa\r\n", "07\r", ""}),
         {pop, ion, {"Xu", "Xa", "07", ""}, added}},
        {"add_killed_before_the_mail",
         with({"Xu\r\n", "Xa\r\n", "0700\r\n", ""}),
         {pop, ion, {"Xu", "Xa", "0700", ""}, added}},
        {"add_killed_during_the_mail",
         with({"Xu\r\n", "Xa\r\n", "0700\r\n", "x@"}),
         {pop, ion, {"Xu", "Xa", "0700", "x@"}, added}},
        {"two_adds_killed_after_their_surnames",
         with({"Xu\r\nYu\r\n", "", "", ""}),
         {pop, ion, {"Xu", "", "", ""}, {"Yu", "", "", ""}, added}},
        {"erase_killed_after_the_mail",
         {two[0], two[1], two[2], ""},
         {{"Pop", "Ana", "0722", ""}, {"Ion", "Dan", "0733", ""}, added}},
        {"erase_killed_after_the_phone",
         {two[0], two[1], "", ""},
         {{"Pop", "Ana", "", ""}, {"Ion", "Dan", "", ""}, added}},
        {"erase_killed_before_the_surname",
         {two[0], "", "", ""},
         {{"Pop", "", "", ""}, {"Ion", "", "", ""}, added}},
    };
}

TEST(PersonWriterTest, AnAddAfterACrashPutsEveryPersonOnOneLineInAllFour) {
    for (const CrashCase& c : CrashCases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersonFiles(folder, c.left);
        EXPECT_EQ(PersonWriter().Add({"Nou", "Noua", "0799", "n"}), TAddResult::Added);
        EXPECT_EQ(LoadPersons(), c.expected);
        // And the files are in step again: every file ends with the same number of lines.
        const PersonFileState after = ReadPersonFiles(folder);
        for (std::size_t f = 1; f < after.size(); ++f) {
            EXPECT_EQ(CountLines(*after[f]), CountLines(*after[0])) << kPersonFiles[f];
        }
    }
}

}  // namespace
