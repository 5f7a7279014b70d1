#pragma once
// The program's title, derived from the program file's name rather than stated. A function of
// text alone, with no window behind it.

#include <QString>

// The part of the path after the last "/", cut at its first full stop, with every letter after
// the first in lower case ("QUILLO.BIN" gives "Quillo"). The first letter stays as it is.
QString ApplicationTitle(const QString& programPath);
