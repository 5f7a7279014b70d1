#pragma once
// The companion's commands and their options as rows: each option's names, its value, its help
// and the commands that take it, and what it sets in the line that is read. The command line is
// read from these rows and --help is written from them. The rows only describe: reading the
// words is CommandLine's job, laying out the help HelpText's.
//
// A new command is a bit, a row of kCommands and the rows of its options; an option shared by
// several commands is one row naming them all.

#include <QString>
#include <QStringList>
#include <span>

#include "companion/CommandRequest.h"

// Each command is one bit, so that an option's row can name every command that takes it.
enum CommandBit : unsigned {
    kExportCommand = 1u << 0,
    kImportCommand = 1u << 1,
    kCheckCommand = 1u << 2,
    kSyncCommand = 1u << 3,
    // An option that also stands on its own right after the program's name (--help, --version).
    // Given to a command, it answers for the whole line: the rest of the words are not looked at.
    kStandsAlone = 1u << 4,
};

struct OptionRow;
struct CommandRow;

// What an option does to the line: called with the value given last (or the default) for an
// option with a value, and once for an option without one that is given. It answers a message
// for the user when the value cannot be taken, else an empty text.
using ApplyOption = QString (*)(const OptionRow& option, const QString& value, CommandLine& line);

// What a command does with the words that are not options, as ApplyOption answers.
using TakeWords = QString (*)(const CommandRow& command, const QStringList& words,
                              CommandLine& line);

struct OptionRow {
    const char* name;    // the long name, typed after "--"
    const char* letter;  // the one-letter name, typed after "-", or nullptr
    // The value as the help shows it: its choices ("vcard|csv") or what it names ("FILE");
    // nullptr for an option that takes none.
    const char* value;
    // The value of an option not given, which is then applied too; nullptr: none, and an option
    // not given is not applied.
    const char* defaultValue;
    unsigned commands;  // CommandBit values
    const char* help;
    ApplyOption apply;
};

struct CommandRow {
    const char* name;
    CommandBit bit;
    CommandLine::Kind kind;
    // What the usage line shows after the options ("FILE|-"), or nullptr.
    const char* operand;
    // Another command line that does the same ("import --dry-run"): the usage line says so and
    // the options are listed there, not here. nullptr for a command that is its own.
    const char* sameAs;
    const char* summary;
    TakeWords takeWords;
};

std::span<const CommandRow> CommandRows();
std::span<const OptionRow> OptionRows();

// The option as its usage and its refusals name it: "-o" when it has a letter, else "--format".
QString ShortestName(const OptionRow& option);
