// Exporting: what goes where, the warning for a short companion file, and a failed export that
// leaves no file under FILE's name and an older FILE whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "companion/ExitCodes.h"
#include "tests/companion/RunQuillo.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The second person has 0xDE and 0xE3, which Windows-1250 shows as Ţ and ă, so the exports below
// prove the change to UTF-8. Its empty phone and mail prove that empty CSV fields keep their
// commas.
const std::vector<PersonFields> kStored = {{"Pop", "Ana", "0721", "a@x.ro"},
                                           {"\xDE\xE3ranu", "Ion", "", ""}};

TEST(ExportTest, WritesStandardOutputOrTheFileNamedFromTheCallersFolder) {
    TempFolder folder;
    WritePersons(folder, kStored);
    const QuilloRun toStdout = RunQuillo({"export", "--format", "csv"});
    EXPECT_EQ(toStdout.code, kExitDone);
    EXPECT_EQ(toStdout.out,
              "\xEF\xBB\xBF"
              "First Name,Last Name,Mobile Phone,E-mail Address\r\nAna,Pop,0721,a@x.ro\r\n"
              "Ion,Ţăranu,,\r\n");
    EXPECT_EQ(toStdout.err, "") << "a successful export says nothing";

    fs::create_directory("elsewhere");
    folder.Write("elsewhere/out.vcf", "an older export");
    // The last argument is the caller's folder: "out.vcf" is looked up there, while the persons
    // still come from the current folder. The older file in that place must be replaced.
    const QuilloRun toFile =
        RunQuillo({"export", "--vcard", "4.0", "-o", "out.vcf"}, "", FileSystem::Default(),
                  QString::fromStdString((folder.Path() / "elsewhere").string()));
    EXPECT_EQ(toFile.code, kExitDone) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const std::string card = folder.Read("elsewhere/out.vcf");
    // Searching backwards from position 0 can only match at position 0, so this asks whether the
    // card starts with the text.
    EXPECT_EQ(card.rfind("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Pop;Ana;;;\r\n", 0), 0u) << card;
    EXPECT_NE(card.find("N:Ţăranu;Ion;;;\r\nFN:Ion Ţăranu\r\nEND:VCARD\r\n"), std::string::npos);
    // Counts the folder's entries. One means that the export itself is there and no temporary file
    // stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("elsewhere"), fs::directory_iterator()), 1)
        << "nothing is left beside the file";
}

TEST(ExportTest, AShortCompanionFileGivesEmptyFieldsAndAWarning) {
    TempFolder folder;
    // Three surnames and three phones, but one given name and no mail at all. Persons 2 and 3 are
    // still exported, with empty fields, and the exit code stays that of a success; only the
    // warnings tell of the gap.
    WritePersonFiles(folder, {"A\r\nB\r\nC\r\n", "a\r\n", "1\r\n2\r\n3\r\n", ""});
    const QuilloRun run = RunQuillo({"export", "--format", "csv"});
    EXPECT_EQ(run.code, kExitDone);
    EXPECT_EQ(run.out,
              "\xEF\xBB\xBF"
              "First Name,Last Name,Mobile Phone,E-mail Address\r\na,A,1,\r\n,B,2,\r\n,C,3,\r\n");
    EXPECT_NE(run.err.find("database/prenume.txt are 1 linii pentru 3 persoane; persoanele 2-3 "
                           "primesc Prenume gol"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("database/mail.txt are 0 linii"), std::string::npos) << run.err;
}

TEST(ExportTest, AFailedExportLeavesNoFileAndAnOlderOneWhole) {
    TempFolder folder;
    WritePersons(folder, kStored);
    // The folders on the way to FILE are not created, which the check on "no" below proves.
    const QuilloRun missingFolder = RunQuillo({"export", "-o", "no/such/folder/out.vcf"});
    EXPECT_EQ(missingFolder.code, kExitStoreError);
    EXPECT_FALSE(fs::exists("no"));

    folder.Write("out.vcf", "an older export");
    // With the database gone the export fails on reading, so the older file survives only if it is
    // not opened for writing before the persons are known.
    fs::remove_all("database");
    const QuilloRun noDatabase = RunQuillo({"export", "-o", "out.vcf"});
    EXPECT_EQ(noDatabase.code, kExitStoreError);
    EXPECT_EQ(SummaryOf(noDatabase), "Export esuat: Invalid filename (cod 3).");
    EXPECT_EQ(folder.Read("out.vcf"), "an older export");
}

struct OlderFileCase {
    const char* name;
    const char* file;    // what -o names
    const char* target;  // the file that holds the export afterwards
    unsigned permissions;
    int code;
};

// The new file takes the old one's permissions and place: a private export stays private, a
// symbolic link stays a link to the new file, and a file nobody may write stays as it is, as a
// person file would.
const OlderFileCase kOlderFiles[] = {
    {"a_private_file_stays_private", "out.vcf", "out.vcf", 0600, kExitDone},
    {"a_shared_file_stays_shared", "out.vcf", "out.vcf", 0664, kExitDone},
    {"a_link_stays_a_link", "link.vcf", "kept/out.vcf", 0640, kExitDone},
    {"a_file_nobody_may_write_is_refused", "out.vcf", "out.vcf", 0444, kExitStoreError},
};

TEST(ExportTest, TheNewFileTakesTheOlderOnesPermissionsAndPlace) {
    for (const OlderFileCase& c : kOlderFiles) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersons(folder, kStored);
        const std::string expected = RunQuillo({"export"}).out;
        folder.Write(c.target, "an older export");
        fs::permissions(c.target, static_cast<fs::perms>(c.permissions));
        if (std::string(c.file) != c.target) {
            fs::create_symlink(c.target, c.file);
        }
        const QuilloRun run = RunQuillo({"export", "-o", c.file});
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(folder.Read(c.target), c.code == kExitDone ? expected : "an older export");
        EXPECT_EQ(static_cast<unsigned>(fs::status(c.target).permissions()), c.permissions);
        EXPECT_EQ(fs::is_symlink(c.file), std::string(c.file) != c.target);
    }
}

TEST(ExportTest, AStandardOutputThatCannotBeWrittenIsAFailure) {
    TempFolder folder;
    WritePersons(folder, kStored);
    // RunQuillo makes its own streams, so this test calls RunCompanion directly to hand it a
    // broken one.
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // A stream with badbit set refuses every write until the bit is cleared, much like a closed
    // pipe or a full disk.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCompanion({"quillo", "export"}, {in, out, err}), kExitStoreError);
    EXPECT_NE(err.str().find("Export esuat"), std::string::npos);
}

}  // namespace
