// The window colour: how a TColor value is taken apart, what the options file reads as, and the
// exact bytes a save leaves in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "settings/WindowColor.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr TColor kMinColor = std::numeric_limits<TColor>::min();

TEST(WindowColorValue, SplitsIntoSystemIndexOrRgb) {
    struct Case {
        const char* name;
        TColor value;
        bool system;
        int index;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {"black", 0, false, 0, 0x000000},
        {"pure_red", 255, false, 255, 0x0000FF},
        {"pure_green", 65280, false, 0, 0x00FF00},
        {"pure_blue", 16711680, false, 0, 0xFF0000},
        {"white", 16777215, false, 255, 0xFFFFFF},
        {"button_face", kButtonFaceColor, true, 15, 0x00000F},
        {"window", static_cast<TColor>(0x80000005), true, 5, 0x000005},
        {"above_rgb_range", 0x01FF0000, false, 0, 0xFF0000},
        {"minus_one", -1, true, 255, 0xFFFFFF},
        {"lowest_value", kMinColor, true, 0, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSystemColor(c.value), c.system);
        EXPECT_EQ(SystemColorIndex(c.value), c.index);
        EXPECT_EQ(RgbOf(c.value), c.rgb);
    }
    EXPECT_EQ(kButtonFaceColor, -2147483633);
}

struct ReadCase {
    const char* name;
    std::string fileBytes;
    TColor expected;
};

const ReadCase kReadCases[] = {
    {"pure_red", "255\r\n", 255},
    {"hexadecimal_red", "$FF", 255},
    {"empty_file_is_black", "", 0},
    {"blanks_and_line_ends_are_black", " \r\n\t\r\n", 0},
    {"button_face", "-2147483633\r\n", kButtonFaceColor},
    {"lowest_value_in_hexadecimal", "$80000000\r\n", kMinColor},
    {"only_the_first_number_counts", "7 8\r\n9\r\n", 7},
    {"blank_lines_before_the_number", "\r\n\r\n  16711680  \r\n", 16711680},
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowColorRead : public testing::TestWithParam<ReadCase> {};

TEST_P(WindowColorRead, ReadsTheFirstNumber) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    folder.Write(kOptionsFile, c.fileBytes);
    EXPECT_EQ(ReadWindowColor(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, WindowColorRead, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every value is saved as its decimal number and CR LF, replacing all the file held, and reads
// back as itself.
TEST(WindowColorSave, WritesTheNumberAloneAndReadsItBack) {
    struct Case {
        TColor value;
        std::string bytes;
    };
    const Case cases[] = {
        {0, "0\r\n"},
        {255, "255\r\n"},
        {16711680, "16711680\r\n"},
        {kButtonFaceColor, "-2147483633\r\n"},
        {kMinColor, "-2147483648\r\n"},
        {std::numeric_limits<TColor>::max(), "2147483647\r\n"},
        {0x01FF0000, "33488896\r\n"},
    };
    TempFolder folder;
    folder.Write(kOptionsFile, "-2147483633\r\n16777215\r\nleft over\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        SaveWindowColor(c.value);
        EXPECT_EQ(folder.Read(kOptionsFile), c.bytes);
        EXPECT_EQ(ReadWindowColor(), c.value);
    }
}

TEST(WindowColorSave, CreatesAMissingFile) {
    TempFolder folder;
    folder.Write("database/nume.txt", "");
    SaveWindowColor(kButtonFaceColor);
    EXPECT_EQ(folder.Read(kOptionsFile), "-2147483633\r\n");
}

// The hexadecimal form is read, but the program writes decimal only.
TEST(WindowColorSave, HexadecimalColourIsSavedInDecimal) {
    TempFolder folder;
    folder.Write(kOptionsFile, "$FF");
    SaveWindowColor(ReadWindowColor());
    EXPECT_EQ(folder.Read(kOptionsFile), "255\r\n");
}

}  // namespace
