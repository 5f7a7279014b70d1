// The test that lets a field be copied whole: a byte that either format treats specially, or
// one that is not ASCII, is found at every place of a field of every length, whichever piece
// of the field it falls in.
#include <gtest/gtest.h>

#include <string>

#include "formats/FieldBytes.h"

namespace {

TEST(FieldBytesTest, FindsABytePassedOnAtEveryPlaceOfEveryLength) {
    const char kNotPlain[] = {'\\',   ',',  ';',    '"',    '\n',  '\r',
                              '\x1A', '\0', '\x80', '\xE3', '\xFF'};
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string plain(length, 'a');
        std::string copy(length, '-');
        EXPECT_TRUE(FieldBytes::CopyIfPlain(plain, copy.data())) << "length " << length;
        EXPECT_EQ(copy, plain);
        for (std::size_t at = 0; at < length; ++at) {
            for (const char c : kNotPlain) {
                std::string field = plain;
                field[at] = c;
                EXPECT_FALSE(FieldBytes::CopyIfPlain(field, copy.data()))
                    << "byte " << int(static_cast<unsigned char>(c)) << " at " << at << " of "
                    << length;
            }
        }
    }
}

TEST(FieldBytesTest, TurnsEveryStoredByteIntoItsUtf8) {
    const FieldBytes& codePage = FieldBytes::For(FieldEncoding::CodePage);
    const FieldBytes& utf8 = FieldBytes::For(FieldEncoding::Utf8);
    const struct {
        unsigned char byte;
        std::string codePageForm;
    } kCases[] = {
        {'a', "a"},
        {0xAA, "\xC5\x9E"},      // S with cedilla
        {0xE3, "\xC4\x83"},      // a with breve
        {0x80, "\xE2\x82\xAC"},  // the euro sign
        {0x98, "\xC2\x98"},      // undefined in the code page: the control character 0x98
    };
    for (const auto& c : kCases) {
        const ByteForm& form = codePage[c.byte];
        EXPECT_EQ(std::string(form.utf8, form.length), c.codePageForm) << int(c.byte);
        EXPECT_EQ(form.room, form.length);
        EXPECT_EQ(std::string(utf8[c.byte].utf8, utf8[c.byte].length),
                  std::string(1, static_cast<char>(c.byte)));
    }
    EXPECT_EQ(utf8[0xC4].room, 2) << "a UTF-8 lead byte makes room for its character";
    EXPECT_EQ(utf8[0xE2].room, 3);
    EXPECT_EQ(utf8[0x83].room, 0) << "a continuation byte needs none";
    EXPECT_EQ(codePage.MaxExpansion(), 3u);
}

}  // namespace
