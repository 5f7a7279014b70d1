// Export then import: every stored person comes back byte for byte in an empty folder, in each
// format and vCard version, and importing the export into the folder it came from adds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/ExitCodes.h"
#include "tests/companion/RunQuillo.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// cp1250 letters, empty fields, blanks, commas, semicolons, quotes, backslashes, a full field of
// 25 characters, and persons without a name.
const std::vector<PersonFields> kStored = {
    {"\xDE\xE3ranu",
     "\xAA"
     "tefan-\xC3\xE2\xEE",
     "+40 (721) 000 111", "s.t@example.ro"},
    {"  blanks  ", " ", "", ""},
    {"Pop, Jr.", "Ana;Maria", "07,21;3", "\"quoted\"@x.ro"},
    {"back\\slash", "\\", "\\,;", "\"\""},
    {"abcdefghijklmnopqrstuvwxy", "\x80uro \xA7", "", "a@x.ro"},
    {"", "Prenume", "", ""},
    {"Nume", "", "", ""},
    {"", "", "0744", ""},
    {"", "", "", "only@mail.ro"},
    {"", "", "0755", "both@x.ro"},
};

TEST(RoundTripTest, EveryFormatBringsEveryPersonBackByteForByte) {
    const std::vector<std::vector<std::string>> exports = {
        {"export"}, {"export", "--vcard", "4.0"}, {"export", "--format", "csv"}};
    for (const std::vector<std::string>& command : exports) {
        std::string exported;
        PersonFileState original;
        {
            TempFolder folder;
            WritePersons(folder, kStored);
            original = ReadPersonFiles(folder);
            const QuilloRun run = RunQuillo(command);
            ASSERT_EQ(run.code, kExitDone) << run.err;
            exported = run.out;

            const QuilloRun again = RunQuillo({"import", "-"}, exported);
            EXPECT_EQ(again.code, kExitDone) << again.err;
            EXPECT_EQ(SummaryOf(again), "Import reusit: 0 persoane adaugate, 10 dubluri sarite.");
            EXPECT_EQ(ReadPersonFiles(folder), original);
        }
        SCOPED_TRACE(command.back());
        TempFolder empty;
        WritePersons(empty, {});
        const QuilloRun refused = RunQuillo({"import", "-"}, exported);
        EXPECT_EQ(refused.code, kExitRefused) << "persons without a name need the option";
        const QuilloRun run = RunQuillo({"import", "--allow-empty-names", "-"}, exported);
        EXPECT_EQ(run.code, kExitDone) << run.err;
        EXPECT_EQ(ReadPersonFiles(empty), original);
    }
}

}  // namespace
