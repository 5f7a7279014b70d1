// The edits a sync stores in one change: the exact bytes replacements, removals and additions
// leave in the four files, the plans refused whole because a line no longer holds what they
// expect, the full table, and the edits refused before any file is touched.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/PersonEdits.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

// Turns fixture bytes into the type ReadPersonFiles answers with, so that the two can be compared
// directly.
PersonFileState StateOf(const PersonFileBytes& bytes) {
    PersonFileState state;
    for (std::size_t f = 0; f < bytes.size(); ++f) {
        state[f] = bytes[f];
    }
    return state;
}

// The four persons differ from each other in every field, so putting one in place of another must
// change all four files.
const PersonFields kPop = {"Pop", "Ana", "0722", "a"};
const PersonFields kIon = {"Ion", "Dan", "0733", "d"};
const PersonFields kLup = {"Lup", "Eva", "0744", "e"};
const PersonFields kNew = {"Nou", "Noua", "0799", "n"};

struct EditCase {
    const char* name;
    PersonFileBytes before;
    // Three lists in this order: replacements as line, expected fields and new fields; removals as
    // line and expected fields; additions as fields alone. Lines count from 0.
    TPersonEdits edits;
    // Changed and DatabaseFull are answers, not exceptions; edits that cannot be stored at all
    // throw instead, as the last test of these shows.
    TEditResult result;
    std::optional<PersonFileBytes> after;  // none: the files stay as they were
    std::vector<std::string> synced;       // the files put on the disk, the journal first
};

std::vector<EditCase> EditCases() {
    // 25 letters and then five digits, so the cut at FieldWidth falls exactly between them.
    const std::string thirty = "Abcdefghijklmnopqrstuvwxy01234";
    // The order expected when the table grows, here from three persons to four: surname file
    // first. The other cases that touch several files do not grow, and expect the mail file first
    // and the surname file last. A file whose bytes stay the same is not in the list.
    const std::vector<std::string> all = {kJournalFile, kSurnameFile, kGivenNameFile, kPhoneFile,
                                          kMailFile};
    return {
        {"a_replacement_changes_its_line_in_every_file_and_nothing_else",
         BytesOf({kPop, kIon, kLup}),
         {{{1, kIon, {"Man", "Ada", "0755", "m"}}}, {}, {}},
         TEditResult::Applied,
         BytesOf({kPop, {"Man", "Ada", "0755", "m"}, kLup}),
         {kJournalFile, kMailFile, kPhoneFile, kGivenNameFile, kSurnameFile}},
        {"a_replacement_that_changes_one_field_writes_one_file",
         BytesOf({kPop, kIon}),
         {{{0, kPop, {"Pop", "Ana", "0722", "a@x.ro"}}}, {}, {}},
         TEditResult::Applied,
         PersonFileBytes{"Pop\r\nIon\r\n", "Ana\r\nDan\r\n", "0722\r\n0733\r\n", "a@x.ro\r\nd\r\n"},
         {kJournalFile, kMailFile}},
        {"a_removal_moves_the_lines_after_it_up",
         BytesOf({kPop, kIon, kLup}),
         {{}, {{0, kPop}}, {}},
         TEditResult::Applied,
         BytesOf({kIon, kLup}),
         {kJournalFile, kMailFile, kPhoneFile, kGivenNameFile, kSurnameFile}},
        {"replacements_removals_and_additions_at_once",
         BytesOf({kPop, kIon, kLup}),
         {{{2, kLup, {"Lup", "Eva", "0745", "e"}}}, {{0, kPop}, {1, kIon}}, {kNew, kPop, kIon}},
         TEditResult::Applied,
         BytesOf({{"Lup", "Eva", "0745", "e"}, kNew, kPop, kIon}),
         all},
        {"line_ends_and_a_ctrl_z_tail_stay_as_they_were",
         {"Pop\rIon", "Ana\rDan\032x", "0722\r0733", "a\r\nd"},
         {{{1, kIon, kLup}}, {}, {}},
         TEditResult::Applied,
         PersonFileBytes{"Pop\rLup\r\n", "Ana\rEva\r\n\032x", "0722\r0744\r\n", "a\r\ne\r\n"},
         {kJournalFile, kMailFile, kPhoneFile, kGivenNameFile, kSurnameFile}},
        {"a_short_companion_is_filled_only_where_a_field_is_stored",
         {"Pop\r\nIon\r\nLup\r\n", "Ana\r\n", "0722", ""},
         {{{2, {"Lup", "", "", ""}, {"Lup", "Eva", "", ""}}}, {{1, {"Ion", "", "", ""}}}, {}},
         TEditResult::Applied,
         PersonFileBytes{"Pop\r\nLup\r\n", "Ana\r\nEva\r\n", "0722", ""},
         {kJournalFile, kGivenNameFile, kSurnameFile}},
        {"a_long_companion_keeps_its_extra_lines_after_the_added_ones",
         {"Pop\r\n", "Ana\r\nX\r\nY", "0722\r\n", "a\r\n"},
         {{}, {{0, kPop}}, {kNew}},
         TEditResult::Applied,
         PersonFileBytes{"Nou\r\n", "Noua\r\nX\r\nY", "0799\r\n", "n\r\n"},
         {kJournalFile, kMailFile, kPhoneFile, kGivenNameFile, kSurnameFile}},
        {"the_expected_field_is_what_a_load_reads_the_first_25_characters",
         {thirty + "\r\n", "Ana\r\n", "0722\r\n", "a\r\n"},
         {{}, {{0, {thirty.substr(0, FieldWidth), "Ana", "0722", "a"}}}, {}},
         TEditResult::Applied,
         PersonFileBytes{"", "", "", ""},
         {kJournalFile, kMailFile, kPhoneFile, kGivenNameFile, kSurnameFile}},
        {"a_field_changed_since_the_plan_refuses_all",
         BytesOf({kPop, kIon}),
         {{{0, kPop, kLup}}, {{1, {"Ion", "Dan", "0733", "x"}}}, {kNew}},
         TEditResult::Changed,
         std::nullopt,
         {}},
        {"a_line_that_no_longer_exists_refuses_all",
         BytesOf({kPop}),
         {{{0, kPop, kLup}}, {{1, kIon}}, {}},
         TEditResult::Changed,
         std::nullopt,
         {}},
        {"a_full_field_is_no_match_for_its_first_25_characters_plus_more",
         {thirty + "\r\n", "", "", ""},
         {{}, {{0, {thirty, "", "", ""}}}, {}},
         TEditResult::Changed,
         std::nullopt,
         {}},
        {"a_replacement_with_the_same_fields_touches_no_file",
         BytesOf({kPop}),
         {{{0, kPop, kPop}}, {}, {}},
         TEditResult::Applied,
         std::nullopt,
         {}},
        {"no_edit_at_all_is_applied", BytesOf({kPop}), {}, TEditResult::Applied, std::nullopt, {}},
    };
}

