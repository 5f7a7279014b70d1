#include "companion/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace {

CommandLine Usage(const QString& message) {
    CommandLine line;
    line.kind = CommandLine::Kind::Usage;
    line.text = message + QStringLiteral("; vezi: quillo --help");
    return line;
}

CommandLine Help() {
    CommandLine line;
    line.kind = CommandLine::Kind::Help;
    line.text = HelpText();
    return line;
}

// One option of a command: its names (a second one, when given, is the long name), whether it
// takes a value, and the value it has when it is not given.
struct OptionRow {
    const char* name;
    const char* otherName;
    bool takesValue;
    const char* defaultValue;
};

// The options of export, in the order the fields of OptionWords follow.
enum ExportOption { kExportFormat, kExportVcard, kExportOutput, kExportHelp, kExportOptions };
constexpr OptionRow kExportRows[kExportOptions] = {
    {"format", nullptr, true, "vcard"},
    {"vcard", nullptr, true, "3.0"},
    {"o", "output", true, ""},
    {"h", "help", false, ""},
};

// The options of import and check, which share them all.
enum ImportOption {
    kImportFormat,
    kImportDryRun,
    kImportTruncate,
    kImportNearest,
    kImportAllowDuplicates,
    kImportAllowEmptyNames,
    kImportHelp,
    kImportOptions
};
constexpr OptionRow kImportRows[kImportOptions] = {
    {"format", nullptr, true, "auto"},
    {"dry-run", nullptr, false, ""},
    {"truncate", nullptr, false, ""},
    {"nearest", nullptr, false, ""},
    {"allow-duplicates", nullptr, false, ""},
    {"allow-empty-names", nullptr, false, ""},
    {"h", "help", false, ""},
};

// The options of sync.
enum SyncOption {
    kSyncUrl,
    kSyncUser,
    kSyncPasswordCommand,
    kSyncCaFile,
    kSyncDryRun,
    kSyncForceDelete,
    kSyncHelp,
    kSyncOptions
};
constexpr OptionRow kSyncRows[kSyncOptions] = {
    {"url", nullptr, true, ""},
    {"user", nullptr, true, ""},
    {"password-command", nullptr, true, ""},
    {"ca-file", nullptr, true, ""},
    {"dry-run", nullptr, false, ""},
    {"force-delete", nullptr, false, ""},
    {"h", "help", false, ""},
};

constexpr std::size_t kMostOptions = kImportOptions;
static_assert(kExportOptions <= kMostOptions);
static_assert(kSyncOptions <= kMostOptions);

// What the words of a command said: for each option of its table whether it was given and its
// value (the last one given, else its default), and the other words in their order.
struct OptionWords {
    std::array<bool, kMostOptions> set{};
    std::array<QString, kMostOptions> value;
    QStringList positional;
};

// The format an option's value names, or none.
std::optional<TransferFormat> FormatNamed(const QString& name) {
    if (name == QStringLiteral("vcard")) {
        return TransferFormat::VCard;
    }
    if (name == QStringLiteral("csv")) {
        return TransferFormat::Csv;
    }
    return std::nullopt;
}

// The parser gives no error texts of its own here, so that every message is in one language.
bool ParseWithQt(std::span<const OptionRow> rows, const QString& command, const QStringList& words,
                 OptionWords& found, QString& error) {
    QCommandLineParser parser;
    std::vector<QCommandLineOption> options;
    options.reserve(rows.size());
    for (const OptionRow& row : rows) {
        QStringList names{QString::fromLatin1(row.name)};
        if (row.otherName != nullptr) {
            names.append(QString::fromLatin1(row.otherName));
        }
        options.push_back(row.takesValue
                              ? QCommandLineOption(names, QString(), QStringLiteral("value"),
                                                   QString::fromLatin1(row.defaultValue))
                              : QCommandLineOption(names));
        parser.addOption(options.back());
    }
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    if (!parser.parse(QStringList{command} + words)) {
        const QStringList unknown = parser.unknownOptionNames();
        error =
            !unknown.isEmpty()
                ? QStringLiteral("optiune necunoscuta pentru %1: %2").arg(command, unknown.first())
                : QStringLiteral("%1: %2").arg(command, parser.errorText());
        return false;
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        found.set[k] = parser.isSet(options[k]);
        found.value[k] = parser.value(options[k]);
    }
    found.positional = parser.positionalArguments();
    return true;
}

// The option of the table that `name` names, or -1.
int RowNamed(std::span<const OptionRow> rows, QStringView name) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const OptionRow& row = rows[k];
        if (name == QLatin1StringView(row.name) ||
            (row.otherName != nullptr && name == QLatin1StringView(row.otherName))) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The words of a usual command line read without building a parser: each one an option of the
