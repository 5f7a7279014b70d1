// The failures a user can meet with line files, each with the code and message the error report
// shows: opens the system refuses, handles used in the wrong state or shared, and a full disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "store/FileSystem.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "tests/support/CodeOf.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

// In the byte fixtures, \032 is Ctrl-Z.

namespace {

// ---------------------------------------------------------------------------------------------
// Failures

TEST(LineFileTest, MessagesFollowTheCode) {
    // The first seven codes have a text of their own. The last three stand for codes that have
    // none, where the message falls back to "I/O error" and the number, so 32 gives "I/O error
    // 32".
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
        // Wrapping what() in a std::string makes this compare characters; two bare const char
        // pointers would be compared by address.
        EXPECT_EQ(std::string(error.what()), message);
    }
}

// One refused open: the member function to call, the path to call it on, and the code and message
// expected back.
struct OpenFailureCase {
    const char* name;
    void (TLineFile::*open)();
    const char* path;
    int code;
    const char* message;
};

// The rows share one folder, so the checks after each row also guard the next: an append that
// created absent.txt would turn the missing file into an existing one.
TEST(LineFileTest, FailedOpensReportTheSystemsCodeAndLeaveTheFileAlone) {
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
    // The text ends in Ctrl-Z with no line end after it, so a refused open that emptied the file
    // or trimmed its tail would show in the comparison below.
    const std::string kept = "keep\r\n\032";
    folder.Write("readonly.txt", kept);
    // The two read-only rows depend on these permission bits, which the kernel does not apply to a
    // privileged user such as root.
    ASSERT_EQ(::chmod("readonly.txt", 0444), 0);
    for (const OpenFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLineFile file(c.path);
        // The inner parentheses are required, because a call binds tighter than the .* operator.
        EXPECT_EQ(CodeOf([&] { (file.*c.open)(); }, c.message), c.code);
        EXPECT_FALSE(file.IsOpen());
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
    // The three errno values must all map to code 5. They are injected because a read-only file
    // system, for one, cannot be set up inside a temporary folder.
    for (const int error : {EACCES, EROFS, EPERM}) {
        for (const auto open :
             {&TLineFile::OpenRead, &TLineFile::OpenWrite, &TLineFile::OpenAppend}) {
            SCOPED_TRACE("errno " + std::to_string(error));
            FaultyFileSystem fs;
            fs.refuseOpenPath = "a.txt";
            // The fault is given as a code already mapped from errno, so the test covers both the
            // mapping and the handle passing that code on unchanged.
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
    std::filesystem::create_symlink("/dev/zero", "zero.txt");
    // The target is relative and is resolved from the folder that holds the link, so it means the
    // regular.txt written above.
    std::filesystem::create_symlink("regular.txt", "link.txt");
    std::filesystem::create_directory("folder.txt");
    struct Case {
        const char* name;
        const char* path;
        int code;
    };
    const Case cases[] = {
        {"pipe", "pipe.txt", 5},
        {"link_to_a_device", "zero.txt", 5},
        {"folder", "folder.txt", 5},
        {"link_to_a_regular_file", "link.txt", 0},
    };
    ::alarm(20);
    // The link is read before the loop because the loop also opens it for writing, which replaces
    // the content; the 7 would be gone afterwards.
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
            // An explicit Close lets a failure to close surface as an error here, whereas a handle
            // closed by its destructor raises nothing.
            if (file.IsOpen()) {
                file.Close();
            }
        }
    }
    ::alarm(0);
}

// prepare brings a new handle into some state and use is the one call under test. Only use runs
// inside CodeOf, so an error in prepare fails the test instead of passing for the expected code.
struct StateCase {
    const char* name;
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
    // Closing a handle that is not open gives 103, reading or asking for the end without being
    // open for reading gives 104, and writing without being open for writing gives 105. A closed
    // handle and one open in the wrong mode are not told apart: write_integer_after_close and
    // write_integer_while_reading both expect 105.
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
        // The file is written anew for each row, since a row that opens it for writing replaces
        // what the next row would read. The handle of the row before has been destroyed by now and
        // no longer holds the file.
        folder.Write("a.txt", "12\r\n");
        TLineFile file("a.txt");
        c.prepare(file);
        EXPECT_EQ(CodeOf([&] { c.use(file); }, "I/O error " + std::to_string(c.code)), c.code);
    }
}

