// The calendar flag: what a stored flag means at start-up, and what the calendar command writes
// over it, against real files, down to the bytes left in the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "settings/CalendarFlag.h"
#include "tests/support/TempFolder.h"

namespace {

struct FlagCase {
    const char* name;
    std::string fileBytes;
    std::int32_t flagRead;
    bool shownAtStart;
    std::string bytesWritten;
    bool shownAfterCommand;
};

const FlagCase kFlagCases[] = {
    {"zero_shows_after_the_command", "0\r\n", 0, false, "1\r\n", true},
    {"empty_file_reads_as_zero", "", 0, false, "1\r\n", true},
    {"blank_lines_read_as_zero", "  \r\n\r\n", 0, false, "1\r\n", true},
    {"one_hides_after_the_command", "1\r\n", 1, true, "0\r\n", false},
    {"two_writes_255", "2\r\n", 2, true, "255\r\n", true},
    {"255_writes_two", "255\r\n", 255, true, "2\r\n", true},
    {"minus_one_writes_two", "-1\r\n", -1, true, "2\r\n", true},
    {"256_writes_one", "256\r\n", 256, true, "1\r\n", true},
    {"first_number_between_blanks_counts", " 1 \r\n0\r\n", 1, true, "0\r\n", false},
    {"hexadecimal_flag", "$100\r\n", 256, true, "1\r\n", true},
    {"last_line_without_line_end", "0", 0, false, "1\r\n", true},
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << c.name;
}

class CalendarFlagFile : public testing::TestWithParam<FlagCase> {};

TEST_P(CalendarFlagFile, ReadsAndFlipsAsStored) {
    const FlagCase& c = GetParam();
    TempFolder folder;
    folder.Write(kCalendarFlagFile, c.fileBytes);

    const std::int32_t flag = ReadCalendarFlag();
    EXPECT_EQ(flag, c.flagRead);
    EXPECT_EQ(CalendarShownAtStart(flag), c.shownAtStart);

    const std::uint8_t written = FlipCalendarFlag();
    EXPECT_EQ(std::to_string(written) + "\r\n", c.bytesWritten);
    EXPECT_EQ(folder.Read(kCalendarFlagFile), c.bytesWritten);
    EXPECT_EQ(CalendarShownAtStart(written), c.shownAfterCommand);
}

INSTANTIATE_TEST_SUITE_P(Flags, CalendarFlagFile, testing::ValuesIn(kFlagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Repeated commands: 0 and 1 alternate with the calendar; from 2 the flag alternates between
// 255 and 2 and the calendar stays shown; from 256 it goes to 1 and then to 0.
TEST(CalendarFlagCommand, RepeatedFlipsFollowTheLowByte) {
    struct Sequence {
        const char* start;
        std::string written[3];
    };
    const Sequence sequences[] = {
        {"0\r\n", {"1\r\n", "0\r\n", "1\r\n"}},
        {"2\r\n", {"255\r\n", "2\r\n", "255\r\n"}},
        {"256\r\n", {"1\r\n", "0\r\n", "1\r\n"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.start);
        TempFolder folder;
        folder.Write(kCalendarFlagFile, sequence.start);
        for (const std::string& expected : sequence.written) {
            FlipCalendarFlag();
            EXPECT_EQ(folder.Read(kCalendarFlagFile), expected);
        }
    }
}

// Only the low 8 bits count, whatever the sign or size of the stored number.
TEST(CalendarFlagArithmetic, UsesTheLowEightBitsOnly) {
    struct Case {
        std::int32_t flag;
        std::uint8_t next;
    };
    const Case cases[] = {
        {0, 1},
        {1, 0},
        {2, 255},
        {255, 2},
        {-1, 2},
        {256, 1},
        {257, 0},
        {-255, 0},
        {std::numeric_limits<std::int32_t>::min(), 1},
        {std::numeric_limits<std::int32_t>::max(), 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(NextCalendarFlag(c.flag)), static_cast<int>(c.next))
            << "flag " << c.flag;
    }
}

}  // namespace
