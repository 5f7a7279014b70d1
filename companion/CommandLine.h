#pragma once
// The companion's command line, read with QCommandLineParser, or without building one for the
// usual plain words: the command (export, import, check, sync), its options and its file, as the
// rows of CommandTable.h describe them. It only reads the words; running the command is the
// caller's business. A word it cannot take is a usage error, with a message for the user.

#include <QString>
#include <QStringList>
#include <optional>

#include "companion/ImportPlan.h"
#include "formats/TransferFormat.h"
#include "formats/VCardWriter.h"
#include "sync/SyncAccount.h"

struct ExportRequest {
    TransferFormat format = TransferFormat::VCard;
    VCardWriter::Version version = VCardWriter::Version::V3;
    QString output;  // empty or "-": standard output
};

struct ImportRequest {
    std::optional<TransferFormat> format;  // none: told from the file
    bool dryRun = false;
    ImportOptions options;
    QString file;  // "-": standard input
};

struct SyncRequest {
    SyncAccountOptions account;  // the options given; the saved account fills in the rest
    bool dryRun = false;
    bool forceDelete = false;
};

struct CommandLine {
    enum class Kind { Help, Version, Export, Import, Sync, Usage };
    Kind kind = Kind::Usage;
    QString text;  // the help text for Help, the message for Usage
    ExportRequest exportRequest;
    ImportRequest importRequest;
    SyncRequest syncRequest;
};

// `arguments` as main receives them, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The same, every word read by QCommandLineParser: what ParseCommandLine must answer alike.
CommandLine ParseCommandLineWithQt(const QStringList& arguments);