TEST(PersonWriterTest, EditsChangeTheirLinesAndLeaveEveryOtherByte) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersonFiles(folder, c.before);
        // Records which files are synced, in order, and how many are still open, for the checks
        // below.
        FaultyFileSystem fs;
        EXPECT_EQ(PersonWriter(fs).ApplyEdits(c.edits), c.result);
        // A case without after bytes must leave the files as they were, whether it was refused or
        // had nothing to change.
        EXPECT_EQ(ReadPersonFiles(folder), StateOf(c.after.value_or(c.before)));
        EXPECT_EQ(fs.SyncedFiles(), c.synced);
        // The journal exists only while a change is under way. One left behind after a finished or
        // refused change fails the case.
        EXPECT_FALSE(std::filesystem::exists(kJournalFile));
        EXPECT_EQ(fs.OpenFiles(), 0u);
    }
}

// The persons after the change count, not the persons before it or the additions alone.
TEST(PersonWriterTest, EditsThatWouldPassMaxPersonsWriteNothing) {
    TempFolder folder;
    // A full table: MaxPersons - 1 times the same person, then kIon on the last line, numbered
    // MaxPersons - 1 because lines count from 0.
    std::vector<PersonFields> persons(MaxPersons - 1, kPop);
    persons.push_back(kIon);
    WritePersons(folder, persons);
    const PersonFileState before = ReadPersonFiles(folder);
    PersonWriter writer;
    EXPECT_EQ(writer.ApplyEdits({{{0, kPop, kLup}}, {}, {kNew}}), TEditResult::DatabaseFull);
    EXPECT_EQ(ReadPersonFiles(folder), before);

    // The same plan with one removal ends at exactly MaxPersons and is applied. It also shows that
    // a refusal leaves the writer usable.
    EXPECT_EQ(writer.ApplyEdits({{{0, kPop, kLup}}, {{MaxPersons - 1, kIon}}, {kNew}}),
              TEditResult::Applied);
    const std::vector<PersonFields> loaded = LoadPersons();
    ASSERT_EQ(loaded.size(), MaxPersons);
    // The replaced person keeps its place at the front, and the added one comes last, where the
    // removed kIon stood.
    EXPECT_EQ(loaded.front(), kLup);
    EXPECT_EQ(loaded.back(), kNew);
}

// A new field with a control character, or a line named by two edits, is refused before any
// file is opened.
TEST(PersonWriterTest, EditsThatCannotBeStoredAreRefusedBeforeAnyFileIsTouched) {
    struct Row {
        const char* name;
        TPersonEdits edits;
        int code;
    };
    // Each expected field set matches what the files hold, so a refusal can only come from the
    // edits themselves. In the second row the first addition is fine; the bad one after it is
    // enough to refuse both.
    const Row rows[] = {
        {"a_replacement_with_a_line_end",
         {{{0, kPop, {"Pop", "A\r\nB", "", ""}}}, {}, {}},
         kErrorControlCharacter},
        {"an_addition_with_a_ctrl_z",
         {{}, {}, {kNew, {"N\032", "", "", ""}}},
         kErrorControlCharacter},
        {"a_line_replaced_twice",
         {{{0, kPop, kIon}, {0, kPop, kLup}}, {}, {}},
         kErrorInvalidParameter},
        {"a_line_replaced_and_removed",
         {{{0, kPop, kIon}}, {{0, kPop}}, {}},
         kErrorInvalidParameter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        WritePersons(folder, {kPop, kIon});
        const PersonFileState before = ReadPersonFiles(folder);
        FaultyFileSystem fs;
        PersonWriter writer(fs);
        EXPECT_EQ(CodeOf([&] { writer.ApplyEdits(row.edits); }), row.code);
        // Stronger than the comparison of bytes that follows: not even a read or a journal may be
        // started for such a plan.
        EXPECT_EQ(fs.OpenCalls(), 0);
        EXPECT_EQ(ReadPersonFiles(folder), before);
    }
}

}  // namespace
