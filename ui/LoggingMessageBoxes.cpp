/*
 * Each call first writes its line through Log, then hands the same text to the wrapped boxes,
 * whose answer Confirm returns unchanged.
 */
#include "ui/LoggingMessageBoxes.h"

#include <QFile>

TLoggingMessageBoxes::TLoggingMessageBoxes(QString logPath, std::unique_ptr<TMessageBoxes> shown)
    : m_logPath(std::move(logPath)), m_shown(std::move(shown)) {}

void TLoggingMessageBoxes::ShowMessage(const QString& text) {
    Log(MessageCaption(), text);
    m_shown->ShowMessage(text);
}

bool TLoggingMessageBoxes::Confirm(const QString& text) {
    Log(kConfirmCaption, text);
    return m_shown->Confirm(text);
}

void TLoggingMessageBoxes::Inform(const QString& text) {
    Log(kInformCaption, text);
    m_shown->Inform(text);
}

void TLoggingMessageBoxes::ReportError(const QString& text) {
    Log(MessageCaption(), text);
    m_shown->ReportError(text);
}

void TLoggingMessageBoxes::Log(const QString& caption, const QString& text) const {
    // The file is opened for each message and closed when this local goes, so the line is written
    // out before the wrapped box is asked and can be read while it waits.
    QFile log(m_logPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write((caption + " | " + text + "\n").toUtf8());
    }
}
