#pragma once
// The state of a sync: what both sides held after the last run (each card's href and etag, and
// the person it was paired with), the collection it belongs to and the server's sync token. It
// lives in sync/state beside the database folder, never inside it, as one text file: a version
// line, then one entry per line, every value percent-encoded (the person's fields as the person
// files' bytes), then an end line that counts the entries, so that a file cut short is told from
// a whole one. It is replaced whole: written beside itself, synced, renamed, the folder synced.
//
// A file that cannot be read or understood is an error with its line, never a silent first run:
// a first run would send every person again and bring back every card deleted since.

#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>
#include <vector>

#include "sync/SyncPlan.h"

inline constexpr const char* kSyncFolder = "sync";
inline constexpr const char* kSyncStateFile = "sync/state";

class ESyncStateError : public std::runtime_error {
  public:
    explicit ESyncStateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct SyncState {
    QUrl collection;  // the address book the entries are of
    QString token;    // empty: the next run lists in full
    std::vector<SyncEntry> entries;

    friend bool operator==(const SyncState&, const SyncState&) = default;
};

// The state of the last run; nullopt when there is no state file (no run yet).
std::optional<SyncState> LoadSyncState(const QString& path = QString::fromLatin1(kSyncStateFile));

// Replaces the state file; the folder is made (mode 0700) when missing. Throws ESyncStateError
// when a step fails, the old file then being as it was.
void SaveSyncState(const SyncState& state,
                   const QString& path = QString::fromLatin1(kSyncStateFile));

// The file's bytes for `state`, and `state` from them: what the two functions above write and
// read, for the tests. `name` is how messages name the file.
QByteArray SyncStateBytes(const SyncState& state);
SyncState ParseSyncState(const QByteArray& bytes, const QString& name);
