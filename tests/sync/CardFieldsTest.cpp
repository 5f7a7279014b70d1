// A card from the server as the four stored fields, by the import's rules with nearest letters
// and cuts, and with what cannot be stored left out instead of refusing the card; and the card
// sent for a person made here, read back to the same person.
#include <gtest/gtest.h>

#include <string>

#include "sync/CardFields.h"

namespace {

struct CardCase {
    const char* name;
    std::string card;
    TPersonFields fields;
    bool storable;
    int approximated, cut, leftOutCharacters, leftOutPhones;
};

std::string Card(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

TEST(CardFields, MapsACardToTheStoredFields) {
    // One row per case reads as the table it is; the counts are approximated, cut, characters
    // left out, phones left out.
    // clang-format off
    const CardCase cases[] = {
        {"a_plain_card_with_lf_line_ends",
         "BEGIN:VCARD\nVERSION:3.0\nUID:1\nN:Pop;Ana;;;\nFN:Ana Pop\nTEL;TYPE=cell:0721\n"
         "EMAIL:ana@x.ro\nEND:VCARD\n",
         {"Pop", "Ana", "0721", "ana@x.ro"}, true, 0, 0, 0, 0},
        {"a_letter_outside_the_code_page_becomes_its_nearest",
         Card("N:Muñoz;Ana;;;\r\n"), {"Munoz", "Ana", "", ""}, true, 1, 0, 0, 0},
        {"a_comma_below_letter_is_stored_as_the_cedilla_letter",
         Card("N:\xC8\x98tefan;Ion;;;\r\n"), {"\xAA" "tefan", "Ion", "", ""}, true, 0, 0, 0, 0},
        {"a_field_over_25_characters_is_cut",
         Card("N:Abcdefghijklmnopqrstuvwxyz0123;A;;;\r\n"),
         {"Abcdefghijklmnopqrstuvwxy", "A", "", ""}, true, 0, 1, 0, 0},
        {"a_letter_with_no_nearest_is_left_out",
         Card("N:Li\xE6\x9D\x8E;Wei;;;\r\n"), {"Li", "Wei", "", ""}, true, 0, 0, 1, 0},
        {"a_control_character_is_left_out",
         Card("N:Pop\\nescu;Ana;;;\r\n"), {"Popescu", "Ana", "", ""}, true, 0, 0, 1, 0},
        {"a_second_phone_is_counted",
         Card("N:Pop;Ana;;;\r\nTEL:1\r\nTEL:2\r\n"), {"Pop", "Ana", "1", ""}, true, 0, 0, 0, 1},
        {"a_phone_alone_is_storable", Card("TEL:0721\r\n"), {"", "", "0721", ""}, true, 0, 0, 0, 0},
        {"a_card_with_only_an_organisation_has_nothing_to_store",
         Card("ORG:Firma\r\n"), {}, false, 0, 0, 0, 0},
        {"a_card_of_letters_with_no_nearest_has_nothing_to_store",
         Card("N:\xE6\x9D\x8E;;;;\r\n"), {}, false, 0, 0, 1, 0},
        {"a_broken_card_has_nothing_to_store",
         "BEGIN:VCARD\r\nN:Pop;Ana;;;\r\n", {}, false, 0, 0, 0, 0},
    };
    // clang-format on
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CardFields card = FieldsOfCard(QByteArrayView(c.card.data(), c.card.size()));
        EXPECT_EQ(card.fields, c.fields);
        EXPECT_EQ(card.storable, c.storable);
        EXPECT_EQ(card.approximated, c.approximated);
        EXPECT_EQ(card.cut, c.cut);
        EXPECT_EQ(card.leftOutCharacters, c.leftOutCharacters);
        EXPECT_EQ(card.leftOutPhones, c.leftOutPhones);
    }
}

TEST(CardFields, WritesTheCardOfAPersonMadeHere) {
    const TPersonFields person{
        "\xAA"
        "erban",
        "Ana", "0721", ""};
    EXPECT_EQ(CardOfPerson(person, QStringLiteral("8f1c")).toStdString(),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:8f1c\r\nN:\xC5\x9E"
              "erban;Ana;;;\r\n"
              "FN:Ana \xC5\x9E"
              "erban\r\nTEL;TYPE=cell:0721\r\nEND:VCARD\r\n");

    const TPersonFields people[] = {
        person, {"Pop, Ion", "A;B", "", "a\\b@x.ro"}, {"", "", "", "only@x.ro"}};
    for (const TPersonFields& one : people) {
        const CardFields back = FieldsOfCard(CardOfPerson(one, QStringLiteral("u")));
        EXPECT_EQ(back.fields, one);
        EXPECT_TRUE(back.storable);
    }
}

}  // namespace
