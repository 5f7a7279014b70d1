// Line files: exact bytes in, lines and numbers out, through every way the file layer can hand
// out its bytes; exact bytes out for every write; and the failures a user can meet, each with
// the code and message the error report shows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/InOutError.h"
#include "store/LineFile.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

using namespace std::string_literals;

// Bytes come from the file layer in large blocks, as from a real file, or a few bytes per read,
// which puts a buffer refill at every position of a short fixture: between the CR and LF of a
// line end, before a Ctrl-Z, in the middle of a number.
struct ReadPath {
    const char* name;
    // Upper limit on the bytes one read hands out; 0 sets no limit. The tests copy it into
    // FaultyFileSystem::readChunk.
    std::size_t chunk;
};
// The sizes split a short fixture at different places. For "abc\r\n", two-byte reads give "ab",
// "c\r", "\n", so the refill falls between CR and LF; three-byte reads give "abc", "\r\n", so it
// falls just before the CR.
constexpr ReadPath kReadPaths[] = {
    {"whole_reads", 0}, {"one_byte_reads", 1}, {"two_byte_reads", 2}, {"three_byte_reads", 3}};

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

// Needs a handle open for reading. A file without lines gives an empty vector, which the tests
// keep apart from a file with one empty line, {""}.
std::vector<std::string> ReadAllTextLines(TLineFile& file, int maxLength) {
    std::vector<std::string> lines;
    while (!file.AtEnd()) {
        lines.push_back(file.ReadTextLine(maxLength));
    }
    return lines;
}

