#include "sync/SyncRun.h"

#include <QHash>
#include <QUuid>
#include <ostream>
#include <unordered_map>

#include "codepage/TextCodec.h"
#include "store/InOutError.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"
#include "sync/CardFields.h"
#include "sync/SyncPlan.h"
#include "sync/SyncState.h"

namespace {

void Say(std::ostream& stream, const QString& line) {
    stream << line.toStdString() << '\n';
}

QString PersonText(const TPersonFields& fields) {
    QStringList parts;
    for (const std::string& field : fields) {
        parts.append(TextCodec::ToScreen(field));
    }
    return u'"' + parts.join(QStringLiteral("\", \"")) + u'"';
}

// The server's cards now. A full listing names them all; a delta from the token names what
// changed since the state, which (being kept only from a run that wrote nothing) held every
// card as the server had it at that token.
std::vector<ServerCard> CardsNow(const CardListing& listing, const std::vector<SyncEntry>& state) {
    std::vector<ServerCard> cards;
    if (listing.full) {
        for (const CardRef& card : listing.cards) {
            cards.push_back({card.href, card.etag, std::nullopt});
        }
        return cards;
    }
    std::unordered_map<QString, std::size_t> at;
    for (const SyncEntry& entry : state) {
        at.emplace(HrefKey(entry.href), cards.size());
        cards.push_back({entry.href, entry.etag, std::nullopt});
    }
    std::vector<bool> gone(cards.size(), false);
    for (const QString& href : listing.removed) {
        if (const auto found = at.find(HrefKey(href)); found != at.end()) {
            gone[found->second] = true;
        }
    }
    for (const CardRef& card : listing.cards) {
        if (const auto found = at.find(HrefKey(card.href)); found != at.end()) {
            cards[found->second] = {card.href, card.etag, std::nullopt};
            gone[found->second] = false;
        } else {
            at.emplace(HrefKey(card.href), cards.size());
            cards.push_back({card.href, card.etag, std::nullopt});
            gone.push_back(false);
        }
    }
    std::vector<ServerCard> kept;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (!gone[k]) {
            kept.push_back(std::move(cards[k]));
        }
    }
    return kept;
}

// Fetches the cards the state does not hold at their etag; answers whether every one came
// (a card deleted between the listing and the fetch does not).
bool FetchChanged(CardDavClient& client, const QUrl& collection,
                  const std::vector<SyncEntry>& state, std::vector<ServerCard>& cards) {
    QHash<QString, QString> known;
    for (const SyncEntry& entry : state) {
        known.insert(HrefKey(entry.href), entry.etag);
    }
    std::vector<QString> wanted;
    std::unordered_map<QString, std::size_t> at;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const QString key = HrefKey(cards[k].href);
        const auto found = known.constFind(key);
        if (found == known.cend() || *found != cards[k].etag) {
            wanted.push_back(cards[k].href);
            at.emplace(key, k);
        }
    }
    if (wanted.empty()) {
        return true;
    }
    std::size_t came = 0;
    for (const FetchedCard& fetched : client.Fetch(collection, wanted)) {
        const auto found = at.find(HrefKey(fetched.href));
        if (found == at.end()) {
            continue;
        }
        ServerCard& card = cards[found->second];
        if (!card.card) {
            ++came;
        }
        // The etag the body came with, when the answer gives one: the card may have changed
        // since the listing.
        if (!fetched.etag.isEmpty()) {
            card.etag = fetched.etag;
        }
        card.card = FieldsOfCard(fetched.body);
    }
    return came == wanted.size();
}

