/*
 * Two constant tables, one of commands and one of options, pair each name and its help with a
 * function that writes into a CommandLine. An option's function gets the value as text and stores
 * it as a typed member of the request; a command's function gets the words left over and takes or
 * refuses them. Both answer an empty text for success and a message for the user otherwise. The
 * functions keep no state of their own, so the CommandLine passed by reference is the only thing
 * they change.
 */
#include "companion/CommandTable.h"

#include <optional>

namespace {

// An option without a value that sets the flag at the end of its path of members from the line
// (&CommandLine::importRequest, &ImportRequest::dryRun).
template <auto... Path>
QString SetsFlag(const OptionRow&, const QString&, CommandLine& line) {
    // clang-format off
    (line .* ... .* Path) = true;  // line.importRequest.options.truncate = true, member by member
    // clang-format on
    return QString();
}

// An option with a value that sets the text at the end of its path of members, given even when
// empty: an empty value replaces a saved one too (--ca-file '' drops a saved CA file).
template <auto... Path>
QString SetsText(const OptionRow&, const QString& value, CommandLine& line) {
    (line.*....*Path) = value;
    // Whatever the text is, it is taken. The rows that use this have no default, so an option not
    // given never gets here and its member stays unset, which is how it differs from one given as
    // ''.
    return QString();
}

// The refusal of a value that is none of the option's choices: "--vcard este 3.0 sau 4.0, nu 2.1".
QString NotAChoice(const OptionRow& option, const QString& value) {
    // The choices come from the text the help shows, so the row needs a value with at least two of
    // them: "auto|vcard|csv" is split into three, the last is taken off to follow "sau", and the
    // others are joined by commas.
    QStringList choices = QString::fromLatin1(option.value).split(u'|');
    const QString last = choices.takeLast();
    // All four texts go into one call of arg, which fills the places in a single pass; with
    // chained calls, a typed value holding "%1" could be filled in again. For import's --format
    // given xml: "--format este auto, vcard sau csv, nu xml".
    return QStringLiteral("%1 este %2 sau %3, nu %4")
        .arg(ShortestName(option), choices.join(QStringLiteral(", ")), last, value);
}

// The format a value names, or none.
std::optional<TransferFormat> FormatNamed(const QString& name) {
    // The match is exact, so "CSV" or " csv" names no format.
    if (name == QStringLiteral("vcard")) {
        return TransferFormat::VCard;
    }
    if (name == QStringLiteral("csv")) {
        return TransferFormat::Csv;
    }
    return std::nullopt;
}

// The row's default, "vcard", is applied through here too, so it must stay a name that FormatNamed
// knows; otherwise an export without --format would be refused.
QString ExportFormat(const OptionRow& option, const QString& value, CommandLine& line) {
    const std::optional<TransferFormat> format = FormatNamed(value);
    if (!format) {
        return NotAChoice(option, value);
    }
    line.exportRequest.format = *format;
    return QString();
}

// The literals compared here decide what is taken, while the row's "3.0|4.0" only words the help
// and the refusal: the two must change together. A short "4" is refused.
QString VCardVersion(const OptionRow& option, const QString& value, CommandLine& line) {
    if (value == QStringLiteral("3.0")) {
        line.exportRequest.version = VCardWriter::Version::V3;
    } else if (value == QStringLiteral("4.0")) {
        line.exportRequest.version = VCardWriter::Version::V4;
    } else {
        return NotAChoice(option, value);
    }
    return QString();
}

QString ExportOutput(const OptionRow& option, const QString& value, CommandLine& line) {
    // An empty output already means standard output, so -o '' would quietly print the persons
    // there instead of writing a file. "-" is stored as typed, and RunCompanion turns it into the
    // empty path.
    if (value.isEmpty()) {
        return QStringLiteral("%1 cere numele unui fisier").arg(ShortestName(option));
    }
    line.exportRequest.output = value;
    return QString();
}

// "auto" leaves the format to be told from the file.
QString ImportFormat(const OptionRow& option, const QString& value, CommandLine& line) {
    // FormatNamed answers none both for "auto" and for an unknown name, so the test below looks at
    // the text itself to tell them apart. With none stored, RunImport falls back on DetectFormat.
    line.importRequest.format = FormatNamed(value);
    if (!line.importRequest.format && value != QStringLiteral("auto")) {
        return NotAChoice(option, value);
    }
    return QString();
}

// Only the kind is set; unlike Version, this leaves the text to be filled in elsewhere.
QString Help(const OptionRow&, const QString&, CommandLine& line) {
    line.kind = CommandLine::Kind::Help;
    return QString();
}

QString Version(const OptionRow&, const QString&, CommandLine& line) {
    line.kind = CommandLine::Kind::Version;
    // QUILLO_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time. The line end belongs to the text because RunCompanion prints it as it is.
    line.text = QStringLiteral("quillo " QUILLO_VERSION "\n");
    return QString();
}

// A command that takes options only.
QString TakesNoFile(const CommandRow& command, const QStringList& words, CommandLine&) {
    if (words.isEmpty()) {
        return QString();
    }
    return QStringLiteral("%1 nu primeste un fisier ca argument (%2)")
        .arg(QString::fromLatin1(command.name), words.first());
}

// Export names its file with -o, which the refusal points to.
QString ExportTakesNoFile(const CommandRow& command, const QStringList& words, CommandLine& line) {
    const QString refusal = TakesNoFile(command, words, line);
    // An empty answer must stay empty: with the hint added, an accepted line would become a
    // refused one.
    return refusal.isEmpty() ? refusal : refusal + QStringLiteral("; foloseste -o");
}

QString ImportTakesOneFile(const CommandRow& command, const QStringList& words, CommandLine& line) {
    const QString name = QString::fromLatin1(command.name);
    if (words.isEmpty()) {
        return QStringLiteral("%1 cere un fisier (sau - pentru intrarea standard)").arg(name);
    }
    if (words.size() > 1) {
        // The count is a number, which the arg call taking several texts does not accept, hence
        // the chain; the name comes from the table and holds no place mark.
        return QStringLiteral("%1 primeste un singur fisier, nu %2").arg(name).arg(words.size());
    }
    line.importRequest.file = words.first();
    return QString();
}

// A check is an import that adds nothing, whatever its options say.
QString CheckTakesOneFile(const CommandRow& command, const QStringList& words, CommandLine& line) {
    // The row of check has the kind Import, so this flag alone keeps RunImport from adding
    // persons. No option sets it back to false, so it holds whether the options are applied before
    // or after.
    line.importRequest.dryRun = true;
    return ImportTakesOneFile(command, words, line);
}

QString SyncTakesNoWords(const CommandRow& command, const QStringList& words, CommandLine&) {
    if (words.isEmpty()) {
        return QString();
    }
    return QStringLiteral("%1 nu primeste argumente (%2)")
        .arg(QString::fromLatin1(command.name), words.first());
}

// An option of import is one of check too, so its row names both bits through this.
constexpr unsigned kImportLike = kImportCommand | kCheckCommand;
// A new command's bit has to be added here, or that command will not take --help. kStandsAlone is
// left out because it is no command; the help row adds it itself.
constexpr unsigned kEveryCommand = kExportCommand | kImportCommand | kCheckCommand | kSyncCommand;

// In the order the usage lists them.
constexpr CommandRow kCommands[] = {
    {"export", kExportCommand, CommandLine::Kind::Export, nullptr, nullptr,
     "Writes every stored person, in file order, to standard output or to FILE.",
     ExportTakesNoFile},
    {"import", kImportCommand, CommandLine::Kind::Import, "FILE|-", nullptr,
     "Adds the persons of FILE (- reads standard input), all of them or none.", ImportTakesOneFile},
    {"check", kCheckCommand, CommandLine::Kind::Import, "FILE", "import --dry-run",
     "Runs every check of import and adds nothing.", CheckTakesOneFile},
    {"sync", kSyncCommand, CommandLine::Kind::Sync, nullptr, nullptr,
     "Keeps the persons and a CardDAV address book in step, both ways. The account is saved in "
     "$XDG_CONFIG_HOME/quillo/sync.conf (never a password), so later runs need no option.",
     SyncTakesNoWords},
};

// In the order the help lists them; a command's options are applied in this order too, so the
// first value refused is the one reported.
constexpr OptionRow kOptions[] = {
    {"format", nullptr, "vcard|csv", "vcard", kExportCommand,
     "vcard (the default): one card per person, UTF-8; csv: UTF-8 with a byte-order mark, "
     "header \"First Name,Last Name,Mobile Phone,E-mail Address\"",
     ExportFormat},
    {"vcard", nullptr, "3.0|4.0", "3.0", kExportCommand, "the vCard version (default 3.0)",
     VCardVersion},
    {"output", "o", "FILE", nullptr, kExportCommand,
     "write FILE (made beside it, then renamed into place); - is standard output", ExportOutput},
    {"format", nullptr, "auto|vcard|csv", "auto", kImportLike,
     "auto (the default): vCard when the first line that is not blank is BEGIN:VCARD, else CSV",
     ImportFormat},
    {"dry-run", nullptr, nullptr, nullptr, kImportLike, "check everything, report, add nothing",
     SetsFlag<&CommandLine::importRequest, &ImportRequest::dryRun>},
    {"truncate", nullptr, nullptr, nullptr, kImportLike,
     "cut a field longer than 25 characters to 25 (each cut is listed)",
     SetsFlag<&CommandLine::importRequest, &ImportRequest::options, &ImportOptions::truncate>},
    {"nearest", nullptr, nullptr, nullptr, kImportLike,
     "a letter the code page lacks becomes its letter without accents (Ñ becomes N, ø becomes o; "
     "each change is listed)",
     SetsFlag<&CommandLine::importRequest, &ImportRequest::options, &ImportOptions::nearest>},
    {"allow-duplicates", nullptr, nullptr, nullptr, kImportLike,
     "also add persons equal in all four fields to one already stored or to an earlier one in "
     "the file (skipped by default)",
     SetsFlag<&CommandLine::importRequest, &ImportRequest::options,
              &ImportOptions::allowDuplicates>},
    {"allow-empty-names", nullptr, nullptr, nullptr, kImportLike,
     "also add persons with a phone or mail but no name (refused by default)",
     SetsFlag<&CommandLine::importRequest, &ImportRequest::options,
              &ImportOptions::allowEmptyNames>},
    {"url", nullptr, "URL", nullptr, kSyncCommand,
     "the address book, or a server or principal URL it is found from (http:// only to this "
     "computer; any other host needs https://)",
     SetsText<&CommandLine::syncRequest, &SyncRequest::account, &SyncAccountOptions::url>},
    {"user", nullptr, "NAME", nullptr, kSyncCommand, "the login; without one no password is asked",
     SetsText<&CommandLine::syncRequest, &SyncRequest::account, &SyncAccountOptions::user>},
    {"password-command", nullptr, "CMD", nullptr, kSyncCommand,
     "prints the password (run by /bin/sh -c, its first line is used); else "
     "QUILLO_SYNC_PASSWORD, the desktop's keyring, or a prompt on the terminal",
     SetsText<&CommandLine::syncRequest, &SyncRequest::account,
              &SyncAccountOptions::passwordCommand>},
    {"ca-file", nullptr, "PEM", nullptr, kSyncCommand,
     "a CA certificate to trust besides the system's",
     SetsText<&CommandLine::syncRequest, &SyncRequest::account, &SyncAccountOptions::caFile>},
    {"dry-run", nullptr, nullptr, nullptr, kSyncCommand,
     "print what would change, a line per person, and change nothing (nor save the account)",
     SetsFlag<&CommandLine::syncRequest, &SyncRequest::dryRun>},
    {"force-delete", nullptr, nullptr, nullptr, kSyncCommand,
     "go on when one side holds nothing while the last sync saw persons there: the other side "
     "is emptied too",
     SetsFlag<&CommandLine::syncRequest, &SyncRequest::forceDelete>},
    {"help", "h", nullptr, nullptr, kEveryCommand | kStandsAlone, "this text", Help},
    {"version", "v", nullptr, nullptr, kStandsAlone, "the program's version", Version},
};

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it
// or pointers to its rows. Its length follows the array.
std::span<const CommandRow> CommandRows() {
    return kCommands;
}

// A name alone does not pick a row: "format" and "dry-run" each appear twice, with different
// commands, so a search must test the command's bit as well.
std::span<const OptionRow> OptionRows() {
    return kOptions;
}

QString ShortestName(const OptionRow& option) {
    // The row of output gives "-o"; that of format has no letter and gives "--format".
    return option.letter != nullptr ? QStringLiteral("-") + QString::fromLatin1(option.letter)
                                    : QStringLiteral("--") + QString::fromLatin1(option.name);
}
