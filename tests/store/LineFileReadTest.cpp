// Reading line files: exact bytes in, lines and numbers out, through every way the file layer can
// hand out its bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "tests/store/LineFileReadPaths.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

using namespace std::string_literals;

// All the lines, as ReadAllTextLines reads them, through the reader that reuses one text, which
// must not keep anything of the line before.
std::vector<std::string> ReadAllTextLinesIntoOneText(TLineFile& file, int maxLength) {
    std::vector<std::string> lines;
    std::string text = "left over from before";
    while (!file.AtEnd()) {
        file.ReadTextLine(maxLength, text);
        lines.push_back(text);
    }
    return lines;
}

// The same through the reader that fills a buffer of room for maxLength bytes, as the loader
// reads its fields. The buffer starts full of other bytes, and a byte past the room stays as it
// was: the line's text is the answered length and no more.
std::vector<std::string> ReadAllTextLinesIntoABuffer(TLineFile& file, int maxLength) {
    std::vector<std::string> lines;
    const auto room = static_cast<std::size_t>(maxLength);
    std::string buffer(room + 1, '#');
    while (!file.AtEnd()) {
        const std::size_t length = file.ReadTextLine(maxLength, buffer.data());
        EXPECT_LE(length, room);
        EXPECT_EQ(buffer[room], '#') << "a byte past the room was written";
        lines.push_back(buffer.substr(0, length));
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Reading text lines

struct TextCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // whole lines; each read keeps its first maxLength bytes
};

std::vector<TextCase> TextCases() {
    const std::string longLine = Repeat('a', 70000);  // longer than any read buffer
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    return {
        {"empty_file_has_no_line", "", {}},
        {"crlf_lines", "abc\r\ndef\r\n", {"abc", "def"}},
        {"last_line_without_line_end_is_whole", "abc\r\ndef", {"abc", "def"}},
        {"extra_crlf_is_one_empty_line", "abc\r\n\r\n", {"abc", ""}},
        {"lone_cr_ends_a_line", "abc\rdef\r\n", {"abc", "def"}},
        {"cr_cr_lf_is_two_line_ends", "abc\r\r\ndef", {"abc", "", "def"}},
        {"only_one_lf_belongs_to_the_line_end", "abc\r\n\ndef\r\n", {"abc", "\ndef"}},
        {"bare_lf_is_part_of_the_line", "abc\ndef\n", {"abc\ndef\n"}},
        {"lf_before_cr_is_part_of_the_line", "abc\n\rdef", {"abc\n", "def"}},
        {"ctrl_z_after_a_line_end_ends_the_data", "abc\r\n\032def\r\n", {"abc"}},
        {"ctrl_z_inside_a_line_ends_it_and_the_data", "ab\032cd\r\nef\r\n", {"ab"}},
        {"ctrl_z_between_cr_and_lf", "ab\r\032\nxy\r\n", {"ab"}},
        {"ctrl_z_first_hides_everything", "\032abc\r\n", {}},
        {"nul_tab_and_high_bytes_are_characters", "a\0\tb\xFF\x80\r\n"s, {"a\0\tb\xFF\x80"s}},
        {"thirty_characters", thirty + "\r\nnext\r\n", {thirty, "next"}},
        // Lines whose line end falls just inside, at and just past 32 bytes from their start,
        // and a short line after each, where a reader looking ahead by 32 bytes changes course.
        {"line_ends_around_32_bytes",
         thirty + "a\r\nb\r\n" + thirty + "ab\r\nc\r\n" + thirty + "abc\rd\r\n" + thirty + "ab",
         {thirty + "a", "b", thirty + "ab", "c", thirty + "abc", "d", thirty + "ab"}},
        {"data_ends_right_after_a_cr", "abc\r\ndef\r", {"abc", "def"}},
        {"line_longer_than_the_read_buffer", longLine + "\r\nnext\r\n\032", {longLine, "next"}},
    };
}

TEST(LineFileTest, TextLinesReadAsTheByteFormatSays) {
    TempFolder folder;
    for (const TextCase& c : TextCases()) {
        folder.Write("lines.txt", c.bytes);
        // Counting the lines of a content agrees with reading them.
        EXPECT_EQ(CountLines(c.bytes), c.lines.size()) << c.name;
        for (const ReadPath& path : kReadPaths) {
            for (const int maxLength : {255, 33, 32, 25, 16, 15, 3}) {
                SCOPED_TRACE(std::string(c.name) + " / " + path.name + " / max " +
                             std::to_string(maxLength));
                std::vector<std::string> expected;
                for (const std::string& line : c.lines) {
                    expected.push_back(line.substr(0, static_cast<std::size_t>(maxLength)));
                }
                FaultyFileSystem fs;
                fs.readChunk = path.chunk;
                TLineFile file("lines.txt", fs);
                file.OpenRead();
                EXPECT_EQ(ReadAllTextLines(file, maxLength), expected);
                // Reading once the data has ended is no error and yields nothing.
                EXPECT_EQ(file.ReadTextLine(maxLength), "");
                EXPECT_TRUE(file.AtEnd());
                file.OpenRead();
                EXPECT_EQ(ReadAllTextLinesIntoOneText(file, maxLength), expected);
                file.OpenRead();
                EXPECT_EQ(ReadAllTextLinesIntoABuffer(file, maxLength), expected);
                file.Close();
            }
        }
    }
}

TEST(LineFileTest, AtEndConsumesNothing) {
    TempFolder folder;
    folder.Write("lines.txt", "x\r\ny");
    TLineFile file("lines.txt");
    file.OpenRead();
    EXPECT_FALSE(file.AtEnd());
    EXPECT_FALSE(file.AtEnd());
    EXPECT_EQ(file.ReadTextLine(25), "x");
    EXPECT_FALSE(file.AtEnd());  // the last line has no line end but is still unread data
    EXPECT_EQ(file.ReadTextLine(25), "y");
    EXPECT_TRUE(file.AtEnd());
}

// ---------------------------------------------------------------------------------------------
// Reading integer lines

struct IntegerCase {
    const char* name;
    std::string bytes;
    // One entry per ReadIntegerLine, in order; nullopt where it must fail with code 106.
    std::vector<std::optional<std::int32_t>> results;
};

constexpr std::nullopt_t kFails = std::nullopt;

std::vector<IntegerCase> IntegerCases() {
    return {
        {"empty_file_yields_zero", "", {0, 0}},
        {"blanks_and_line_ends_only_yield_zero", " \t\r\n  \r\n\n", {0}},
        {"skips_lines_and_the_rest_of_the_line", "\r\n  42 word\r\n7\r\n", {42, 7, 0}},
        {"decimal_forms", "+5\r\n-0\r\n007\r\n-12\r\n", {5, 0, 7, -12}},
        {"decimal_limits", "2147483647\r\n-2147483647\r\n-2147483648\r\n", {kMax, -kMax, kMin}},
        {"decimal_beyond_the_limits_fails", "2147483648\r\n-2147483649\r\n7", {kFails, kFails, 7}},
        {"hexadecimal_forms", "$ff\r\n$FF\r\n$000000000000000Ab\r\n", {255, 255, 171}},
        {"hexadecimal_is_a_32_bit_pattern",
         "$80000000\r\n$FFFFFFFF\r\n$7fffffff",
         {kMin, -1, kMax}},
        {"hexadecimal_beyond_32_bits_fails", "$100000000\r\n1", {kFails, 1}},
        {"malformed_tokens_fail_and_move_on",
         "12abc\r\n-$5\r\n-\r\n+\r\n$\r\n$fg\r\n1.5\r\n--1\r\n4\xB5\r\n9",
         {kFails, kFails, kFails, kFails, kFails, kFails, kFails, kFails, kFails, 9}},
        {"a_failed_number_still_skips_its_line",
         "12abc 99\r\n" + Repeat('9', 40) + " 5\r\n6",
         {kFails, kFails, 6}},
        {"control_bytes_end_the_token", "\001\00242\000junk\r\n9"s, {42, 9}},
        {"bare_lf_ends_the_token_but_not_the_line", "42\n7\r\n8", {42, 8}},
        {"token_is_cut_after_32_bytes",
         Repeat('0', 31) + "5x\r\n" + Repeat('0', 32) + "1\r\n6",
         {5, 0, 6}},
        {"ctrl_z_ends_the_data", " \032 5\r\n", {0, 0}},
        {"ctrl_z_ends_the_token", "42\032\r\n7", {42, 0}},
    };
}

TEST(LineFileTest, IntegerLinesReadAsTheNumberFormsSay) {
    TempFolder folder;
    for (const IntegerCase& c : IntegerCases()) {
        folder.Write("number.txt", c.bytes);
        for (const ReadPath& path : kReadPaths) {
            SCOPED_TRACE(std::string(c.name) + " / " + path.name);
            FaultyFileSystem fs;
            fs.readChunk = path.chunk;
            TLineFile file("number.txt", fs);
            file.OpenRead();
            std::vector<std::optional<std::int32_t>> results;
            for (std::size_t i = 0; i < c.results.size(); ++i) {
                try {
                    results.emplace_back(file.ReadIntegerLine());
                } catch (const EInOutError& error) {
                    EXPECT_EQ(error.Code(), 106);
                    EXPECT_EQ(std::string(error.what()), "Invalid numeric input");
                    results.emplace_back(std::nullopt);
                }
            }
            EXPECT_EQ(results, c.results);
            file.Close();
        }
    }
}

}  // namespace
