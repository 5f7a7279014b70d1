// The rules that turn an imported text into stored bytes: normalisation, the cedilla letters,
// the code page, control characters, --nearest and --truncate.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "codepage/TextCodec.h"
#include "formats/StoredField.h"

namespace {

// One row is one rule: the text goes through ToStoredField with the row's two options, and the
// last three members say what must come out. A row expects either stored bytes or, with nullptr, a
// refusal.
struct FieldCase {
    const char* name;
    // A std::string and not a C string, so that a row can hold a NUL: "a\0b" is built with its
    // length 3 and would otherwise end after the "a".
    std::string text;  // UTF-8
    bool nearest;
    bool truncate;
    const char* bytes;  // nullptr: refused
    // Compared exactly in refused rows too, so a field that is refused must report no change, even
    // with both options on.
    int changes;
    const char* saying;  // a part of the first problem or change, or nullptr
};

// A hex escape takes in every hex digit that follows it, so "\xFE" before "ea" has to stand in a
// literal of its own. The rows on length lie at the limit: 25 letters fit, 26 are refused or cut,
// and 25 times "ă" fits although it is 50 bytes of UTF-8.
const FieldCase kFieldCases[] = {
    {"romanian_letters", "ăâîşţ ĂÂÎŞŢ", false, false, "\xE3\xE2\xEE\xBA\xFE \xC3\xC2\xCE\xAA\xDE",
     0, nullptr},
    {"comma_below_becomes_cedilla", "Ștefan Țuțea", false, false,
     "\xAA"
     "tefan \xDE"
     "u\xFE"
     "ea",
     0, nullptr},
    {"decomposed_letters_are_composed_first", "a\xCC\x86", false, false, "\xE3", 0, nullptr},
    {"the_euro_sign_is_in_the_code_page", "5 €", false, false, "5 \x80", 0, nullptr},
    {"blanks_are_kept", "  ", false, false, "  ", 0, nullptr},
    {"a_missing_letter_is_refused_with_its_code_point", "Muñoz", false, false, nullptr, 0,
     "'ñ' (U+00F1)"},
    {"nearest_drops_the_accent", "Muñoz", true, false, "Munoz", 1, "\"Muñoz\" devine \"Munoz\""},
    {"nearest_knows_letters_without_a_decomposition", "Søren", true, false, "Soren", 1, nullptr},
    {"nearest_cannot_help_a_letter_of_another_script", "中", true, false, nullptr, 0, "U+4E2D"},
    {"characters_beyond_the_basic_plane", "a😀", false, false, nullptr, 0, "U+1F600"},
    {"a_tab_is_a_control_character", "a\tb", false, false, nullptr, 0, "U+0009"},
    {"ctrl_z_is_refused_even_with_nearest", "a\x1A", true, true, nullptr, 0, "U+001A"},
    {"a_nul_is_refused", std::string("a\0b", 3), false, false, nullptr, 0, nullptr},
    {"c1_controls_are_refused", "a\xC2\x85", false, false, nullptr, 0, "U+0085"},
    {"delete_is_refused", "a\x7F", false, false, nullptr, 0, "U+007F"},
    {"25_characters_fit", "abcdefghijklmnopqrstuvwxy", false, false, "abcdefghijklmnopqrstuvwxy", 0,
     nullptr},
    {"26_are_refused", "abcdefghijklmnopqrstuvwxyz", false, false, nullptr, 0, "26"},
    {"truncate_cuts_to_25_and_says_so", "ăbcdefghijklmnopqrstuvwxyz", false, true,
     "\xE3"
     "bcdefghijklmnopqrstuvwxy",
     1, "\"ăbcdefghijklmnopqrstuvwxy\""},
    {"the_length_counts_stored_characters", "ăăăăăăăăăăăăăăăăăăăăăăăăă", false, false,
     "\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3\xE3"
     "\xE3\xE3\xE3",
     0, nullptr},
};

TEST(StoredFieldTest, FollowsTheImportRules) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(QByteArray::fromStdString(c.text));
        // The limit is 25 for all rows; only the two options vary.
        const StoredField field = ToStoredField(text, {25, c.nearest, c.truncate});
        if (c.bytes == nullptr) {
            EXPECT_FALSE(field.problems.isEmpty());
            EXPECT_EQ(field.bytes, "") << "a refused field gives no bytes";
        } else {
            // Joined into one text, so that a failure prints the problems themselves and not just
            // their number.
            EXPECT_EQ(field.problems.join(u'|').toStdString(), "");
            EXPECT_EQ(field.bytes, c.bytes);
        }
        EXPECT_EQ(field.changes.size(), c.changes);
        if (c.saying != nullptr) {
            // Problems and changes are searched together, so a row need not tell in which of the
            // two its words appear.
            const QString said = (field.problems + field.changes).join(u'|');
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.saying))) << said.toStdString();
        }
    }
}

// Plain ASCII text takes a shorter way to its bytes than the rest: it must land on the same
// bytes as the code page gives, character by character, and keep its length check.
TEST(StoredFieldTest, PrintableAsciiIsStoredAsTheCodePageStoresIt) {
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        const QString text = QString(QChar(c)) + QStringLiteral("x");
        SCOPED_TRACE(static_cast<int>(c));
        const StoredField field = ToStoredField(text, {25, false, false});
        EXPECT_TRUE(field.problems.isEmpty());
        // The fallback is longer than the two characters tested, so a character the code page
        // lacked would fail here and not compare equal by chance.
        EXPECT_EQ(field.bytes, TextCodec::FromScreen(text).value_or("not in the code page"));
    }
    // Six ASCII characters against a limit of 4: the first four are stored, and the single change
    // quotes the text before and after.
    const StoredField cut = ToStoredField(QStringLiteral("abcdef"), {4, false, true});
    EXPECT_EQ(cut.bytes, "abcd");
    EXPECT_EQ(cut.changes.join(u'|'), QStringLiteral("taiat la 4 caractere: \"abcdef\" devine "
                                                     "\"abcd\" (--truncate)"));
}

}  // namespace
