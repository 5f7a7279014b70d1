#pragma once
// The --help text, laid out from the rows of the commands, their options and the exit codes:
// a usage line per command, a paragraph per command with its options, the options that stand
// alone, and what each exit code means. It reads no words of a command line.

#include <QString>

QString HelpText();
