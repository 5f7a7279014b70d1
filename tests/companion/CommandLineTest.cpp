// The command line: what each word means, and that every word the companion cannot take ends it
// with the usage code before any file is touched.
#include <gtest/gtest.h>

#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "companion/CommandLine.h"
#include "companion/CommandTable.h"
#include "companion/ExitCodes.h"
#include "tests/companion/RunQuillo.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// One command line, given without the program's name, and the answer the run must give to it. The
// name serves only to tell in a failure which row was running.
struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    int code;
    // Looked for anywhere in standard error, so a row can hold a full message or just the word the
    // message has to repeat, such as the refused value. With nullptr the wording is left open, but
    // a usage row must still print its single line.
    const char* saying;  // on standard error, or nullptr
};

// A word that one command knows must still be refused by another: --vcard belongs to export and is
// tried on import, --nearest belongs to import and is tried on sync.
const LineCase kLineCases[] = {
    {"no_command", {}, kExitUsage, "lipseste comanda"},
    {"an_unknown_command", {"expor"}, kExitUsage, "comanda necunoscuta: expor"},
    {"an_unknown_option", {"export", "--colour"}, kExitUsage, "optiune necunoscuta"},
    {"an_option_of_another_command", {"import", "--vcard", "4.0", "x.vcf"}, kExitUsage, "vcard"},
    {"an_unknown_format", {"export", "--format", "ldif"}, kExitUsage, "ldif"},
    {"an_unknown_vcard_version", {"export", "--vcard", "2.1"}, kExitUsage, "2.1"},
    {"a_missing_value", {"export", "-o"}, kExitUsage, nullptr},
    {"an_export_with_a_file_argument", {"export", "out.vcf"}, kExitUsage, "-o"},
    {"an_import_without_a_file", {"import", "--dry-run"}, kExitUsage, "cere un fisier"},
    {"an_import_of_two_files", {"import", "a.vcf", "b.vcf"}, kExitUsage, "un singur fisier"},
    {"a_check_with_an_unknown_format", {"check", "--format", "xml", "a.csv"}, kExitUsage, "xml"},
    {"a_sync_with_an_argument", {"sync", "now"}, kExitUsage, "nu primeste argumente (now)"},
    {"a_sync_with_an_option_of_import", {"sync", "--nearest"}, kExitUsage, "optiune necunoscuta"},
    {"a_sync_url_without_its_value", {"sync", "--url"}, kExitUsage, nullptr},
    {"the_version", {"--version"}, kExitDone, nullptr},
    {"the_help", {"--help"}, kExitDone, nullptr},
    {"a_commands_help", {"import", "--help"}, kExitDone, nullptr},
};

// Each row runs against a fresh folder that already holds one person, so a command that wrongly
// went ahead would have stored data to change, and no row sees what an earlier one left.
TEST(CommandLineTest, EveryWordIsTakenOrRefusedWithTheUsageCode) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersons(folder, {{"Pop", "Ana", "07", ""}});
        const PersonFileState before = ReadPersonFiles(folder);
        const QuilloRun run = RunQuillo(c.arguments);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.saying != nullptr) {
            EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
        }
        // A refusal is exactly one finished line: a message without its newline counts 0 and
        // fails, and so does one that spills onto a second line. Standard output stays empty, so
        // whoever redirects an export never gets the complaint as data. The version and help rows
        // are left out because their answer is not a refusal.
        if (c.code == kExitUsage) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(run.out, "");
        }
        // Checked for the rows that succeed too: asking for the version or the help must leave the
        // person files alone.
        EXPECT_EQ(ReadPersonFiles(folder), before);
    }
}

