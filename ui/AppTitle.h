#pragma once
// Texts the program derives rather than states: its title, taken from the program file's name,
// and the text of the error report. Functions of text alone, with no window behind them.

#include <QString>

// The part of the path after the last "/", cut at its first full stop, with every letter after
// the first in lower case ("QUILLO.BIN" gives "Quillo"). The first letter stays as it is.
QString ApplicationTitle(const QString& programPath);

// An error's message as the error report shows it: with a full stop added when its last
// character sorts after "." ("File not found" becomes "File not found.").
QString ErrorReportText(QString message);
