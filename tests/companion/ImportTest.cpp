// Importing: samples as phones and mail programs write them, each with the four files' bytes
// expected; every refusal, which leaves all four files byte-identical and says its line; and a
// failure in the middle of the add, which puts every file back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "companion/ExitCodes.h"
#include "store/LineFile.h"
#include "store/PersonTable.h"
#include "tests/companion/RunQuillo.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// Persons that differ from one another in surname and phone: Numbered(2) gives Stored1 with 071
// and Stored2 with 072, both with the given name P and no mail. The numbers start at 1, and the
// cases below rely on that to build matching cards.
std::vector<PersonFields> Numbered(int count, const char* surname = "Stored") {
    std::vector<PersonFields> persons;
    for (int i = 1; i <= count; ++i) {
        persons.push_back({surname + std::to_string(i), "P", "07" + std::to_string(i), ""});
    }
    return persons;
}

std::string Card(const std::string& n, const std::string& tel = "") {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + n + "\r\n" +
           (tel.empty() ? "" : "TEL:" + tel + "\r\n") + "END:VCARD\r\n";
}

// The first list is taken by value, so the caller's own list stays as it was. The order matters,
// since new persons are expected after the stored ones.
std::vector<PersonFields> Join(std::vector<PersonFields> a, const std::vector<PersonFields>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One successful import: what is stored before, the file to read, the options, and the result
// expected. The summary is compared whole, so it also fixes the singular and plural forms of the
// messages.
struct ImportCase {
    std::string name;
    std::vector<PersonFields> stored;
    std::string fileName;
    std::string file;
    std::vector<std::string> options;
    std::vector<PersonFields> after;  // what the four files hold afterwards
    std::string summary;
};

std::vector<ImportCase> ImportCases() {
    // Ten cards equal to the first ten of Numbered(490), then five new ones. Counted before
    // duplicates are dropped, 490 + 15 = 505 would pass the limit of 500; counted after, 490 + 5 =
    // 495 fits. The new persons reuse the phones 071 to 075, so a phone alone must not make a
    // duplicate.
    std::string tenDuplicatesFiveNew;
    for (int i = 1; i <= 10; ++i) {
        tenDuplicatesFiveNew += Card("Stored" + std::to_string(i) + ";P", "07" + std::to_string(i));
    }
    for (int i = 1; i <= 5; ++i) {
        tenDuplicatesFiveNew += Card("New" + std::to_string(i) + ";P", "07" + std::to_string(i));
    }
    // The same five persons as the New cards above, as stored fields; the two loops have to change
    // together.
    std::vector<PersonFields> fiveNew;
    for (int i = 1; i <= 5; ++i) {
        fiveNew.push_back({"New" + std::to_string(i), "P", "07" + std::to_string(i), ""});
    }
    // Some rows hide a calculation. The long mail has 21 letters, then "@" as character 22, so the
    // cut at 25 leaves "@exa" at its end. The quoted-printable =C8=98 is U+0218 in UTF-8 and is
    // stored as 0xAA. From the tel: value only the number stays, without the scheme and the
    // extension. A CSV row of empty fields is skipped, but one holding blanks is a person and
    // keeps them. The literal is split after \xAA before "erban" because "e" is a hex digit and
    // would join the escape.
    return {
        {"a_phones_21_file_with_quoted_printable",
         {{"Pop", "Ana", "0744", ""}},
         "phone.vcf",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ionescu;=C8=98tefan;;;\r\n"
         "TEL;CELL;PREF:+40 721 000 111\r\nTEL;HOME:021\r\nEMAIL;INTERNET:s@x.ro\r\n"
         "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\r\n\r\nEND:VCARD\r\n",
         {},
         {{"Pop", "Ana", "0744", ""},
          {"Ionescu",
           "\xAA"
           "tefan",
           "+40 721 000 111", "s@x.ro"}},
         "Import reusit: 1 persoana adaugata, 0 dubluri sarite, 1 telefon in plus lasate deoparte "
         "(se pastreaza unul de fiecare)."},
        {"a_40_file_with_a_letter_made_nearest",
         {},
         "c.vcf",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ana Muñoz\r\nN:Muñoz;Ana;;;\r\n"
         "TEL;VALUE=uri;PREF=1:tel:+34-600;ext=1\r\nEND:VCARD\r\n",
         {"--nearest"},
         {{"Munoz", "Ana", "+34-600", ""}},
         "Import reusit: 1 persoana adaugata, 0 dubluri sarite."},
        {"an_outlook_csv_with_a_bom_and_quoted_commas",
         {},
         "c.csv",
         "\xEF\xBB\xBF"
         "First Name,Last Name,Business Phone,Mobile Phone,E-mail Address\r\n"
         "Ana,\"Pop, Jr.\",021,0721,a@x.ro\r\n\"Ion \"\"Vasi\"\"\",Ţăranu,,,\r\n",
         {},
         {{"Pop, Jr.", "Ana", "0721", "a@x.ro"}, {"\xDE\xE3ranu", "Ion \"Vasi\"", "", ""}},
         "Import reusit: 2 persoane adaugate, 0 dubluri sarite."},
        {"a_windows_1250_csv_with_semicolons",
         {},
         "c.csv",
         "Nume;Prenume;Numar\r\n\xAA"
         "erban;Ana;0721\r\n",
         {},
         {{"\xAA"
           "erban",
           "Ana", "0721", ""}},
         "Import reusit: 1 persoana adaugata, 0 dubluri sarite; fisierul nu era UTF-8 si a fost "
         "citit ca Windows-1250."},
        {"duplicates_are_skipped_before_the_limit",
         Numbered(490),
         "c.vcf",
         tenDuplicatesFiveNew,
         {},
         Join(Numbered(490), fiveNew),
         "Import reusit: 5 persoane adaugate, 10 dubluri sarite."},
        {"a_duplicate_within_the_file_is_skipped_unless_allowed",
         {},
         "c.vcf",
         Card("Pop;Ana", "07") + Card("Pop;Ana", "07"),
         {"--allow-duplicates"},
         {{"Pop", "Ana", "07", ""}, {"Pop", "Ana", "07", ""}},
         "Import reusit: 2 persoane adaugate, 0 dubluri sarite."},
        {"truncate_cuts_a_long_mail",
         {},
         "c.csv",
         "Nume,Mail\r\nPop,abcdefghijklmnopqrstu@example.ro\r\n",
         {"--truncate"},
         {{"Pop", "", "", "abcdefghijklmnopqrstu@exa"}},
         "Import reusit: 1 persoana adaugata, 0 dubluri sarite."},
        {"empty_persons_are_skipped_and_blanks_kept",
         {},
         "c.csv",
         "Nume,Prenume,Numar,Mail\r\n,,,\r\n  , ,,\r\n",
         {},
         {{"  ", " ", "", ""}},
         "Import reusit: 1 persoana adaugata, 0 dubluri sarite, 1 persoana goala sarita."},
        {"a_person_without_a_name_when_allowed",
         {},
         "c.vcf",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:0721\r\nTEL;TYPE=cell:0721\r\nEND:VCARD\r\n",
         {"--allow-empty-names"},
         {{"", "", "0721", ""}},
         "Import reusit: 1 persoana adaugata, 0 dubluri sarite."},
        {"a_file_with_nothing_new_is_done",
         {{"Pop", "Ana", "07", ""}},
         "c.vcf",
         Card("Pop;Ana", "07"),
         {},
         {{"Pop", "Ana", "07", ""}},
         "Import reusit: 0 persoane adaugate, 1 dublura sarita."},
    };
}

TEST(ImportTest, EverySampleGivesTheFourFilesExpected) {
    for (const ImportCase& c : ImportCases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersons(folder, c.stored);
        folder.Write(c.fileName, c.file);
        // The options go between the command and the file name, the order a user would most likely
        // type.
        std::vector<std::string> arguments{"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.fileName);
        const QuilloRun run = RunQuillo(arguments);
        EXPECT_EQ(run.code, kExitDone) << run.err;
        EXPECT_EQ(SummaryOf(run), c.summary) << run.err;
        // The expected bytes are built from the fields, so line ends and empty lines are compared
        // too, and not just the persons as they would be read back.
        const PersonFileBytes expected = BytesOf(c.after);
        EXPECT_EQ(ReadPersonFiles(folder),
                  (PersonFileState{expected[0], expected[1], expected[2], expected[3]}));
    }
}

TEST(ImportTest, StandardInputAndAFileNamedFromTheCallersFolder) {
    TempFolder folder;
    WritePersons(folder, {});
    folder.Write("elsewhere/c.vcf", Card("Pop;Ana"));
    // The name "-" stands for standard input, which RunQuillo takes as its second argument.
    EXPECT_EQ(RunQuillo({"import", "-"}, Card("Ion;Vasile")).code, kExitDone);
    const QuilloRun run = RunQuillo({"import", "c.vcf"}, "", FileSystem::Default(),
                                    QString::fromStdString((folder.Path() / "elsewhere").string()));
    EXPECT_EQ(run.code, kExitDone) << run.err;
    // Both imports land in the same four files, the second after the first. A file name is looked
    // up in the caller's folder, but the persons are kept in the current one.
    EXPECT_EQ(LoadPersons(),
              (std::vector<PersonFields>{{"Ion", "Vasile", "", ""}, {"Pop", "Ana", "", ""}}));
}

// The file is read through the file layer: a read that fails part of the way refuses it whole,
// and a file handed out a few bytes at a time is read whole.
TEST(ImportTest, TheFileIsReadWholeOrRefusedWhole) {
    TempFolder folder;
    WritePersons(folder, {});
    const std::string file = Card("Pop;Ana") + Card("Ion;Vasile");
    folder.Write("c.vcf", file);
    const PersonFileState before = ReadPersonFiles(folder);
    FaultyFileSystem failing;
    failing.readChunk = 7;
    failing.failReadPath = "c.vcf";
    failing.failReadOffset = static_cast<std::int64_t>(file.size() / 2);
    const QuilloRun failed = RunQuillo({"import", "c.vcf"}, "", failing);
    EXPECT_EQ(failed.code, kExitUnreadable);
    EXPECT_NE(failed.err.find("c.vcf: fisierul nu poate fi citit: " +
                              FileSystem::Reason(kErrorIoDevice) + "\n"),
              std::string::npos)
        << failed.err;
    EXPECT_EQ(ReadPersonFiles(folder), before);
    EXPECT_EQ(failing.OpenFiles(), 0u);

    FaultyFileSystem trickling;
    trickling.readChunk = 7;
    const QuilloRun run = RunQuillo({"import", "c.vcf"}, "", trickling);
    EXPECT_EQ(run.code, kExitDone) << run.err;
    EXPECT_EQ(LoadPersons(),
              (std::vector<PersonFields>{{"Pop", "Ana", "", ""}, {"Ion", "Vasile", "", ""}}));
}

// One run that must leave the files alone. Most rows are refusals, but a dry run that succeeds is
// among them, since it may not write either.
struct RefusalCase {
    std::string name;
    std::vector<PersonFields> stored;
    std::string fileName;
    std::string file;
    // The file's name is added last, unless an argument names a file (it holds a full stop).
    std::vector<std::string> arguments;
    int code;
    std::vector<std::string> saying;  // each a line or part of one on standard error
};

std::vector<RefusalCase> RefusalCases() {
    return {
        {"beyond_the_limit",
         Numbered(498),
         "c.vcf",
         Card("A;a") + Card("B;b") + Card("C;c"),
         {"import"},
         kExitRefused,
         {"3 persoane noi nu incap: 498 stocate, limita este 500, mai sunt 2 locuri libere",
          "Import refuzat, nimic nu a fost adaugat: 1 problema."}},
        {"a_field_too_long",
         {},
         "c.vcf",
         Card("Pop;Ana") + Card("abcdefghijklmnopqrstuvwxyz;Ion"),
         {"import"},
         kExitRefused,
         {"c.vcf:7: persoana 2: Nume: are 26 caractere, mai mult de 25"}},
        {"a_character_the_code_page_lacks",
         {},
         "c.csv",
         "Nume,Prenume\r\nPop,Ana\r\nMuñoz,Ñico\r\n",
         {"import"},
         kExitRefused,
         {"c.csv:3: persoana 2: Nume: caracterul 'ñ' (U+00F1)",
          "c.csv:3: persoana 2: Prenume: caracterul 'Ñ' (U+00D1)",
          "Import refuzat, nimic nu a fost adaugat: 2 probleme."}},
        {"a_letter_nearest_cannot_help",
         {},
         "c.csv",
         "Nume\r\n王\r\n",
         {"import", "--nearest"},
         kExitRefused,
         {"c.csv:2: persoana 1: Nume: caracterul '王' (U+738B)"}},
        {"a_control_character",
         {},
         "c.csv",
         "Nume,Mail\r\n\"Pop\r\nIon\",a@x.ro\r\nX,\"a\tb\"\r\n",
         {"import"},
         kExitRefused,
         {"c.csv:2: persoana 1: Nume: caracterul de control U+000D",
          "c.csv:4: persoana 2: Mail: caracterul de control U+0009"}},
        {"a_ctrl_z_in_a_vcard",
         {},
         "c.vcf",
         "BEGIN:VCARD\r\nN:Pop\x1A;Ana\r\nEND:VCARD\r\n",
         {"import", "--nearest", "--truncate"},
         kExitRefused,
         {"c.vcf:2: persoana 1: Nume: caracterul de control U+001A"}},
        {"a_person_without_a_name",
         {},
         "c.vcf",
         Card("Pop;Ana") + "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:0721\r\nEND:VCARD\r\n",
         {"import"},
         kExitRefused,
         {"c.vcf:5: persoana 2: nu are nume"}},
        {"a_card_without_end",
         {},
         "c.vcf",
         Card("Pop;Ana") + "BEGIN:VCARD\r\nN:Ion;Vasile\r\n",
         {"import"},
         kExitUnreadable,
         {"c.vcf:5: cartela fara END:VCARD",
          "Import refuzat, nimic nu a fost adaugat: fisierul nu poate fi citit."}},
        {"a_begin_inside_a_card",
         {},
         "c.vcf",
         "BEGIN:VCARD\r\nN:Pop;Ana\r\nBEGIN:VCARD\r\nEND:VCARD\r\n",
         {"import"},
         kExitUnreadable,
         {"c.vcf:3: BEGIN:VCARD"}},
        {"an_unclosed_quote",
         {},
         "c.csv",
         "Nume\r\nPop\r\n\"Ion\r\n",
         {"import"},
         kExitUnreadable,
         {"c.csv:3: ghilimele"}},
        {"a_header_naming_no_field",
         {},
         "c.csv",
         "Company,Notes\r\nX,Y\r\n",
         {"import"},
         kExitUnreadable,
         {"c.csv:1: antetul nu numeste niciun camp", "\"Company\", \"Notes\""}},
        {"a_file_that_cannot_be_read",
         {},
         "other.vcf",
         "",
         {"import", "missing.vcf"},
         kExitUnreadable,
         {"missing.vcf: fisierul nu poate fi citit"}},
        {"a_check_that_finds_a_problem",
         {},
         "c.vcf",
         Card("Muñoz;Ana"),
         {"check"},
         kExitRefused,
         {"c.vcf:3: persoana 1: Nume:", "Verificare esuata: 1 problema."}},
        {"a_dry_run_that_finds_none",
         {},
         "c.vcf",
         Card("Muñoz;Ana"),
         {"import", "--dry-run", "--nearest"},
         kExitDone,
         {"c.vcf:3: persoana 1: Nume: \"Muñoz\" devine \"Munoz\" (--nearest)",
          "Verificare reusita: 1 persoana ar fi adaugata, 0 dubluri sarite."}},
        {"a_missing_database_folder",
         {},
         "c.vcf",
         Card("Pop;Ana"),
         {"import"},
         kExitStoreError,
         {"Import esuat, nimic nu a fost adaugat: Invalid filename (cod 3)."}},
    };
}

TEST(ImportTest, EveryRefusalLeavesTheFourFilesAsTheyWereAndSaysWhy) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersons(folder, c.stored);
        folder.Write(c.fileName, c.file);
        // The store error is brought about here and not by the row's data: without the folder the
        // store has nothing to open. A new row with this code gets the same treatment.
        if (c.code == kExitStoreError) {
            std::filesystem::remove_all("database");
        }
        // Read after the folder may have been removed, so for that row the comparison at the end
        // also proves that the import did not create it again.
        const PersonFileState before = ReadPersonFiles(folder);
        std::vector<std::string> arguments = c.arguments;
        // A last argument without a full stop is a command or an option, so the row's file is
        // added. "missing.vcf" has one and stays the only name, though other.vcf exists. An option
        // value such as 4.0 in last place would be taken for a file name as well.
        if (arguments.size() == 1 || arguments.back().find('.') == std::string::npos) {
            arguments.push_back(c.fileName);
        }
        const QuilloRun run = RunQuillo(arguments);
        EXPECT_EQ(run.code, c.code) << run.err;
        // Each part is searched for on its own, so neither the order of the lines nor further
        // lines matter.
        for (const std::string& part : c.saying) {
            EXPECT_NE(run.err.find(part), std::string::npos) << part << "\nin:\n" << run.err;
        }
        EXPECT_EQ(ReadPersonFiles(folder), before);
    }
}

