// Writing line files: exact bytes out for every write, an append that continues the file, and a
// handle opened again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/LineFile.h"
#include "tests/store/LineFileReadPaths.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

using namespace std::string_literals;

// ---------------------------------------------------------------------------------------------
// Writing

struct WriteCase {
    const char* name;
    // The test opens the handle with OpenWrite before this runs and closes it afterwards, so a
    // case only writes.
    std::function<void(TLineFile&)> write;
    // The whole file as it must stand after Close, line ends included.
    std::string bytes;
};

std::vector<WriteCase> WriteCases() {
    // The expected bytes are built without the writer: 20000 lines of 10 to 14 bytes, 268890 bytes
    // in all, so a lost, doubled or swapped line shows up in the comparison.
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
             // kMin is the edge here: its magnitude, 2147483648, is one more than kMax, so it
             // cannot be negated within 32 bits before its digits are written.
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
        // The former content is 100038 bytes, longer than what any case but the one with many
        // lines writes. A file that was overwritten without being emptied would keep a tail of x
        // and fail the comparison.
        folder.Write("out.txt", "former content that must not survive\r\n" + Repeat('x', 100000));
        TLineFile file("out.txt");
        file.OpenWrite();
        c.write(file);
        // The bytes are compared only after Close, because output may still be pending in the
        // handle until then.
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
    // A Ctrl-Z counts only within the last 128 bytes. With 127 bytes after it, it is the 128th
    // from the end and is cut together with all that follows; with 128 after it, it stays and the
    // new line goes behind it. Of several in that tail the first decides: "ab", Ctrl-Z, "cd",
    // Ctrl-Z, "ef" is cut back to "ab" and becomes "abdef".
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
        for (const ReadPath& path : kReadPaths) {
            SCOPED_TRACE(std::string(c.name) + " / " + path.name);
            // Written anew for every read path, since the append before has changed the file.
            folder.Write("out.txt", c.before);
            FaultyFileSystem fs;
            // Finding a Ctrl-Z means reading the tail, so short reads matter to an append as well:
            // the cut must fall at the same byte however the tail arrives.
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
        // No Close before this: the reopen itself has to bring the 5 to the file, or the read
        // would find no number and yield 0.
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
        // AtEnd has to look at the data, so reading has begun when the append opens. The new line
        // must still land after "old", not at a position left by the read.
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
        file.OpenRead();
        // Expecting "one" again shows that neither the position nor bytes buffered by the first
        // read carry over.
        EXPECT_EQ(ReadAllTextLines(file, 25), (std::vector<std::string>{"one", "two"}));
        file.Close();
    }
}

}  // namespace
