#pragma once
// Message boxes that write down every box they show: each appends "caption | text" to a log
// file, then the boxes it wraps show it. Programs driven from outside in tests are read this
// way. A log that cannot be written loses the line; the box shows all the same.

#include <QString>
#include <memory>

#include "ui/MessageBoxes.h"

class TLoggingMessageBoxes : public TMessageBoxes {
  public:
    TLoggingMessageBoxes(QString logPath, std::unique_ptr<TMessageBoxes> shown);

    void ShowMessage(const QString& text) override;
    bool Confirm(const QString& text) override;
    void Inform(const QString& text) override;
    void ReportError(const QString& text) override;

  private:
    void Log(const QString& caption, const QString& text) const;

    QString m_logPath;
    std::unique_ptr<TMessageBoxes> m_shown;
};