struct SharingCase {
    const char* name;
    void (TLineFile::*first)();
    void (TLineFile::*second)();
    int code;
};

// Both handles belong to this one process, so the sharing rule has to hold between two handles and
// not just between two programs.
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
    const std::string content = "one\r\ntwo\r\n\032";
    for (const SharingCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("a.txt", content);
        TLineFile first("a.txt");
        TLineFile second("a.txt");
        (first.*c.first)();
        // The snapshot is taken after the first open, not from content, because that open may
        // itself change the file: opening for writing discards the old lines.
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
        // An append is refused with 32 while another handle has the file open, so it succeeds only
        // if both closes really let go.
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
        // The file layer is declared outside the inner block so that it outlives the handle and
        // can still be asked for its open files after the destructor has run.
        FaultyFileSystem fs;
        {
            TLineFile file("a.txt", fs);
            (file.*open)();
            // A handle opened for reading would answer a write with error 105.
            if (open != &TLineFile::OpenRead) {
                file.WriteTextLine("2");
            }
        }
        EXPECT_EQ(fs.OpenFiles(), 0u);
        // What a writing handle held is in the file, as if it had been closed.
        EXPECT_EQ(folder.Read("a.txt"), open == &TLineFile::OpenRead    ? "1\r\n"
                                        : open == &TLineFile::OpenWrite ? "2\r\n"
                                                                        : "1\r\n2\r\n");
        // Opening for writing needs the file to itself, so this checks the real hold on the file
        // as well as the count kept by the file layer.
        TLineFile next("a.txt");
        next.OpenWrite();
        next.Close();
    }
    {
        SCOPED_TRACE("a write that fails as the handle goes away raises nothing");
        FaultyFileSystem fs;
        fs.failWriteNumber = 1;
        {
            TLineFile file("b.txt", fs);
            file.OpenWrite();
            // Nothing catches an error here, so the short line must still be held in the handle at
            // this point. The failing write then comes from the destructor, where an escaping
            // exception would end the program.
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
    // Each line takes 25 characters plus CR LF, 27 bytes. Three lines make 81 bytes, while 30000
    // make 810000, enough to need several writes, so a failure can fall in the middle of the
    // output.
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
        // The number of the last write depends on how the output is split up, so a run without
        // faults measures it first. The same lines then give the same count in the failing run.
        if (failingWrite == 0) {
            FaultyFileSystem counting;
            TLineFile file("out.txt", counting);
            file.OpenWrite();
            for (int i = 0; i < c.lines; ++i) {
                file.WriteTextLine(line);
            }
            // The count is read only after Close, which may make the final write itself.
            file.Close();
            failingWrite = counting.WriteCalls();
        }

        FaultyFileSystem fs;
        fs.failWriteNumber = failingWrite;
        TLineFile file("out.txt", fs);
        file.OpenWrite();
        int failedDuring = -1;  // the operation that made the failing write; c.lines is Close
        int raisedBy = -1;
        // Operations 0 to lines - 1 each write one line and the one numbered lines is Close. With
        // 3 lines, 0, 1 and 2 write and 3 closes. The loop stops at the first error raised.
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
            // This holds just for the operation that crosses the failing number: with failingWrite
            // 2, a count going from 1 to 2 matches and one starting at 2 does not. The >= allows
            // for an operation that makes several writes.
            if (writesBefore < failingWrite && fs.WriteCalls() >= failingWrite) {
                failedDuring = op;
            }
            if (code != 0) {
                EXPECT_EQ(code, 112);
                raisedBy = op;
            }
        }
        // Without this check, a run in which the failing write never happened would leave both
        // values at -1 and pass the comparison below.
        EXPECT_GE(failedDuring, 0);
        EXPECT_EQ(raisedBy, failedDuring);
        if (raisedBy == c.lines) {
            // A Close that fails has still released the file.
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(fs.OpenFiles(), 0u);
        } else if (file.IsOpen()) {
            // After a failed line the handle may still be open. Closing it may fail too, and that
            // code is ignored because only the release of the file matters here.
            CodeOf([&] { file.Close(); });
        }
        EXPECT_EQ(fs.OpenFiles(), 0u);
        TLineFile next("out.txt");
        next.OpenWrite();
        next.Close();
    }
}

}  // namespace