QString Count(std::size_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

// What the cards brought in could not hold as they were, as the import words it.
QString WhatChanged(const SyncPlan& plan) {
    QStringList parts;
    if (plan.leftAlone > 0) {
        parts.append(Count(plan.leftAlone, "card fara nume, telefon sau mail lasat deoparte",
                           "carduri fara nume, telefon sau mail lasate deoparte"));
    }
    if (plan.approximated > 0) {
        parts.append(Count(plan.approximated, "camp cu litere inlocuite de cele apropiate",
                           "campuri cu litere inlocuite de cele apropiate"));
    }
    if (plan.cut > 0) {
        parts.append(Count(plan.cut, "camp taiat", "campuri taiate") +
                     QStringLiteral(" la %1 caractere").arg(FieldWidth));
    }
    if (plan.leftOutCharacters > 0) {
        parts.append(Count(plan.leftOutCharacters, "camp fara caracterele care nu pot fi pastrate",
                           "campuri fara caracterele care nu pot fi pastrate"));
    }
    QStringList extra;
    if (plan.leftOutPhones > 0) {
        extra.append(Count(plan.leftOutPhones, "telefon", "telefoane"));
    }
    if (plan.leftOutMails > 0) {
        extra.append(Count(plan.leftOutMails, "mail", "mailuri"));
    }
    if (!extra.isEmpty()) {
        parts.append(QStringLiteral("%1 in plus lasate deoparte (se pastreaza unul de fiecare)")
                         .arg(extra.join(QStringLiteral(" si "))));
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" In plus: %1.").arg(parts.join(", "));
}

QString Summary(const QString& opening, const SyncPlan& plan, std::size_t sent,
                std::size_t deleted) {
    return QStringLiteral(
               "%1: %2 aduse, %3 trimise, %4 schimbate, %5 sterse aici, %6 sterse pe "
               "server.")
               .arg(opening)
               .arg(plan.added)
               .arg(sent)
               .arg(plan.changed)
               .arg(plan.removed)
               .arg(deleted) +
           WhatChanged(plan);
}

void PrintPlan(const SyncPlan& plan, std::ostream& out) {
    for (const TPersonFields& fields : plan.edits.additions) {
        Say(out, QStringLiteral("aduce aici: %1").arg(PersonText(fields)));
    }
    for (const TPersonReplacement& r : plan.edits.replacements) {
        Say(out, QStringLiteral("schimba aici persoana %1: %2 devine %3")
                     .arg(r.line + 1)
                     .arg(PersonText(r.expected), PersonText(r.fields)));
    }
    for (const TPersonRemoval& r : plan.edits.removals) {
        Say(out, QStringLiteral("sterge aici persoana %1: %2")
                     .arg(r.line + 1)
                     .arg(PersonText(r.expected)));
    }
    for (const SyncPut& put : plan.puts) {
        Say(out, QStringLiteral("trimite pe server: %1").arg(PersonText(put.fields)));
    }
    for (const SyncDelete& d : plan.deletes) {
        Say(out, QStringLiteral("sterge pe server: %1 (%2)").arg(PersonText(d.fields), d.href));
    }
}

// What the server's writes came to: the cards sent and deleted, and the state entries kept (a
// card whose href was taken is sent again, under a new UID, at the next run).
struct ServerWrites {
    std::size_t sent = 0;
    std::size_t deleted = 0;
    std::vector<bool> keep;
};

ServerWrites WriteToServer(CardDavClient& client, const QUrl& collection, SyncPlan& plan) {
    ServerWrites written;
    written.keep.assign(plan.state.size(), true);
    for (std::size_t k = 0; k < plan.puts.size(); ++k) {
        const SyncPut& put = plan.puts[k];
        const std::optional<CardRef> card =
            client.PutNew(collection, put.href, CardOfPerson(put.fields, put.uid));
        SyncEntry& entry = plan.state[plan.putEntries[k]];
        if (card) {
            entry.href = card->href;
            entry.etag = card->etag;
            ++written.sent;
        } else {
            written.keep[plan.putEntries[k]] = false;
        }
    }
    for (const SyncDelete& d : plan.deletes) {
        // A card changed meanwhile (412) stays, and comes back here at the next run.
        if (client.Delete(collection, {d.href, d.etag}) == TDeleteResult::Deleted) {
            ++written.deleted;
        }
    }
    return written;
}

SyncState NextState(const QUrl& collection, const CardListing& listing, bool complete,
                    SyncPlan& plan, const ServerWrites& written) {
    SyncState next;
    next.collection = collection;
    // A token is kept only from a run that wrote nothing to the server and saw every card: a
    // server may leave out of the next delta a card made after the token.
    if (plan.puts.empty() && plan.deletes.empty() && complete) {
        next.token = listing.syncToken;
    }
    for (std::size_t k = 0; k < plan.state.size(); ++k) {
        if (written.keep[k]) {
            next.entries.push_back(std::move(plan.state[k]));
        }
    }
    return next;
}

QString RandomUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

SyncEnd RunSync(const SyncRunContext& context, const SyncRunOptions& options) {
    std::ostream& err = context.err;
    const QLatin1StringView failed("Sincronizare esuata");
    std::optional<SyncState> saved;
    try {
        saved = LoadSyncState();
    } catch (const ESyncStateError& broken) {
        Say(err, QStringLiteral("%1: %2.").arg(failed, QString::fromStdString(broken.what())));
        return SyncEnd::Store;
    }
    if (saved && saved->collection != context.collection) {
        // The entries are another book's: this one is met as at a first run, where equal
        // persons and cards pair and nothing is deleted.
        Say(err,
            QStringLiteral("quillo: starea ultimei sincronizari este a altei agende (%1); "
                           "agenda %2 se sincronizeaza ca prima data")
                .arg(saved->collection.toDisplayString(), context.collection.toDisplayString()));
        saved.reset();
    }
    if (options.newBook) {
        // A state for this very URL is of a book since removed from the server: nothing of it
        // is on the new one, so nothing is deleted for it.
        saved.reset();
    }
    const std::vector<SyncEntry> noEntries;
    const std::vector<SyncEntry>& state = saved ? saved->entries : noEntries;

    try {
        const CardListing listing =
            options.newBook && options.dryRun
                ? CardListing{}
                : context.client.List(context.collection, saved ? saved->token : QString());
        SyncPlanInput input;
        input.server = CardsNow(listing, state);
        const bool complete = FetchChanged(context.client, context.collection, state, input.server);

        PersonTable table(context.files);
        table.LoadDatabase();
        input.here = table.Persons();
        input.state = state;
        input.firstRun = !saved.has_value();
        input.forceDelete = options.forceDelete;
        input.maxPersons = MaxPersons;
        SyncPlan plan = PlanSync(input, context.newUid ? context.newUid : RandomUid);

        if (options.dryRun) {
            PrintPlan(plan, context.out);
            context.out.flush();
        }
        if (plan.stop != SyncPlan::Stop::None) {
            Say(err, plan.stopMessage);
            return SyncEnd::Safety;
        }
        if (options.dryRun) {
            Say(err, Summary(QStringLiteral("Verificare reusita, nimic nu a fost schimbat"), plan,
                             plan.puts.size(), plan.deletes.size()));
            return SyncEnd::Done;
        }

        // The server's writes first, so that a failed request leaves the person files as they
        // were: a card sent before it pairs with its person by the fields at the next run.
        const ServerWrites written = WriteToServer(context.client, context.collection, plan);
        switch (PersonWriter(context.files).ApplyEdits(plan.edits)) {
            case TEditResult::Applied:
                break;
            case TEditResult::Changed:
            case TEditResult::DatabaseFull:
                Say(err, QStringLiteral("%1: fisierele cu persoane s-au schimbat in timpul "
                                        "sincronizarii; nimic nu a fost schimbat aici, ruleaza "
                                        "din nou.")
                             .arg(failed));
                return SyncEnd::Store;
        }

        SaveSyncState(NextState(context.collection, listing, complete, plan, written));
        Say(err,
            Summary(QStringLiteral("Sincronizare reusita"), plan, written.sent, written.deleted));
        return SyncEnd::Done;
    } catch (const EInOutError& store) {
        Say(err, QStringLiteral("%1: %2 (cod %3).")
                     .arg(failed, QString::fromStdString(store.what()))
                     .arg(store.Code()));
        return SyncEnd::Store;
    } catch (const ESyncStateError& broken) {
        Say(err, QStringLiteral("%1: %2.").arg(failed, QString::fromStdString(broken.what())));
        return SyncEnd::Store;
    }
}
