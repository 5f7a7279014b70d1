#include "companion/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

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

// The options of import and check, which share them all.
struct ImportOptionSet {
    QCommandLineOption format{"format", "", "format", "auto"};
    QCommandLineOption dryRun{"dry-run"};
    QCommandLineOption truncate{"truncate"};
    QCommandLineOption nearest{"nearest"};
    QCommandLineOption allowDuplicates{"allow-duplicates"};
    QCommandLineOption allowEmptyNames{"allow-empty-names"};
    QCommandLineOption help{{"h", "help"}};

    void AddTo(QCommandLineParser& parser) const {
        parser.addOptions(
            {format, dryRun, truncate, nearest, allowDuplicates, allowEmptyNames, help});
    }
};

// The parser gives no error texts of its own here, so that every message is in one language.
bool ParseWords(QCommandLineParser& parser, const QString& command, const QStringList& words,
                QString& error) {
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    if (parser.parse(QStringList{command} + words)) {
        return true;
    }
    const QStringList unknown = parser.unknownOptionNames();
    error = !unknown.isEmpty()
                ? QStringLiteral("optiune necunoscuta pentru %1: %2").arg(command, unknown.first())
                : QStringLiteral("%1: %2").arg(command, parser.errorText());
    return false;
}

CommandLine ParseExport(const QStringList& words) {
    QCommandLineParser parser;
    const QCommandLineOption format{"format", "", "format", "vcard"};
    const QCommandLineOption vcard{"vcard", "", "version", "3.0"};
    const QCommandLineOption output{{"o", "output"}, "", "file"};
    const QCommandLineOption help{{"h", "help"}};
    parser.addOptions({format, vcard, output, help});
    QString error;
    if (!ParseWords(parser, QStringLiteral("export"), words, error)) {
        return Usage(error);
    }
    if (parser.isSet(help)) {
        return Help();
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Usage(QStringLiteral("export nu primeste un fisier ca argument (%1); foloseste -o")
                         .arg(parser.positionalArguments().first()));
    }
    CommandLine line;
    line.kind = CommandLine::Kind::Export;
    ExportRequest& request = line.exportRequest;
    const QString formatName = parser.value(format);
    if (formatName == QStringLiteral("vcard")) {
        request.format = TransferFormat::VCard;
    } else if (formatName == QStringLiteral("csv")) {
        request.format = TransferFormat::Csv;
    } else {
        return Usage(QStringLiteral("--format este vcard sau csv, nu %1").arg(formatName));
    }
    const QString versionName = parser.value(vcard);
    if (versionName == QStringLiteral("3.0")) {
        request.version = VCardWriter::Version::V3;
    } else if (versionName == QStringLiteral("4.0")) {
        request.version = VCardWriter::Version::V4;
    } else {
        return Usage(QStringLiteral("--vcard este 3.0 sau 4.0, nu %1").arg(versionName));
    }
    if (parser.isSet(output) && parser.value(output).isEmpty()) {
        return Usage(QStringLiteral("-o cere numele unui fisier"));
    }
    request.output = parser.value(output);
    return line;
}

CommandLine ParseImport(const QString& command, const QStringList& words) {
    QCommandLineParser parser;
    const ImportOptionSet options;
    options.AddTo(parser);
    QString error;
    if (!ParseWords(parser, command, words, error)) {
        return Usage(error);
    }
    if (parser.isSet(options.help)) {
        return Help();
    }
    const QStringList files = parser.positionalArguments();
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
    const QString formatName = parser.value(options.format);
    if (formatName == QStringLiteral("vcard")) {
        request.format = TransferFormat::VCard;
    } else if (formatName == QStringLiteral("csv")) {
        request.format = TransferFormat::Csv;
    } else if (formatName != QStringLiteral("auto")) {
        return Usage(QStringLiteral("--format este auto, vcard sau csv, nu %1").arg(formatName));
    }
    request.dryRun = command == QStringLiteral("check") || parser.isSet(options.dryRun);
    request.options.truncate = parser.isSet(options.truncate);
    request.options.nearest = parser.isSet(options.nearest);
    request.options.allowDuplicates = parser.isSet(options.allowDuplicates);
    request.options.allowEmptyNames = parser.isSet(options.allowEmptyNames);
    request.file = files.first();
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    if (arguments.size() < 2) {
        return Usage(QStringLiteral("lipseste comanda (export, import sau check)"));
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
        return ParseExport(words);
    }
    if (command == QStringLiteral("import") || command == QStringLiteral("check")) {
        return ParseImport(command, words);
    }
    return Usage(QStringLiteral("comanda necunoscuta: %1").arg(command));
}

QString HelpText() {
    return QStringLiteral(R"(Usage:
  quillo                  start the address book's window
  quillo export [--format vcard|csv] [--vcard 3.0|4.0] [-o FILE]
  quillo import [--format auto|vcard|csv] [--dry-run] [--truncate] [--nearest]
                [--allow-duplicates] [--allow-empty-names] FILE|-
  quillo check FILE       the same as: quillo import --dry-run FILE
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

-h, --help     this text
-v, --version  the program's version

Messages go to standard error, one line per problem ("FILE:LINE: persoana N: ...") and one
summary line.

Exit codes:
  0  done (also when there was nothing new to add)
  2  usage: an unknown command or option, a missing value
  3  the file cannot be read or its structure is broken
  4  data refused (the 500-person limit, a length, a character, an empty name), nothing added;
     also check or --dry-run finding a problem
  5  the person files failed (the code and message are shown); every file is as it was
)");
}
