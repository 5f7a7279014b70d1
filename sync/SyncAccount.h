#pragma once
// The sync account: the address book's URL, the user, the command that gives the password and
// an extra CA file, kept in a small key=value file (sync.conf) so that later runs need no option.
// It never holds a password: the password comes from its sources at every run (Password.h).

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

// A sync.conf that cannot be read, written or understood, or an account value that cannot be
// used (a URL that is not http or https). The message says what and where (exit 2).
class ESyncAccountError : public std::runtime_error {
  public:
    explicit ESyncAccountError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

struct SyncAccount {
    QUrl url;                 // the collection once found; the URL given before that
    QString user;             // empty: no password is asked, no Authorization is sent
    QString passwordCommand;  // run by /bin/sh -c; empty for none
    QString caFile;           // an absolute path to a PEM file; empty for none

    friend bool operator==(const SyncAccount&, const SyncAccount&) = default;
};

// The values given on the command line; an option not given is nullopt. A value given (even an
// empty one) replaces the saved one, so `--ca-file ''` drops a saved CA file.
struct SyncAccountOptions {
    std::optional<QString> url;
    std::optional<QString> user;
    std::optional<QString> passwordCommand;
    std::optional<QString> caFile;
};

// $XDG_CONFIG_HOME/quillo/sync.conf, or ~/.config/quillo/sync.conf when XDG_CONFIG_HOME is unset
// or not an absolute path.
QString SyncConfigPath(const QProcessEnvironment& environment);

// The saved account; nullopt when the file does not exist. Throws ESyncAccountError for a file
// that cannot be read or holds a line, key or URL it cannot use.
std::optional<SyncAccount> LoadSyncAccount(const QString& path);

// Writes the account: the folder is made with mode 0700 when missing, the file is written beside
// itself with mode 0600, synced and renamed over the old one, then the folder is synced. Throws
// ESyncAccountError when any step fails; the old file is then as it was.
void SaveSyncAccount(const QString& path, const SyncAccount& account);

// The account a run uses: each option given replaces the saved value. The URL must be an
// absolute http or https URL with a host (else ESyncAccountError); a relative CA file is made
// absolute against the current folder, so that a timer run from elsewhere finds it. No URL at all
// (none saved, none given) is ESyncAccountError too.
SyncAccount MergeSyncAccount(const std::optional<SyncAccount>& saved,
                             const SyncAccountOptions& given);
