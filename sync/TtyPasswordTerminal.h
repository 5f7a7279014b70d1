#pragma once
// The password prompt on the controlling terminal: the prompt is written to the terminal itself
// (not to stderr, which a script may catch) and the line is read with echo off. The terminal's
// settings are put back on every way out: the line read, the input ended, a failure, and the
// interrupt, quit and stop keys, which end the prompt as they would end the program.
//
// It knows nothing of accounts; Password.cpp says what to ask.

#include <QString>
#include <optional>

#include "sync/PasswordSources.h"

class TtyPasswordTerminal : public PasswordTerminal {
  public:
    // `device` is the terminal to use; tests give a pseudo-terminal's.
    explicit TtyPasswordTerminal(QString device = QStringLiteral("/dev/tty"));

    bool Available() override;
    std::optional<QString> AskHidden(const QString& prompt) override;

  private:
    QString m_device;
};
