#pragma once
// The text of the error report, derived from an error's message. A function of text alone: it
// shows nothing.

#include <QString>

// An error's message as the error report shows it: with a full stop added when its last
// character sorts after "." ("File not found" becomes "File not found.").
QString ErrorReportText(QString message);
