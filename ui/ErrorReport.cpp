/*
 * Ends a message with a full stop where needed; the empty check must come before back().
 */
#include "ui/ErrorReport.h"

QString ErrorReportText(QString message) {
    if (!message.isEmpty() && message.back() > QChar('.')) {
        message.append('.');
    }
    return message;
}
