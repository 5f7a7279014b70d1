// The code-page conversion between the files' bytes and Unicode text, without a window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codepage/TextCodec.h"

namespace {

// All 256 values must survive the trip, including zero and those Windows-1250 leaves unassigned,
// such as 0x81.
TEST(TextCodec, EveryByteRoundTripsThroughTheScreen) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const QString shown = TextCodec::ToScreen(all);
    // Each byte must show as one UTF-16 unit; any other size ends the test before the way back is
    // tried.
    ASSERT_EQ(shown.size(), 256);
    EXPECT_EQ(TextCodec::FromScreen(shown), std::optional<std::string>(all));
}

TEST(TextCodec, ShowsRomanianLettersOfTheCodePage) {
    // a-breve, a-circumflex, i-circumflex, s-cedilla, t-cedilla in Windows-1250.
    EXPECT_EQ(TextCodec::ToScreen("\xE3\xE2\xEE\xBA\xFE"), QString::fromUtf8("ăâîşţ"));
    EXPECT_EQ(TextCodec::ToScreen("\x80"), QString::fromUtf8("€"));
}

// Windows-1250 has these letters only with a cedilla, so a typed U+0218 is stored as 0xAA, the
// place of U+015E. The last row types U+015E itself and expects the same byte.
TEST(TextCodec, CommaBelowLettersBecomeCedillaLetters) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"Ș", "\xAA"},
        {"ș", "\xBA"},
        {"Ț", "\xDE"},
        {"ț", "\xFE"},
        {"Ştefan",
         "\xAA"
         "tefan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCodec::FromScreen(QString::fromUtf8(c.typed)),
                  std::optional<std::string>(c.stored))
            << c.typed;
    }
}

TEST(TextCodec, RefusesWhatTheCodePageCannotHold) {
    // One character that does not fit refuses the whole text: the last sample starts with a plain
    // "a" and still gives nothing.
    for (const char* text : {"中", "Ω", "ø", "a\xF0\x9F\x98\x80"}) {
        EXPECT_EQ(TextCodec::FromScreen(QString::fromUtf8(text)), std::nullopt) << text;
    }
}

}  // namespace