// Every word a user may type, as the tables list them, and every exit code, with no line
// wider than a terminal.
TEST(CommandLineTest, TheHelpNamesEveryCommandOptionAndExitCode) {
    // The words are gathered from the tables, so a command, option or exit code added there is
    // looked for in the help without touching this test.
    const QuilloRun run = RunQuillo({"--help"});
    std::vector<std::string> words;
    for (const CommandRow& command : CommandRows()) {
        words.push_back(command.name);
        if (command.operand != nullptr) {
            words.push_back(command.operand);
        }
    }
    for (const OptionRow& option : OptionRows()) {
        words.push_back(std::string("--") + option.name);
        if (option.letter != nullptr) {
            words.push_back(std::string("-") + option.letter);
        }
        // A value such as "a|b" is split into its choices and each is looked for alone. A null
        // value becomes an empty text, which splits into one empty word; that is found in any
        // output, so it adds no demand.
        for (const QString& choice :
             QString::fromLatin1(option.value != nullptr ? option.value : "").split(u'|')) {
            words.push_back(choice.toStdString());
        }
    }
    for (const ExitCodeRow& row : kExitCodes) {
        // The newline and the spaces on both sides tie the number to the start of its own line.
        // Code 1 is sought as "\n  1  ", which a 10 or a digit within a sentence does not match.
        words.push_back("\n  " + std::to_string(row.code) + "  ");
    }
    for (const std::string& word : words) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // Measured as a QString and not in bytes, so an accented letter that takes two bytes in
        // UTF-8 still counts as one column. A line of exactly 80 passes.
        EXPECT_LE(QString::fromStdString(line).size(), 80) << line;
    }
    EXPECT_EQ(RunQuillo({"--version"}).out, "quillo 1.0\n");
}

// Keeps an option that was not given apart from one given as empty: with only caFile set, and set
// to "", the text is " none none none [] 00". The position tells which field it is, and the two
// last digits are dryRun and forceDelete.
std::string SyncReading(const SyncRequest& s) {
    std::string text;
    for (const std::optional<QString>* given :
         {&s.account.url, &s.account.user, &s.account.passwordCommand, &s.account.caFile}) {
        text += *given ? " [" + (*given)->toStdString() + "]" : std::string(" none");
    }
    return text + ' ' + std::to_string(s.dryRun) + std::to_string(s.forceDelete);
}

// What a command line was read as, every part of it, in words a failure can show.
std::string Reading(const CommandLine& line) {
    // The requests of all commands are written out whatever the kind, so an option that lands in
    // the wrong request shows up as a difference. The tests below compare only this text: a field
    // added to a request has to be added here as well, or they cannot see it.
    const ExportRequest& e = line.exportRequest;
    const ImportRequest& i = line.importRequest;
    return "kind " + std::to_string(static_cast<int>(line.kind)) + " text [" +
           line.text.toStdString() + "] export " + std::to_string(static_cast<int>(e.format)) +
           " " + std::to_string(static_cast<int>(e.version)) + " [" + e.output.toStdString() +
           "] import " + (i.format ? std::to_string(static_cast<int>(*i.format)) : "none") + " " +
           std::to_string(i.dryRun) + std::to_string(i.options.truncate) +
           std::to_string(i.options.nearest) + std::to_string(i.options.allowDuplicates) +
           std::to_string(i.options.allowEmptyNames) + " [" + i.file.toStdString() + "]" +
           " sync" + SyncReading(line.syncRequest);
}

struct MeaningCase {
    // The command comes first, and each import or check row names its file "a", which the test
    // counts on.
    QStringList words;
    // Called on a line whose kind and file are already filled in, so a row states only what its
    // options add.
    void (*expect)(CommandLine& line);  // what the words change in a line of their kind
};

// Each option's row sets what it names, and nothing else.
const MeaningCase kMeanings[] = {
    {{"export", "--format", "csv", "--vcard", "4.0", "-o", "out.vcf"},
     [](CommandLine& l) {
         l.exportRequest = {TransferFormat::Csv, VCardWriter::Version::V4, "out.vcf"};
     }},
    {{"import", "--format", "csv", "a"},
     [](CommandLine& l) { l.importRequest.format = TransferFormat::Csv; }},
    {{"import", "--format", "vcard", "a"},
     [](CommandLine& l) { l.importRequest.format = TransferFormat::VCard; }},
    {{"import", "--dry-run", "a"}, [](CommandLine& l) { l.importRequest.dryRun = true; }},
    {{"check", "a"}, [](CommandLine& l) { l.importRequest.dryRun = true; }},
    {{"import", "--truncate", "a"},
     [](CommandLine& l) { l.importRequest.options.truncate = true; }},
    {{"import", "--nearest", "a"}, [](CommandLine& l) { l.importRequest.options.nearest = true; }},
    {{"import", "--allow-duplicates", "a"},
     [](CommandLine& l) { l.importRequest.options.allowDuplicates = true; }},
    {{"check", "--allow-empty-names", "a"},
     [](CommandLine& l) {
         // A check is expected as an import with dryRun set, so this row changes two fields: one
         // for the command, one for the option.
         l.importRequest.dryRun = true;
         l.importRequest.options.allowEmptyNames = true;
     }},
};

