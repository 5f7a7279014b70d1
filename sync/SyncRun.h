#pragma once
// One sync of the person files with an address-book collection, once the account is known and
// the lock is held: it lists the book (from the saved token where the server keeps it), fetches
// only the cards that are new or changed since the state, loads the persons (with the store's
// recovery), plans, and applies: the server's writes first, then every local change as the
// store's one change, then the state. It says one summary line on `err`; a dry run prints the
// plan on `out`, a line per person, and changes nothing.
//
// A failure at any step leaves what was not yet written as it was; what was written converges
// at the next run, since a card sent before the failure pairs with its person by its fields.

#include <QString>
#include <QUrl>
#include <functional>
#include <iosfwd>

#include "store/FileSystem.h"
#include "sync/CardDavClient.h"

struct SyncRunOptions {
    bool dryRun = false;
    bool forceDelete = false;
    // The book was made by this run (or, in a dry run, would be): it is met as at a first run,
    // whatever the state says, and a dry run plans against an empty book without asking the
    // server, where the book is not yet.
    bool newBook = false;
};

enum class SyncEnd {
    Done,    // also when there was nothing to do
    Store,   // the person files or the state failed, or changed meanwhile: nothing written here
    Safety,  // stopped before anything was written anywhere
};

struct SyncRunContext {
    CardDavClient& client;
    QUrl collection;
    std::ostream& out;
    std::ostream& err;
    FileSystem& files = FileSystem::Default();
    std::function<QString()> newUid;  // empty: random UUIDs
};

// The state file and the person files are taken from the current folder (the data folder).
// A failed request throws ECardDavError: the person files and the state are then as they were.
SyncEnd RunSync(const SyncRunContext& context, const SyncRunOptions& options);
