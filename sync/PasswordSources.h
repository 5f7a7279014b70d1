#pragma once
// The seam through which a sync's password is looked for: the environment, the desktop's
// password store and the terminal. These only describe the sources; which one applies, and in
// what order, is Password's business, and the real ones are SecretServiceKeychain and
// TtyPasswordTerminal.

#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>

// The desktop's password store. Available() is false when no Secret Service runs on the session
// bus; the keychain is then skipped without a word.
class PasswordKeychain {
  public:
    virtual ~PasswordKeychain() = default;
    virtual bool Available() = 0;
    virtual std::optional<QString> Read(const QString& key) = 0;  // nullopt: nothing stored
    virtual void Write(const QString& key, const QString& password) = 0;
    virtual void Remove(const QString& key) = 0;
};

// The controlling terminal. Available() is false without one (a timer, cron, ssh -T).
class PasswordTerminal {
  public:
    virtual ~PasswordTerminal() = default;
    virtual bool Available() = 0;
    // Shows `prompt` and reads one line without echo; nullopt when the input ends first.
    virtual std::optional<QString> AskHidden(const QString& prompt) = 0;
};

struct PasswordSources {
    QProcessEnvironment environment;
    std::shared_ptr<PasswordKeychain> keychain;  // null: no keychain
    std::shared_ptr<PasswordTerminal> terminal;  // null: no terminal
    int commandTimeoutMs = 60'000;               // the password command's whole run
};