// table by its whole name (--name, or -x for a one-letter one), the value of the option before
// it, or a file. A value or a file is not empty and does not start with '-'. For such words
// QCommandLineParser finds just this; for any other (--name=value, -ab, --, -, an unknown
// option, a missing value) this answers false and the parser reads them, errors included.
bool ParsePlainWords(std::span<const OptionRow> rows, const QStringList& words,
                     OptionWords& found) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        found.value[k] = QString::fromLatin1(rows[k].defaultValue);
    }
    const auto isPlainWord = [](const QString& word) {
        return !word.isEmpty() && !word.startsWith(u'-');
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (isPlainWord(word)) {
            found.positional.append(word);
            continue;
        }
        const QStringView view(word);
        const bool isLong = view.startsWith(u"--") && view.size() > 3;
        const bool isShort = !view.startsWith(u"--") && view.size() == 2;
        if (!isLong && !isShort) {
            return false;
        }
        const int row = RowNamed(rows, view.sliced(isLong ? 2 : 1));
        if (row < 0) {
            return false;
        }
        found.set[row] = true;
        if (rows[row].takesValue) {
            if (i + 1 >= words.size() || !isPlainWord(words[i + 1])) {
                return false;
            }
            found.value[row] = words[++i];
        }
    }
    return true;
}

// The words read the short way when they allow it, else by QCommandLineParser.
bool ParseWords(std::span<const OptionRow> rows, const QString& command, const QStringList& words,
                bool shortWay, OptionWords& found, QString& error) {
    if (shortWay) {
        OptionWords plain;
        if (ParsePlainWords(rows, words, plain)) {
            found = std::move(plain);
            return true;
        }
    }
    return ParseWithQt(rows, command, words, found, error);
}

CommandLine ParseExport(const QStringList& words, bool shortWay) {
    OptionWords found;
    QString error;
    if (!ParseWords(kExportRows, QStringLiteral("export"), words, shortWay, found, error)) {
        return Usage(error);
    }
    if (found.set[kExportHelp]) {
        return Help();
    }
    if (!found.positional.isEmpty()) {
        return Usage(QStringLiteral("export nu primeste un fisier ca argument (%1); foloseste -o")
                         .arg(found.positional.first()));
    }
    CommandLine line;
    line.kind = CommandLine::Kind::Export;
    ExportRequest& request = line.exportRequest;
    const QString& formatName = found.value[kExportFormat];
    const std::optional<TransferFormat> format = FormatNamed(formatName);
    if (!format) {
        return Usage(QStringLiteral("--format este vcard sau csv, nu %1").arg(formatName));
    }
    request.format = *format;
    const QString& versionName = found.value[kExportVcard];
    if (versionName == QStringLiteral("3.0")) {
        request.version = VCardWriter::Version::V3;
    } else if (versionName == QStringLiteral("4.0")) {
        request.version = VCardWriter::Version::V4;
    } else {
        return Usage(QStringLiteral("--vcard este 3.0 sau 4.0, nu %1").arg(versionName));
    }
    if (found.set[kExportOutput] && found.value[kExportOutput].isEmpty()) {
        return Usage(QStringLiteral("-o cere numele unui fisier"));
    }
    request.output = found.value[kExportOutput];
    return line;
}

CommandLine ParseImport(const QString& command, const QStringList& words, bool shortWay) {
    OptionWords found;
    QString error;
    if (!ParseWords(kImportRows, command, words, shortWay, found, error)) {
        return Usage(error);
    }
    if (found.set[kImportHelp]) {
        return Help();
    }
    const QStringList& files = found.positional;
    if (files.size() != 1) {
        return Usage(
            files.isEmpty()
                ? QStringLiteral("%1 cere un fisier (sau - pentru intrarea standard)").arg(command)
                : QStringLiteral("%1 primeste un singur fisier, nu %2")
                      .arg(command)
                      .arg(files.size()));
    }
    CommandLine line;
    line.kind = CommandLine::Kind::Import;
    ImportRequest& request = line.importRequest;
    const QString& formatName = found.value[kImportFormat];
    request.format = FormatNamed(formatName);
    if (!request.format && formatName != QStringLiteral("auto")) {
        return Usage(QStringLiteral("--format este auto, vcard sau csv, nu %1").arg(formatName));
    }
    request.dryRun = command == QStringLiteral("check") || found.set[kImportDryRun];
    request.options.truncate = found.set[kImportTruncate];
    request.options.nearest = found.set[kImportNearest];
    request.options.allowDuplicates = found.set[kImportAllowDuplicates];
    request.options.allowEmptyNames = found.set[kImportAllowEmptyNames];
    request.file = files.first();
    return line;
}

CommandLine ParseSync(const QStringList& words, bool shortWay) {
    OptionWords found;
    QString error;
    if (!ParseWords(kSyncRows, QStringLiteral("sync"), words, shortWay, found, error)) {
        return Usage(error);
    }
    if (found.set[kSyncHelp]) {
        return Help();
    }
    if (!found.positional.isEmpty()) {
        return Usage(
            QStringLiteral("sync nu primeste argumente (%1)").arg(found.positional.first()));
    }
    CommandLine line;
    line.kind = CommandLine::Kind::Sync;
    SyncRequest& request = line.syncRequest;
    // An option given replaces the saved value, an empty one too (--ca-file '' drops a CA file).
    const auto given = [&found](SyncOption option) -> std::optional<QString> {
        return found.set[option] ? std::optional<QString>(found.value[option]) : std::nullopt;
    };
    request.account.url = given(kSyncUrl);
    request.account.user = given(kSyncUser);
    request.account.passwordCommand = given(kSyncPasswordCommand);
    request.account.caFile = given(kSyncCaFile);
    request.dryRun = found.set[kSyncDryRun];
    request.forceDelete = found.set[kSyncForceDelete];
    return line;
}

