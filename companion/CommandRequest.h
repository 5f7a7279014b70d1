#pragma once
// What the companion's command line asks for: the command and, for each command, the options
// and the file it was given, as plain values. Reading the words into them is CommandLine's job,
// describing the options CommandTable's; running the command is the caller's.

#include <QString>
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
