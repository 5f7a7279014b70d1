// The four ways a field matches the typed text: byte for byte, case-sensitive, nothing trimmed.
#include <gtest/gtest.h>

#include <string>

#include "search/MatchRule.h"

namespace {

// Sends one table of field and input pairs through Matches and compares each answer with the one
// the row expects. A row carries its own rule, so a new case needs a new row and no new code. The
// rows dwell on the edges where the rules part: an empty input matches an empty field under Exact,
// yet under FirstLetter and Prefix it is refused even there.
struct RuleCase {
    const char* name;
    TMatchRule rule;
    std::string field;
    std::string input;
    bool matches;
};

// Has to stay above the table, whose rows copy it: objects in one file are initialised in order of
// definition. With one "x" added the input has 26 bytes against 25, and Exact must refuse it.
const std::string k25(25, 'x');

// Some 8-bit literals are split because \x takes in every hexadecimal digit after it: "\xDEara"
// would read DEa as a single value, not DE followed by "ara".
const RuleCase kRuleCases[] = {
    {"exact_equal", TMatchRule::Exact, "Popescu", "Popescu", true},
    {"exact_case_differs", TMatchRule::Exact, "Popescu", "popescu", false},
    {"exact_trailing_blank", TMatchRule::Exact, "Popescu", "Popescu ", false},
    {"exact_leading_blank_in_field", TMatchRule::Exact, " Popescu", "Popescu", false},
    {"exact_shorter_input", TMatchRule::Exact, "Popescu", "Popes", false},
    {"exact_empty_input_empty_field", TMatchRule::Exact, "", "", true},
    {"exact_empty_input_full_field", TMatchRule::Exact, "Pop", "", false},
    {"exact_25_characters", TMatchRule::Exact, k25, k25, true},
    {"exact_longer_than_any_field", TMatchRule::Exact, k25, k25 + "x", false},
    {"exact_8_bit_bytes", TMatchRule::Exact,
     "\xAA"
     "tef\xE3nescu",
     "\xAA"
     "tef\xE3nescu",
     true},
    {"exact_8_bit_bytes_differ", TMatchRule::Exact,
     "\xAA"
     "tef",
     "\xBA"
     "tef",
     false},
    {"letter_upper_case", TMatchRule::FirstLetter, "Popescu", "P", true},
    {"letter_lower_case_differs", TMatchRule::FirstLetter, "Popescu", "p", false},
    {"letter_two_letters", TMatchRule::FirstLetter, "Popescu", "Po", false},
    {"letter_empty_input", TMatchRule::FirstLetter, "Popescu", "", false},
    {"letter_empty_surname", TMatchRule::FirstLetter, "", "P", false},
    {"letter_empty_surname_empty_input", TMatchRule::FirstLetter, "", "", false},
    {"letter_one_blank", TMatchRule::FirstLetter, " Ion", " ", true},
    {"letter_one_blank_no_blank", TMatchRule::FirstLetter, "Ion", " ", false},
    {"letter_8_bit", TMatchRule::FirstLetter,
     "\xDE"
     "ara",
     "\xDE", true},
    {"prefix_digits", TMatchRule::Prefix, "0722123456", "0722", true},
    {"prefix_whole_number", TMatchRule::Prefix, "0722", "0722", true},
    {"prefix_one_longer", TMatchRule::Prefix, "0722", "07221", false},
    {"prefix_empty_input", TMatchRule::Prefix, "0722", "", false},
    {"prefix_empty_number", TMatchRule::Prefix, "", "0", false},
    {"prefix_empty_both", TMatchRule::Prefix, "", "", false},
    {"prefix_signs_and_blanks_count", TMatchRule::Prefix, "+40 722", "+40 ", true},
    {"prefix_not_at_start", TMatchRule::Prefix, "0722", "722", false},
    {"all_matches_empty", TMatchRule::All, "", "anything", true},
};

TEST(MatchRuleTest, EachRuleComparesAsItSays) {
    for (const RuleCase& c : kRuleCases) {
        // EXPECT lets the loop go on after a mismatch, so the name is what tells the failing rows
        // apart.
        EXPECT_EQ(Matches(c.rule, c.field, c.input), c.matches) << c.name;
    }
}

}  // namespace