CommandLine ReadCommandLine(const QStringList& arguments, bool shortWay) {
    if (arguments.size() < 2) {
        return Usage(QStringLiteral("lipseste comanda (export, import, check sau sync)"));
    }
    const QString command = arguments[1];
    const QStringList words = arguments.mid(2);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        return Help();
    }
    if (command == QStringLiteral("--version") || command == QStringLiteral("-v")) {
        CommandLine line;
        line.kind = CommandLine::Kind::Version;
        line.text = QStringLiteral("quillo " QUILLO_VERSION "\n");
        return line;
    }
    if (command == QStringLiteral("export")) {
        return ParseExport(words, shortWay);
    }
    if (command == QStringLiteral("import") || command == QStringLiteral("check")) {
        return ParseImport(command, words, shortWay);
    }
    if (command == QStringLiteral("sync")) {
        return ParseSync(words, shortWay);
    }
    return Usage(QStringLiteral("comanda necunoscuta: %1").arg(command));
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    return ReadCommandLine(arguments, true);
}

CommandLine ParseCommandLineWithQt(const QStringList& arguments) {
    return ReadCommandLine(arguments, false);
}

QString HelpText() {
    return QStringLiteral(R"(Usage:
  quillo                  start the address book's window
  quillo export [--format vcard|csv] [--vcard 3.0|4.0] [-o FILE]
  quillo import [--format auto|vcard|csv] [--dry-run] [--truncate] [--nearest]
                [--allow-duplicates] [--allow-empty-names] FILE|-
  quillo check FILE       the same as: quillo import --dry-run FILE
  quillo sync [--url URL] [--user NAME] [--password-command CMD] [--ca-file PEM]
              [--dry-run] [--force-delete]
  quillo --help | --version

Commands work in the data folder of the window ($QUILLO_HOME, else $XDG_DATA_HOME/quillo,
else ~/.local/share/quillo) and need no display.

export   Writes every stored person, in file order, to standard output or to FILE.
  --format vcard|csv   vcard (the default): one card per person, UTF-8; csv: UTF-8 with a
                       byte-order mark, header "First Name,Last Name,Mobile Phone,E-mail Address"
  --vcard 3.0|4.0      the vCard version (default 3.0)
  -o, --output FILE    write FILE (made beside it, then renamed into place); - is standard output

import   Adds the persons of FILE (- reads standard input), all of them or none.
  --format auto|vcard|csv  auto (the default): vCard when the first line that is not blank is
                       BEGIN:VCARD, else CSV
  --dry-run            check everything, report, add nothing
  --truncate           cut a field longer than 25 characters to 25 (each cut is listed)
  --nearest            a letter the code page lacks becomes its letter without accents
                       (Ñ becomes N, ø becomes o; each change is listed)
  --allow-duplicates   also add persons equal in all four fields to one already stored
                       or to an earlier one in the file (skipped by default)
  --allow-empty-names  also add persons with a phone or mail but no name (refused by default)

check    Runs every check of import and adds nothing.

sync     Keeps the persons and a CardDAV address book in step, both ways. The account is saved
         in $XDG_CONFIG_HOME/quillo/sync.conf (never a password); later runs need no option.
  --url URL            the address book, or a server or principal URL it is found from
                       (http:// only to this computer; any other host needs https://)
  --user NAME          the login; without one no password is asked
  --password-command CMD  prints the password (run by /bin/sh -c; its first line is used);
                       else QUILLO_SYNC_PASSWORD, the desktop's keyring, or a prompt
  --ca-file PEM        a CA certificate to trust besides the system's
  --dry-run            print what would change, a line per person, and change nothing
  --force-delete       go on when one side is empty and the other would be emptied

-h, --help     this text
-v, --version  the program's version

Messages go to standard error, one line per problem ("FILE:LINE: persoana N: ...") and one
summary line.

Exit codes:
  0  done (also when there was nothing new to add)
  2  usage: an unknown command or option, a missing value; sync: no account or password
  3  the file cannot be read or its structure is broken
  4  data refused (the 500-person limit, a length, a character, an empty name), nothing added;
     also check or --dry-run finding a problem
  5  the person files failed (the code and message are shown); every file is as it was;
     also another sync running
  6  sync: the server failed (unreachable, login refused, not an address book, a broken
     answer, a request over 30 s); the person files as they were
  7  sync: stopped for safety (one side emptied, or more than 500 persons); nothing changed
)");
}