// The ways in which the store is made to fail. The first two are set up on the real file, the
// other two in the file system handed to the import.
enum class StoreFault { ReadOnly, HeldByAnotherCopy, DiskFullAtAWrite, FailedSync };

// The text is only the end of the summary; the test puts the common beginning in front of it, so
// the whole line is compared.
struct StoreFaultRow {
    const char* name;
    StoreFault fault;
    const char* saying;
};

const StoreFaultRow kStoreFaults[] = {
    {"read_only", StoreFault::ReadOnly, "File access denied (cod 5)."},
    {"held_by_another_copy", StoreFault::HeldByAnotherCopy, "I/O error 32 (cod 32)."},
    {"disk_full_at_a_write", StoreFault::DiskFullAtAWrite, "I/O error 112 (cod 112)."},
    {"a_failed_sync", StoreFault::FailedSync, "I/O error 1117 (cod 1117)."},
};

// The store's own code and message, and every file put back, whichever file fails and however.
TEST(ImportTest, AStoreFailureAnywhereInTheAddPutsEveryFileBack) {
    // Two persons, so that the add has more than one line to undo.
    const std::string file = Card("Pop;Ana", "0721") + Card("Ion;Vasile", "0744");
    for (const StoreFaultRow& row : kStoreFaults) {
        // Every fault is tried on every file. A fault in a later file is the harder case, because
        // the files before it may already have been changed and must be put back.
        for (const char* path : kPersonFiles) {
            SCOPED_TRACE(std::string(row.name) + " / " + path);
            TempFolder folder;
            WritePersons(folder, {{"Stored", "One", "1", "a@x.ro"}});
            folder.Write("c.vcf", file);
            FaultyFileSystem faulty;
            // Declared outside the switch so that the file stays open during the import, and after
            // the folder so that it is closed before the folder is cleaned up.
            std::unique_ptr<TLineFile> holder;
            switch (row.fault) {
                case StoreFault::ReadOnly:
                    ASSERT_EQ(::chmod(path, 0444), 0);
                    break;
                case StoreFault::HeldByAnotherCopy:
                    holder = std::make_unique<TLineFile>(path);
                    // Opening it for reading is enough to make the import fail. The holder is not
                    // given the faulty file system, so its open file is not part of the count
                    // checked at the end.
                    holder->OpenRead();
                    break;
                case StoreFault::DiskFullAtAWrite:
                    faulty.failWritePath = path;
                    break;
                case StoreFault::FailedSync:
                    faulty.failSyncPath = path;
                    break;
            }
            // Taken once the fault is in place, so that only what the import does can make a
            // difference.
            const PersonFileState before = ReadPersonFiles(folder);
            // The faulty file system is used for each row; where no path was set on it, the fault
            // comes from the file itself.
            const QuilloRun run = RunQuillo({"import", "c.vcf"}, "", faulty);
            EXPECT_EQ(run.code, kExitStoreError) << run.err;
            EXPECT_EQ(SummaryOf(run),
                      std::string("Import esuat, nimic nu a fost adaugat: ") + row.saying);
            EXPECT_EQ(ReadPersonFiles(folder), before);
            // A failed import must also close whatever it opened, or a file would stay held after
            // the error.
            EXPECT_EQ(faulty.OpenFiles(), 0u);
        }
    }
}

}  // namespace
