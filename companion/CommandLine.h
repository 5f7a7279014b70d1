#pragma once
// The companion's command line, read with QCommandLineParser, or without building one for the
// usual plain words: the command (export, import, check, sync), its options and its file, as the
// rows of CommandTable.h describe them. It only reads the words; running the command is the
// caller's business. A word it cannot take is a usage error, with a message for the user.

#include <QStringList>

#include "companion/CommandRequest.h"

// `arguments` as main receives them, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The same, every word read by QCommandLineParser: what ParseCommandLine must answer alike.
CommandLine ParseCommandLineWithQt(const QStringList& arguments);