TEST(CommandLineTest, EachOptionSetsWhatItNames) {
    for (const MeaningCase& c : kMeanings) {
        const QStringList arguments = QStringList{"quillo"} + c.words;
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        CommandLine expected;
        if (c.words.first() == QStringLiteral("export")) {
            expected.kind = CommandLine::Kind::Export;
        } else {
            // Whatever is not an export is expected as an import, check included; a sync row would
            // need a branch of its own.
            expected.kind = CommandLine::Kind::Import;
            expected.importRequest.file = QStringLiteral("a");
        }
        c.expect(expected);
        EXPECT_EQ(Reading(ParseCommandLine(arguments)), Reading(expected));
    }
}

// Plain words are read without QCommandLineParser; each line here must be read as the parser
// reads it, whether it goes the short way or falls back to the parser.
TEST(CommandLineTest, PlainWordsAreReadAsTheParserReadsThem) {
    // No expected result stands beside a line, so valid and refused ones can be mixed. Beside
    // plain words there are forms such as --format=csv, -oout.vcf, the shortened --o, joined
    // letters and "--", as well as empty operands and missing values.
    const std::vector<QStringList> kLines = {
        {"export"},
        {"export", "--format", "csv"},
        {"export", "--format", "vcard", "--vcard", "4.0", "-o", "out.vcf"},
        {"export", "--output", "a.vcf", "-o", "b.vcf"},
        {"export", "--format", "csv", "--format", "vcard"},
        {"export", "-h"},
        {"export", "--help", "--format", "ldif"},
        {"export", "out.vcf"},
        {"export", "--format", "ldif"},
        {"export", "--vcard", "2.1"},
        {"export", "-o", "-"},
        {"export", "-o", ""},
        {"export", "-o"},
        {"export", "--vcard", "--format", "csv"},
        {"export", "--format=csv"},
        {"export", "-oout.vcf"},
        {"export", "--o", "out.vcf"},
        {"export", "--", "out.vcf"},
        {"export", "-x"},
        {"export", "--dry-run"},
        {"import", "a.vcf"},
        {"import", "--dry-run", "--truncate", "--nearest", "--allow-duplicates",
         "--allow-empty-names", "a.vcf"},
        {"import", "a.csv", "--format", "csv"},
        {"import", "--format", "vcard", "a.vcf", "--nearest"},
        {"import", "-"},
        {"import", ""},
        {"import", "a.vcf", "b.vcf"},
        {"import", "--truncate"},
        {"import", "--format", "xml", "a.csv"},
        {"import", "--format"},
        {"import", "--vcard", "4.0", "a.vcf"},
        {"import", "--dry-run=yes", "a.vcf"},
        {"import", "-h", "a.vcf"},
        {"import", "-dn", "a.vcf"},
        {"check", "a.csv"},
        {"check", "--format", "auto", "--allow-duplicates", "a.csv"},
        {"check", "--", "-a.csv"},
        {"sync"},
        {"sync", "--url", "https://dav.example.org/", "--user", "ana", "--password-command",
         "pass show dav", "--ca-file", "ca.pem", "--dry-run", "--force-delete"},
        {"sync", "--ca-file", ""},
        {"sync", "--user=ana"},
        {"sync", "--url"},
        {"sync", "now"},
        {"sync", "--truncate"},
    };
    for (const QStringList& words : kLines) {
        const QStringList arguments = QStringList{"quillo"} + words;
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // The text is part of the reading, so the two ways must agree on the wording of a message
        // and not just on the kind. This proves agreement only; what export, import and check
        // options mean is fixed by the test above.
        EXPECT_EQ(Reading(ParseCommandLine(arguments)), Reading(ParseCommandLineWithQt(arguments)));
    }
}

}  // namespace
