// The scan of the loaded persons into the result table, the list labels and the arithmetic
// from a list position to its slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ResultTable.h"
#include "store/PersonTable.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// Writes the four person files and loads them.
void Load(PersonTable& table, const std::vector<PersonFields>& persons) {
    // LoadDatabase takes no path, so the folder and its files must be in place before the call.
    // The folder object ends with this function; the tests then work on the loaded table alone.
    TempFolder folder;
    WritePersons(folder, persons);
    table.LoadDatabase();
}

std::vector<std::string> Surnames(const ResultTable& results) {
    std::vector<std::string> names;
    // Slots count from 1, so the last match is at ResultCount() itself and an empty result never
    // enters the loop.
    for (std::size_t k = 1; k <= results.ResultCount(); ++k) {
        names.push_back(results.Slot(k).Nume.Str());
    }
    return names;
}

class ResultTableTest : public testing::Test {
  protected:
    void SetUp() override {
        // The expected lists below depend on these gaps and repeats: "Pop" twice, the second
        // person without given name and mail, the third without a number, the fourth without
        // surname and mail. "0722 5" shares its start with "0722" but is not equal to it.
        Load(persons, {{"Pop", "Ana", "0722", "ana@x.ro"},
                       {"Ionescu", "", "0723", ""},
                       {"Pop", "Dan", "", "dan@x.ro"},
                       {"", "Ion", "0722 5", ""}});
    }
    PersonTable persons;
    ResultTable results;
};

TEST_F(ResultTableTest, MatchesAreCopiedInFileOrder) {
    struct Case {
        const char* name;
        TMatchRule rule;
        TSearchField field;
        const char* input;
        std::vector<std::string> surnames;
    };
    // As an example, the prefix "072" takes 0722, 0723 and "0722 5" but not Dan's empty number,
    // which gives Pop, Ionescu and an empty surname. The exact "0722" takes the first person only.
    const Case cases[] = {
        {"surname_twice", TMatchRule::Exact, TSearchField::Nume, "Pop", {"Pop", "Pop"}},
        {"empty_surname", TMatchRule::Exact, TSearchField::Nume, "", {""}},
        {"empty_given_name", TMatchRule::Exact, TSearchField::Prenume, "", {"Ionescu"}},
        {"empty_mail", TMatchRule::Exact, TSearchField::Mail, "", {"Ionescu", ""}},
        {"phone", TMatchRule::Exact, TSearchField::Numar, "0722", {"Pop"}},
        {"first_letter", TMatchRule::FirstLetter, TSearchField::Nume, "P", {"Pop", "Pop"}},
        {"prefix", TMatchRule::Prefix, TSearchField::Numar, "072", {"Pop", "Ionescu", ""}},
        {"nobody", TMatchRule::Exact, TSearchField::Nume, "pop", {}},
        {"everybody", TMatchRule::All, TSearchField::Nume, "", {"Pop", "Ionescu", "Pop", ""}},
    };
    for (const Case& c : cases) {
        // The same result table serves every row with no Clear between them, so a scan that added
        // to the earlier matches would show up here as a wrong count.
        const std::uint16_t count = results.Scan(persons, c.rule, c.field, c.input);
        EXPECT_EQ(count, c.surnames.size()) << c.name;
        EXPECT_EQ(Surnames(results), c.surnames) << c.name;
    }
    // Whole records are copied, all four fields.
    results.Scan(persons, TMatchRule::Exact, TSearchField::Nume, "Pop");
    // The second match for "Pop" is the third person loaded, hence slot 2 on one side and slot 3
    // on the other.
    EXPECT_EQ(results.Slot(2), persons.Slot(3));
}

// The first scan leaves Pop, Ionescu, Pop and an empty surname in slots 1 to 4. The second writes
// slot 1 alone and the count drops from 4 to 1, so a reader must stop at ResultCount, as Surnames
// does.
TEST_F(ResultTableTest, AScanReplacesTheMatchesButClearsNoSlot) {
    results.Scan(persons, TMatchRule::All, TSearchField::Nume, "");
    results.Scan(persons, TMatchRule::Exact, TSearchField::Nume, "Ionescu");
    EXPECT_EQ(results.ResultCount(), 1);
    EXPECT_EQ(results.Slot(1).Nume, "Ionescu");
    EXPECT_EQ(results.Slot(2).Nume, "Ionescu");  // left from the first scan, never read
    results.Clear();
    EXPECT_EQ(results.ResultCount(), 0);
}

TEST(EntryLabelTest, SurnameBlankGivenName) {
    TPersonRecord person;
    person.Nume = "Pop";
    person.Prenume = "Ana";
    // The blank stays even when one of the names is empty, so a label can begin or end with it.
    EXPECT_EQ(EntryLabel(person), "Pop Ana");
    person.Prenume = "";
    EXPECT_EQ(EntryLabel(person), "Pop ");
    person.Nume = "";
    person.Prenume = "Ana";
    EXPECT_EQ(EntryLabel(person), " Ana");
    person.Nume = std::string(25, 'n');
    person.Prenume = std::string(25, 'p');
    // 25 + 1 + 25: two names of 25 characters and the blank, with nothing cut.
    EXPECT_EQ(EntryLabel(person).size(), 51u);
}

TEST(SlotForEntryTest, TheTopEntryIsTheLastMatch) {
    struct Case {
        int entries, position;
        std::optional<std::size_t> slot;
    };
    // The list runs backwards, so the slot is entries minus position: 3 - 0 = 3 and 3 - 2 = 1.
    // Outside the list the same sum would give slot 4 for position -1 and slot 0 for position 3,
    // and so those answer with no slot.
    const Case cases[] = {
        {3, 0, 3},
        {3, 1, 2},
        {3, 2, 1},
        {1, 0, 1},
        {3, -1, std::nullopt},  // nothing selected: no slot past the matches is read
        {3, 3, std::nullopt},
        {0, 0, std::nullopt},
        {0, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultTable::SlotForEntry(c.entries, c.position), c.slot)
            << c.entries << " entries, position " << c.position;
    }
}

}  // namespace