// The same through the reader that reuses one text, which must not keep anything of the line
// before.
std::vector<std::string> ReadAllTextLinesIntoOneText(TLineFile& file, int maxLength) {
    std::vector<std::string> lines;
    // Starting with text in it shows up a reader that appends to the text, or that leaves it
    // untouched when the line is empty.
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
    // One byte more than the room serves as a guard: for maxLength 3 the buffer has 4 bytes and
    // index 3 must stay '#'. A terminator written after a full line would land there and fail the
    // check.
    std::string buffer(room + 1, '#');
    while (!file.AtEnd()) {
        const std::size_t length = file.ReadTextLine(maxLength, buffer.data());
        EXPECT_LE(length, room);
        EXPECT_EQ(buffer[room], '#') << "a byte past the room was written";
        // The buffer is not cleared between lines, so a short line is followed by remains of a
        // longer one. Taking the text by length cuts those off, and also keeps NUL bytes that
        // belong to the line.
        lines.push_back(buffer.substr(0, length));
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Reading text lines

struct TextCase {
    const char* name;
    // A std::string, because a fixture may hold NUL bytes. Such literals need the s suffix, or
    // they would be cut at the first NUL.
    std::string bytes;
    std::vector<std::string> lines;  // whole lines; each read keeps its first maxLength bytes
};

std::vector<TextCase> TextCases() {
    const std::string longLine = Repeat('a', 70000);  // longer than any read buffer
    // Exactly 30 characters, which the 32-byte case builds on. With "a" added the CR is at offset
    // 31 and the LF at 32, so the line end straddles the edge; with "ab" the CR is at offset 32;
    // with "abc" it is at 33. The last line there is 32 bytes with no line end at all.
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    // The rules behind the expected lines: a CR ends a line and takes one LF directly after it,
    // while an LF without a CR before it is an ordinary character. In "abc\r\n\ndef" the second LF
    // therefore starts the next line. Ctrl-Z ends the data wherever it stands, even between CR and
    // LF, and leaves no extra empty line when it follows a line end.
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

// Runs each case through every read path and length limit, with three readers on one handle, and
// expects the same lines from all of them. How the bytes arrive must make no difference to the
// result.
TEST(LineFileTest, TextLinesReadAsTheByteFormatSays) {
    // The tests use bare names such as lines.txt and rely on them meaning the same file to the
    // folder, to TLineFile and to system calls.
    TempFolder folder;
    for (const TextCase& c : TextCases()) {
        folder.Write("lines.txt", c.bytes);
        // Counting the lines of a content agrees with reading them.
        EXPECT_EQ(CountLines(c.bytes), c.lines.size()) << c.name;
        for (const ReadPath& path : kReadPaths) {
            // 33 and 32 lie on either side of the 32-byte look-ahead, 16 and 15 on either side of
            // half of it, and 3 cuts even short lines, so that skipping the rest of a line is
            // exercised as well.
            for (const int maxLength : {255, 33, 32, 25, 16, 15, 3}) {
                SCOPED_TRACE(std::string(c.name) + " / " + path.name + " / max " +
                             std::to_string(maxLength));
                std::vector<std::string> expected;
                for (const std::string& line : c.lines) {
                    // What lies past the limit is dropped and does not come back as another line.
                    // With maxLength 25 the 30-character line gives its first 25 characters and
                    // the next read gives "next". A shorter line is kept whole, since substr stops
                    // at its end.
                    expected.push_back(line.substr(0, static_cast<std::size_t>(maxLength)));
                }
                // Declared before the handle so that it is destroyed after it: a handle that goes
                // away open still gives its file back to the file system.
                FaultyFileSystem fs;
                fs.readChunk = path.chunk;
                TLineFile file("lines.txt", fs);
                file.OpenRead();
                EXPECT_EQ(ReadAllTextLines(file, maxLength), expected);
                // Reading once the data has ended is no error and yields nothing.
                EXPECT_EQ(file.ReadTextLine(maxLength), "");
                EXPECT_TRUE(file.AtEnd());
                // The handle is still open here. Opening it again goes back to the first byte, so
                // the next reader sees the whole file.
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
    // The second line has no line end, so AtEnd cannot be answered by looking for one.
    folder.Write("lines.txt", "x\r\ny");
    TLineFile file("lines.txt");
    file.OpenRead();
    EXPECT_FALSE(file.AtEnd());
    // Asked twice in a row on purpose: had either call taken a byte, the read below would not give
    // "x".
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

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Gives the tables below a readable entry for a failed read; it converts to an empty optional.
constexpr std::nullopt_t kFails = std::nullopt;

std::vector<IntegerCase> IntegerCases() {
    // Some entries need counting. A token is cut at 32 bytes: 31 zeros and "5x" leave 31 zeros and
    // the 5, so the x is dropped and the result is 5, while 32 zeros and a 1 give 0. Decimal is
    // held to the signed range, but $80000000 is taken as bits and gives the minimum. In
    // "\001\00242" an octal escape ends after three digits, so the bytes are 1, 2, '4', '2', and
    // the control bytes in front are skipped like blanks.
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
            // Reads a fixed number of times and not until AtEnd, because an integer read at the
            // end of the data yields 0, and the cases check that too.
            for (std::size_t i = 0; i < c.results.size(); ++i) {
                // Caught separately for each read, so the loop goes on and shows that a failed
                // number has still moved past its line: "12abc 99" fails once, and the 99 is not
                // read as the next number.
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

// ---------------------------------------------------------------------------------------------
// Writing

struct WriteCase {
    const char* name;
    // Gets a handle already open for writing; the test opens and closes it.
    std::function<void(TLineFile&)> write;
    // The complete file after Close, line ends included.
    std::string bytes;
};

std::vector<WriteCase> WriteCases() {
    // Built with the same text as the writes in the last case. The 20000 lines come to 268890
    // bytes, so their order has to hold over a long output.
    std::string manyLines;
    for (int i = 0; i < 20000; ++i) {
        manyLines += "person " + std::to_string(i) + "\r\n";
    }
    return {
        {"nothing_written_empties_the_file", [](TLineFile&) {}, ""},
        {"empty_text_is_a_bare_line_end", [](TLineFile& f) { f.WriteTextLine(""); }, "\r\n"},
        {"text_is_written_byte_for_byte", [](TLineFile& f) { f.WriteTextLine("a\0\t\n\xFF z"s); },
         "a\0\t\n\xFF z\r\n"s},
        {"numbers_in_plain_decimal",
         [](TLineFile& f) {
             // kMin has no positive counterpart in 32 bits, so a conversion that negates first and
             // then prints the digits would go wrong on it.
             for (const std::int32_t v : {-5, 0, 42, kMax, kMin}) {
                 f.WriteIntegerLine(v);
             }
         },
         "-5\r\n0\r\n42\r\n2147483647\r\n-2147483648\r\n"},
        {"text_and_numbers_in_order",
         [](TLineFile& f) {
             f.WriteTextLine("Pop");
             f.WriteIntegerLine(7);
             f.WriteTextLine("Ana");
         },
         "Pop\r\n7\r\nAna\r\n"},
        {"many_lines_keep_their_order",
         [](TLineFile& f) {
             for (int i = 0; i < 20000; ++i) {
                 f.WriteTextLine("person " + std::to_string(i));
             }
         },
         manyLines},
    };
}

TEST(LineFileTest, WritesExactBytesOverAnyFormerContent) {
    TempFolder folder;
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.name);
        // More than 100000 bytes, far longer than the short outputs, so a write that went over the
        // old bytes without emptying the file would leave a visible tail.
        folder.Write("out.txt", "former content that must not survive\r\n" + Repeat('x', 100000));
        TLineFile file("out.txt");
        file.OpenWrite();
        c.write(file);
        // The content is checked after Close because a handle may hold written lines back until
        // then.
        file.Close();
        EXPECT_EQ(folder.Read("out.txt"), c.bytes);
    }
}

struct AppendCase {
    const char* name;
    std::string before;
    std::string after;  // once "def" has been appended as a text line
};

std::vector<AppendCase> AppendCases() {
    // Ctrl-Z is looked for in the last 128 bytes, and the file is cut at the first one found
    // there, which goes too. One followed by 127 bytes is the first byte of that tail and is cut;
    // followed by 128 bytes it lies outside and stays as data. In the last case the older Ctrl-Z
    // is 203 bytes from the end and stays, while the one before "z" cuts.
    return {
        {"empty_file", "", "def\r\n"},
        {"after_a_whole_line", "abc\r\n", "abc\r\ndef\r\n"},
        {"continues_a_line_without_line_end", "abc", "abcdef\r\n"},
        {"cuts_at_a_ctrl_z_in_the_tail", "abc\r\n\032junk\r\n", "abc\r\ndef\r\n"},
        {"cuts_at_the_first_of_several_ctrl_z", "ab\032cd\032ef", "abdef\r\n"},
        {"cuts_at_a_ctrl_z_128_bytes_from_the_end", "abc\r\n\032" + Repeat('y', 127),
         "abc\r\ndef\r\n"},
        {"keeps_a_ctrl_z_129_bytes_from_the_end", "abc\r\n\032" + Repeat('y', 128),
         "abc\r\n\032" + Repeat('y', 128) + "def\r\n"},
        {"cuts_in_the_tail_past_an_older_ctrl_z", "\032" + Repeat('y', 200) + "\032z",
         "\032" + Repeat('y', 200) + "def\r\n"},
    };
}

TEST(LineFileTest, AppendingContinuesTheFileAfterCuttingATrailingCtrlZ) {
    TempFolder folder;
    for (const AppendCase& c : AppendCases()) {
        // The read path matters for appending too: the tail has to be read to find the Ctrl-Z, and
        // small reads hand it over in pieces.
        for (const ReadPath& path : kReadPaths) {
            SCOPED_TRACE(std::string(c.name) + " / " + path.name);
            // Written again for each read path, since the append before has changed the file.
            folder.Write("out.txt", c.before);
            FaultyFileSystem fs;
            fs.readChunk = path.chunk;
            TLineFile file("out.txt", fs);
            file.OpenAppend();
            file.WriteTextLine("def");
            file.Close();
            EXPECT_EQ(folder.Read("out.txt"), c.after);
        }
    }
}

TEST(LineFileTest, ReopeningAnOpenHandleClosesItFirst) {
    TempFolder folder;
    {
        SCOPED_TRACE("write_then_read: pending output is written out before the read");
        TLineFile file("a.txt");
        file.OpenWrite();
        file.WriteIntegerLine(5);
        // No Close comes in between, so the reopening itself has to write out the 5; otherwise the
        // read would find an empty file and answer 0.
        file.OpenRead();
        EXPECT_EQ(file.ReadIntegerLine(), 5);
        file.Close();
    }
    {
        SCOPED_TRACE("read_then_write: the handle does not hold the file against itself");
        folder.Write("b.txt", "old\r\n");
        TLineFile file("b.txt");
        file.OpenRead();
        EXPECT_EQ(file.ReadTextLine(25), "old");
        // Another handle asking to write here would be refused with code 32. The handle must give
        // up its own hold for reading before it asks for the file again.
        file.OpenWrite();
        file.WriteIntegerLine(7);
        file.Close();
        EXPECT_EQ(folder.Read("b.txt"), "7\r\n");
    }
    {
        SCOPED_TRACE("read_then_append");
        folder.Write("c.txt", "old\r\n");
        TLineFile file("c.txt");
        file.OpenRead();
        // Makes the handle look at the data first, so that bytes it may have read ahead are there
        // to be dropped when it turns to appending.
        EXPECT_FALSE(file.AtEnd());
        file.OpenAppend();
        file.WriteTextLine("new");
        file.Close();
        EXPECT_EQ(folder.Read("c.txt"), "old\r\nnew\r\n");
    }
    {
        SCOPED_TRACE("read_again_starts_at_the_first_byte");
        folder.Write("d.txt", "one\r\ntwo");
        TLineFile file("d.txt");
        file.OpenRead();
        EXPECT_EQ(file.ReadTextLine(25), "one");
        // "two" is still unread and may already be in the handle's buffer. Had the buffer survived
        // the reopening, the lines would start with "two".
        file.OpenRead();
        EXPECT_EQ(ReadAllTextLines(file, 25), (std::vector<std::string>{"one", "two"}));
        file.Close();
    }
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST(LineFileTest, MessagesFollowTheCode) {
    // The last three codes have no text of their own and fall back to "I/O error" with the number.
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {103, "I/O error 103"},
        {112, "I/O error 112"},
    };
    for (const auto& [code, message] : cases) {
        const EInOutError error(code);
        EXPECT_EQ(error.Code(), code);
        EXPECT_EQ(std::string(error.what()), message);
    }
}

struct OpenFailureCase {
    const char* name;
    // A pointer to member, so that one loop can run the three ways of opening.
    void (TLineFile::*open)();
    const char* path;
    int code;
    const char* message;
};

TEST(LineFileTest, FailedOpensReportTheSystemsCodeAndLeaveTheFileAlone) {
    // A missing file is code 2 and a missing folder on the way to it code 3. Writing to a missing
    // file is not listed, because OpenWrite creates it.
    const OpenFailureCase cases[] = {
        {"read_missing_file", &TLineFile::OpenRead, "absent.txt", 2, "File not found"},
        {"append_missing_file", &TLineFile::OpenAppend, "absent.txt", 2, "File not found"},
        {"read_in_missing_folder", &TLineFile::OpenRead, "nofolder/a.txt", 3, "Invalid filename"},
        {"write_in_missing_folder", &TLineFile::OpenWrite, "nofolder/a.txt", 3, "Invalid filename"},
        {"append_in_missing_folder", &TLineFile::OpenAppend, "nofolder/a.txt", 3,
         "Invalid filename"},
        {"write_read_only_file", &TLineFile::OpenWrite, "readonly.txt", 5, "File access denied"},
        {"append_read_only_file", &TLineFile::OpenAppend, "readonly.txt", 5, "File access denied"},
    };
    TempFolder folder;
    // Ends in Ctrl-Z so that an append which cut the file before being refused would change it and
    // be noticed.
    const std::string kept = "keep\r\n\032";
    folder.Write("readonly.txt", kept);
    // ASSERT, because with the file still writable the cases below would open and empty it.
    ASSERT_EQ(::chmod("readonly.txt", 0444), 0);
    for (const OpenFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLineFile file(c.path);
        // CodeOf runs the call and answers the code of the error raised, or 0 if none is; the
        // message goes in to be checked along with it.
        EXPECT_EQ(CodeOf([&] { (file.*c.open)(); }, c.message), c.code);
        EXPECT_FALSE(file.IsOpen());
        // A failed open must not leave a new file or folder behind. Checked after each case, so
        // the trace names the one that did.
        EXPECT_FALSE(std::filesystem::exists("absent.txt"));
        EXPECT_FALSE(std::filesystem::exists("nofolder"));
        EXPECT_EQ(folder.Read("readonly.txt"), kept);
    }
    // A read-only file can still be read.
    TLineFile file("readonly.txt");
    file.OpenRead();
    EXPECT_EQ(file.ReadTextLine(25), "keep");
}

TEST(LineFileTest, OpensRefusedByTheSystemAreAccessDenied) {
    TempFolder folder;
    folder.Write("a.txt", "1\r\n");
    for (const int error : {EACCES, EROFS, EPERM}) {
        for (const auto open :
             {&TLineFile::OpenRead, &TLineFile::OpenWrite, &TLineFile::OpenAppend}) {
            SCOPED_TRACE("errno " + std::to_string(error));
            FaultyFileSystem fs;
            fs.refuseOpenPath = "a.txt";
            // Goes through the real translation from errno, so the test covers both the mapping of
            // these three values to 5 and the passing on of that code by each way of opening.
            fs.refuseOpenCode = PosixFileSystem::CodeForErrno(error);
            TLineFile file("a.txt", fs);
            EXPECT_EQ(CodeOf([&] { (file.*open)(); }, "File access denied"), 5);
            EXPECT_FALSE(file.IsOpen());
        }
    }
}

// A pipe would make an open wait for a writer, or a reader wait for data, that never comes, and
// a device such as /dev/zero never ends. Only regular files open; a link to one is fine. An
// alarm ends the test program if an open hangs after all.
TEST(LineFileTest, OnlyRegularFilesOpen) {
    TempFolder folder;
    folder.Write("regular.txt", "7\r\n");
    ASSERT_EQ(::mkfifo("pipe.txt", 0666), 0);
    // The name is that of a link, so the kind of file has to be judged by what the link leads to.
    // The same goes for link.txt below, which must open.
    std::filesystem::create_symlink("/dev/zero", "zero.txt");
    std::filesystem::create_symlink("regular.txt", "link.txt");
    std::filesystem::create_directory("folder.txt");
    struct Case {
        const char* name;
        const char* path;
        // 0 means that the open must succeed.
        int code;
    };
    const Case cases[] = {
        {"pipe", "pipe.txt", 5},
        {"link_to_a_device", "zero.txt", 5},
        {"folder", "folder.txt", 5},
        {"link_to_a_regular_file", "link.txt", 0},
    };
    ::alarm(20);
    // Read before the loop, because the loop also opens the link for writing, which empties
    // regular.txt behind it and would lose the 7.
    TLineFile link("link.txt");
    link.OpenRead();
    EXPECT_EQ(link.ReadIntegerLine(), 7);
    link.Close();
    for (const Case& c : cases) {
        for (const auto open :
             {&TLineFile::OpenRead, &TLineFile::OpenAppend, &TLineFile::OpenWrite}) {
            SCOPED_TRACE(std::string(c.name) + (open == &TLineFile::OpenRead     ? " / read"
                                                : open == &TLineFile::OpenAppend ? " / append"
                                                                                 : " / write"));
            TLineFile file(c.path);
            EXPECT_EQ(CodeOf([&] { (file.*open)(); }, c.code == 0 ? "" : "File access denied"),
                      c.code);
            EXPECT_EQ(file.IsOpen(), c.code == 0);
            // Closing a handle that is not open would itself raise 103.
            if (file.IsOpen()) {
                file.Close();
            }
        }
    }
    ::alarm(0);
}

struct StateCase {
    const char* name;
    // Brings the handle into the state to be tested. It runs outside CodeOf, so an error raised
    // here ends the test and is not taken for the expected one.
    std::function<void(TLineFile&)> prepare;
    std::function<void(TLineFile&)> use;
    int code;
};

TEST(LineFileTest, UsingAHandleInTheWrongStateFails) {
    const auto none = [](TLineFile&) {};
    const auto reading = [](TLineFile& f) { f.OpenRead(); };
    const auto writing = [](TLineFile& f) { f.OpenWrite(); };
    const auto appending = [](TLineFile& f) { f.OpenAppend(); };
    const auto closed = [](TLineFile& f) {
        f.OpenRead();
        f.Close();
    };
    const auto close = [](TLineFile& f) { f.Close(); };
    const auto atEnd = [](TLineFile& f) { f.AtEnd(); };
    const auto readText = [](TLineFile& f) { f.ReadTextLine(25); };
    const auto readInteger = [](TLineFile& f) { f.ReadIntegerLine(); };
    const auto writeText = [](TLineFile& f) { f.WriteTextLine("x"); };
    const auto writeInteger = [](TLineFile& f) { f.WriteIntegerLine(1); };
    // 103 is for closing a handle that is not open, 104 for reading and 105 for writing. A handle
    // open in the other mode gives the same code as one not open: reading while writing is 104,
    // writing while reading 105.
    const StateCase cases[] = {
        {"close_a_new_handle", none, close, 103},
        {"close_twice", closed, close, 103},
        {"at_end_on_a_new_handle", none, atEnd, 104},
        {"read_text_after_close", closed, readText, 104},
        {"read_integer_on_a_new_handle", none, readInteger, 104},
        {"at_end_while_writing", writing, atEnd, 104},
        {"read_text_while_appending", appending, readText, 104},
        {"read_integer_while_writing", writing, readInteger, 104},
        {"write_text_on_a_new_handle", none, writeText, 105},
        {"write_text_while_reading", reading, writeText, 105},
        {"write_integer_after_close", closed, writeInteger, 105},
        {"write_integer_while_reading", reading, writeInteger, 105},
    };
    TempFolder folder;
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew each time, since the writing cases empty the file and the reading ones need
        // it to exist.
        folder.Write("a.txt", "12\r\n");
        TLineFile file("a.txt");
        c.prepare(file);
        // Some cases leave the handle open, such as at_end_while_writing. It goes away at the end
        // of the pass and releases the file before the next case writes it.
        EXPECT_EQ(CodeOf([&] { c.use(file); }, "I/O error " + std::to_string(c.code)), c.code);
    }
}

struct SharingCase {
    const char* name;
    void (TLineFile::*first)();
    void (TLineFile::*second)();
    // The result of the second open; the first must succeed.
    int code;
};

TEST(LineFileTest, AnOpenFileIsSharedForReadingOnly) {
    const SharingCase cases[] = {
        {"two_readers_share", &TLineFile::OpenRead, &TLineFile::OpenRead, 0},
        {"writer_refused_while_read", &TLineFile::OpenRead, &TLineFile::OpenWrite, 32},
        {"appender_refused_while_read", &TLineFile::OpenRead, &TLineFile::OpenAppend, 32},
        {"writer_refused_while_written", &TLineFile::OpenWrite, &TLineFile::OpenWrite, 32},
        {"appender_refused_while_written", &TLineFile::OpenWrite, &TLineFile::OpenAppend, 32},
        {"writer_refused_while_appended", &TLineFile::OpenAppend, &TLineFile::OpenWrite, 32},
    };
    TempFolder folder;
    // The trailing Ctrl-Z gives a refused appender something to cut, so a cut made before the
    // refusal would show.
    const std::string content = "one\r\ntwo\r\n\032";
    for (const SharingCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("a.txt", content);
        // Both handles live in one process, so the rule must hold between handles. A lock that
        // belongs to the process as a whole would not make them refuse each other.
        TLineFile first("a.txt");
        TLineFile second("a.txt");
        (first.*c.first)();
        // Taken after the first open and not compared with content, because opening for writing
        // empties the file and opening for appending cuts the Ctrl-Z.
        const std::string held = folder.Read("a.txt");
        EXPECT_EQ(CodeOf([&] { (second.*c.second)(); }, c.code == 0 ? "" : "I/O error 32"), c.code);
        EXPECT_EQ(second.IsOpen(), c.code == 0);
        // A refused opener neither empties nor cuts the file the first handle holds.
        EXPECT_EQ(folder.Read("a.txt"), held);
        first.Close();
        if (second.IsOpen()) {
            second.Close();
        }
        // Once both handles are closed the file is free for anyone.
        TLineFile third("a.txt");
        // Appending needs the file to itself, so this raises 32 if either handle has left a hold
        // behind.
        third.OpenAppend();
        third.Close();
    }
}

TEST(LineFileTest, AHandleThatGoesAwayOpenReleasesItsFile) {
    TempFolder folder;
    for (const auto open : {&TLineFile::OpenRead, &TLineFile::OpenWrite, &TLineFile::OpenAppend}) {
        SCOPED_TRACE(open == &TLineFile::OpenRead    ? "reading"
                     : open == &TLineFile::OpenWrite ? "writing"
                                                     : "appending");
        folder.Write("a.txt", "1\r\n");
        // Outlives the inner block, so its count of open files can be asked after the handle's
        // destructor has run.
        FaultyFileSystem fs;
        {
            TLineFile file("a.txt", fs);
            (file.*open)();
            // Writing through a handle open for reading would raise 105.
            if (open != &TLineFile::OpenRead) {
                file.WriteTextLine("2");
            }
        }
        EXPECT_EQ(fs.OpenFiles(), 0u);
        // What a writing handle held is in the file, as if it had been closed.
        EXPECT_EQ(folder.Read("a.txt"), open == &TLineFile::OpenRead    ? "1\r\n"
                                        : open == &TLineFile::OpenWrite ? "2\r\n"
                                                                        : "1\r\n2\r\n");
        TLineFile next("a.txt");
        // Refused with 32 if the handle that went away still held the file.
        next.OpenWrite();
        next.Close();
    }
    {
        SCOPED_TRACE("a write that fails as the handle goes away raises nothing");
        FaultyFileSystem fs;
        // Writes are counted from 1, so the first one fails. An exception leaving a destructor
        // would end the program, so reaching the checks after the block is itself part of the
        // test.
        fs.failWriteNumber = 1;
        {
            TLineFile file("b.txt", fs);
            file.OpenWrite();
            file.WriteTextLine("lost");
        }
        EXPECT_EQ(fs.OpenFiles(), 0u);
        TLineFile next("b.txt");
        next.OpenWrite();
        next.Close();
    }
}

struct DiskFullCase {
    const char* name;
    int lines;
    int failingWrite;  // counted from 1; 0 is the last write the output needs
};

// Writes `lines` text lines and closes, with the file layer failing one write. The failure must
// be raised by exactly the operation during which that write happened, and afterwards the file
// must be free again.
TEST(LineFileTest, AFullDiskIsReportedWhenTheBytesReachTheFile) {
    // A line is 25 characters and a line end, 27 bytes: three lines make 81 bytes, and 30000 make
    // 810000, enough to need several writes.
    const DiskFullCase cases[] = {
        {"few_lines_first_write", 3, 1},
        {"many_lines_first_write", 30000, 1},
        {"many_lines_second_write", 30000, 2},
        {"many_lines_last_write", 30000, 0},
    };
    TempFolder folder;
    const std::string line = "Popescu-Ionescu Alexandru";
    for (const DiskFullCase& c : cases) {
        SCOPED_TRACE(c.name);
        int failingWrite = c.failingWrite;
        // A first run with nothing failing counts the writes. The count is taken after Close,
        // which may make the last of them, and it holds for the real run because that writes the
        // same lines.
        if (failingWrite == 0) {
            FaultyFileSystem counting;
            TLineFile file("out.txt", counting);
            file.OpenWrite();
            for (int i = 0; i < c.lines; ++i) {
                file.WriteTextLine(line);
            }
            file.Close();
            failingWrite = counting.WriteCalls();
        }

        FaultyFileSystem fs;
        fs.failWriteNumber = failingWrite;
        TLineFile file("out.txt", fs);
        file.OpenWrite();
        int failedDuring = -1;  // the operation that made the failing write; c.lines is Close
        int raisedBy = -1;
        // Operations 0 to c.lines - 1 each write a line and operation c.lines closes. The loop
        // stops at the first one that raises, so raisedBy keeps that one.
        for (int op = 0; op <= c.lines && raisedBy < 0; ++op) {
            const int writesBefore = fs.WriteCalls();
            const int code = CodeOf(
                [&] {
                    if (op < c.lines) {
                        file.WriteTextLine(line);
                    } else {
                        file.Close();
                    }
                },
                "I/O error 112");
            // True for the one operation during which the count of writes reaches the failing
            // number. If three lines are held back until Close, the count goes from 0 to 1 in
            // operation 3.
            if (writesBefore < failingWrite && fs.WriteCalls() >= failingWrite) {
                failedDuring = op;
            }
            if (code != 0) {
                EXPECT_EQ(code, 112);
                raisedBy = op;
            }
        }
        // Without this, a failing write that was not reached would leave both values at -1, and
        // the comparison below would pass.
        EXPECT_GE(failedDuring, 0);
        EXPECT_EQ(raisedBy, failedDuring);
        if (raisedBy == c.lines) {
            // A Close that fails has still released the file.
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(fs.OpenFiles(), 0u);
        } else if (file.IsOpen()) {
            // Lets the handle go after a failed line. This Close may fail again when it tries to
            // write what is left, so its code is taken and ignored; what counts is the check below
            // that no file stays open.
            CodeOf([&] { file.Close(); });
        }
        EXPECT_EQ(fs.OpenFiles(), 0u);
        TLineFile next("out.txt");
        next.OpenWrite();
        next.Close();
    }
}

}  // namespace
