#pragma once
// Where a run's password comes from, first that applies: the account's password command, the
// QUILLO_SYNC_PASSWORD variable, the desktop's Secret Service (asked once on the terminal, then
// kept there), a prompt on the terminal without echo. It never writes the password anywhere but
// the Secret Service, and never puts it, or a command's output, in a message.
//
// The environment, the keychain and the terminal are a seam (PasswordSources) that a test
// replaces; RealPasswordSources fills in the real ones.

#include <QProcessEnvironment>
#include <QString>
#include <optional>
#include <stdexcept>

#include "sync/PasswordSources.h"
#include "sync/SyncAccount.h"

// A password source that failed: the command could not start, failed, ran over its time or gave
// no line. The message names the command's exit status, never its output (exit 2).
class EPasswordError : public std::runtime_error {
  public:
    explicit EPasswordError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The Secret Service through QtKeychain (service "quillo") and /dev/tty, with `environment`.
PasswordSources RealPasswordSources(const QProcessEnvironment& environment);

// The name under which the account's password is kept in the keychain: user@scheme://host:port/.
// A login belongs to the server, not to one collection, and the collection is found only after
// the first login, so the key does not name it.
QString KeychainKey(const SyncAccount& account);

// The password for `account`, whose user is not empty (with no user nothing is asked and this is
// not called). Nullopt when no source applies (exit 2). Throws EPasswordError when the password
// command fails.
std::optional<QString> ObtainPassword(const SyncAccount& account, const PasswordSources& sources);

// Drops the account's password from the keychain, for a run whose login the server refused: the
// next run with a terminal asks again instead of sending the same wrong password forever.
void ForgetPassword(const SyncAccount& account, const PasswordSources& sources);
