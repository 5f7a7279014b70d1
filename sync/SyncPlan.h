#pragma once
// Decides what a sync does, before anything is written, from three plain values: the persons
// here (in file order), the state (what both sides held after the last run) and the server's
// cards as they are now. Persons have no identity in the files, so a person is paired with a
// state entry or a card by its four stored fields: the k-th equal person with the k-th equal
// entry, in file order. Its answer is the server's writes, the store's one change, the state
// after them and the counts the run reports, or a safety stop. It reads and writes nothing: no
// file, no network; the UIDs of new cards come from the caller.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "store/PersonEdits.h"
#include "sync/CardFields.h"

// One card both sides held after a run. `person` is false for a card left alone (nothing in it
// to store): it is remembered only so that it is not fetched again while it does not change.
struct SyncEntry {
    QString href;  // as the server sent it
    QString etag;
    bool person = true;
    TPersonFields fields;  // the person's, when `person`

    friend bool operator==(const SyncEntry&, const SyncEntry&) = default;
};

// A card on the server now. `card` is the fetched card's fields; it is given for every card the
// state does not hold at that href with that etag (new or changed), and may be left out for the
// others, which the plan takes from the state.
struct ServerCard {
    QString href;
    QString etag;
    std::optional<CardFields> card;
};

struct SyncPlanInput {
    std::vector<TPersonFields> here;
    // The entries of the last run; none when there was none, which `firstRun` tells apart from
    // a run that left both sides empty.
    std::vector<SyncEntry> state;
    bool firstRun = true;
    std::vector<ServerCard> server;
    bool forceDelete = false;
    std::size_t maxPersons = 500;
};

struct SyncPut {
    std::size_t line = 0;  // the person's line here (from 0, after the store's change)
    TPersonFields fields;
    QString uid;
    QString href;  // "<uid>.vcf", relative to the collection
};

struct SyncDelete {
    QString href;
    QString etag;
    TPersonFields fields;  // the person it was, for the dry run's lines
};

struct SyncPlan {
    enum class Stop { None, NoPersonsHere, NoCardsOnServer, TooManyPersons };
    Stop stop = Stop::None;
    QString stopMessage;

    std::vector<SyncPut> puts;        // the cards to send, in file order
    std::vector<SyncDelete> deletes;  // the cards to delete, with their etags
    TPersonEdits edits;               // the store's one change
    // The state after the change, in the file order of the persons then the cards left alone.
    // The entry of a card to send has an empty href and etag: the run fills them in from the
    // server's answer (`putEntries[k]` is the index of puts[k]'s entry).
    std::vector<SyncEntry> state;
    std::vector<std::size_t> putEntries;

    // The counts the summary line gives: adds here (a card added again after a local erase
    // among them), replacements in place, removals here; the cards sent and deleted are
    // `puts` and `deletes`.
    std::size_t added = 0;
    std::size_t changed = 0;
    std::size_t removed = 0;
    // What the cards brought in could not hold as they were, summed over those cards.
    int leftAlone = 0;  // cards with nothing to store
    int approximated = 0;
    int cut = 0;
    int leftOutCharacters = 0;
    int leftOutPhones = 0;
    int leftOutMails = 0;
    std::size_t freePlaces = 0;  // maxPersons minus the persons here now
};

SyncPlan PlanSync(const SyncPlanInput& input, const std::function<QString()>& newUid);

// How hrefs are compared: percent-decoded paths, so that "a%40b.vcf" and "a@b.vcf" are one card.
QString HrefKey(const QString& href);
