// The settings files' failures a user can meet: each raises the code and message the error
// report shows, leaves the file as the failing step found it, and releases every file it had
// opened so that the next command can open them again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "settings/CalendarFlag.h"
#include "settings/WindowColor.h"
#include "store/InOutError.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs settings commands into failures listed in one table, where a row gives the files to make,
// the fault to arrange, the command and the outcome. RunCommand turns the row's command into a
// call on the file layer it is handed, so one test body serves reads and writes of both settings.
// The order matters: files are written first, then one may lose its write bits, then the command
// runs, and last the error, the open files and the bytes on disk are compared with the row.
enum class Command { ReadColor, SaveColor, ReadFlag, FlipFlag };

// Results are dropped, since only the exception and the files count here. Each call must pass on
// the given file layer, or the planned write failure and the count of open files would miss it.
void RunCommand(Command command, FileSystem& fileSystem) {
    switch (command) {
        case Command::ReadColor:
            ReadWindowColor(fileSystem);
            break;
        case Command::SaveColor:
            // The number never reaches the file in these rows: each expects the old bytes, an
            // empty file or no file.
            SaveWindowColor(16711680, fileSystem);
            break;
        case Command::ReadFlag:
            ReadCalendarFlag(fileSystem);
            break;
        case Command::FlipFlag:
            FlipCalendarFlag(fileSystem);
            break;
    }
}

struct FailureCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path and bytes, made beforehand
    // Null when no file is to be protected. A path named here must also be in the row's files, or
    // chmod finds nothing to change.
    const char* readOnlyFile;                                // left without its write bits
    Command command;
    int failWriteNumber;  // the file layer's Nth write fails with "disk full"; 0 for none
    int code;
    const char* message;
    const char* checkedFile;
    std::optional<std::string> contentAfter;  // no value: the file must not exist
};

// Makes the database folder exist without either settings file. That separates code 2, the file is
// missing, from code 3, the folder is missing. It must be defined before the table that copies it.
const std::pair<std::string, std::string> kDatabaseOnly{"database/nume.txt", ""};

// A number is taken whole or refused: "1x" is not read as 1, and $100000000 has nine hexadecimal
// digits where 32 bits hold eight. A refused opening leaves the old bytes, while a refused write
// comes after the file was emptied.
const FailureCase kFailureCases[] = {
    {"options_missing",
     {kDatabaseOnly},
     nullptr,
     Command::ReadColor,
     0,
     2,
     "File not found",
     kOptionsFile,
     std::nullopt},
    {"database_folder_missing_for_colour",
     {},
     nullptr,
     Command::ReadColor,
     0,
     3,
     "Invalid filename",
     kOptionsFile,
     std::nullopt},
    {"options_not_a_number",
     {{kOptionsFile, "blue\r\n"}},
     nullptr,
     Command::ReadColor,
     0,
     106,
     "Invalid numeric input",
     kOptionsFile,
     "blue\r\n"},
    {"options_hexadecimal_too_long",
     {{kOptionsFile, "$100000000\r\n"}},
     nullptr,
     Command::ReadColor,
     0,
     106,
     "Invalid numeric input",
     kOptionsFile,
     "$100000000\r\n"},

    {"flag_missing_at_start",
     {kDatabaseOnly},
     nullptr,
     Command::ReadFlag,
     0,
     2,
     "File not found",
     kCalendarFlagFile,
     std::nullopt},
    {"database_folder_missing_for_flag",
     {},
     nullptr,
     Command::ReadFlag,
     0,
     3,
     "Invalid filename",
     kCalendarFlagFile,
     std::nullopt},
    {"flag_not_a_number_at_start",
     {{kCalendarFlagFile, "da\r\n"}},
     nullptr,
     Command::ReadFlag,
     0,
     106,
     "Invalid numeric input",
     kCalendarFlagFile,
     "da\r\n"},

    {"flip_flag_missing",
     {kDatabaseOnly},
     nullptr,
     Command::FlipFlag,
     0,
     2,
     "File not found",
     kCalendarFlagFile,
     std::nullopt},
    {"flip_database_folder_missing",
     {},
     nullptr,
     Command::FlipFlag,
     0,
     3,
     "Invalid filename",
     kCalendarFlagFile,
     std::nullopt},
    {"flip_flag_not_a_number",
     {{kCalendarFlagFile, "1x\r\n"}},
     nullptr,
     Command::FlipFlag,
     0,
     106,
     "Invalid numeric input",
     kCalendarFlagFile,
     "1x\r\n"},
    {"flip_flag_read_only",
     {{kCalendarFlagFile, "1\r\n"}},
     kCalendarFlagFile,
     Command::FlipFlag,
     0,
     5,
     "File access denied",
     kCalendarFlagFile,
     "1\r\n"},
    // The file was emptied by the opening for writing before the disk refused the number.
    {"flip_disk_full",
     {{kCalendarFlagFile, "1\r\n"}},
     nullptr,
     Command::FlipFlag,
     1,
     112,
     "I/O error 112",
     kCalendarFlagFile,
     ""},

    {"save_colour_read_only",
     {{kOptionsFile, "255\r\n"}},
     kOptionsFile,
     Command::SaveColor,
     0,
     5,
     "File access denied",
     kOptionsFile,
     "255\r\n"},
    {"save_colour_folder_missing",
     {},
     nullptr,
     Command::SaveColor,
     0,
     3,
     "Invalid filename",
     kOptionsFile,
     std::nullopt},
    {"save_colour_disk_full",
     {{kOptionsFile, "255\r\n"}},
     nullptr,
     Command::SaveColor,
     1,
     112,
     "I/O error 112",
     kOptionsFile,
     ""},
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Each row becomes a test of its own with a new folder, so a file left read-only or emptied cannot
// affect the next row.
class SettingsFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SettingsFailure, RaisesTheCodeAndLeavesTheFile) {
    const FailureCase& c = GetParam();
    TempFolder folder;
    // With an empty list nothing is written, and the database folder is not there when the command
    // runs.
    for (const auto& [path, bytes] : c.files) {
        folder.Write(path, bytes);
    }
    if (c.readOnlyFile != nullptr) {
        // ASSERT ends the test here, because with a file still writable the command would not meet
        // the failure the row is about.
        ASSERT_EQ(::chmod(c.readOnlyFile, 0444), 0);
    }
    FaultyFileSystem fileSystem;
    fileSystem.failWriteNumber = c.failWriteNumber;

    // No row expects 0, so a command that returns without raising fails the comparison below,
    // although the message check in the handler is then skipped.
    int code = 0;
    try {
        RunCommand(c.command, fileSystem);
    } catch (const EInOutError& error) {
        code = error.Code();
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(code, c.code);
    // Counted while the file layer is still alive and after the exception has left the command, so
    // a file that was not closed on the way out shows here.
    EXPECT_EQ(fileSystem.OpenFiles(), 0u);
    // An empty string and no value differ: the first wants a file of 0 bytes, the second wants no
    // file.
    if (c.contentAfter) {
        EXPECT_EQ(folder.Read(c.checkedFile), *c.contentAfter);
    } else {
        EXPECT_FALSE(std::filesystem::exists(c.checkedFile));
    }
    if (c.files.empty()) {
        EXPECT_FALSE(std::filesystem::exists("database")) << "a failed command made the folder";
    }
}

// The row's name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores and wants no name twice.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
