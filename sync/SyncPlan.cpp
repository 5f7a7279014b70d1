#include "sync/SyncPlan.h"

#include <QUrl>
#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

namespace {

// The persons here not yet paired, each list in file order: pairing takes the first, so that the
// k-th equal entry gets the k-th equal person. A state entry holds a person's fields as stored;
// a card holds them as the server gives them back, which for a few bytes the files may hold
// (those the code page leaves undefined) is not the same: a card is paired by that form, so that
// a card sent before a crash still finds its person.
class UnpairedPersons {
  public:
    explicit UnpairedPersons(const std::vector<TPersonFields>& here)
        : m_here(here), m_taken(here.size(), false) {
        for (std::size_t line = 0; line < here.size(); ++line) {
            m_stored[here[line]].push_back(line);
        }
    }

    std::optional<std::size_t> TakeStored(const TPersonFields& fields) {
        return TakeFrom(m_stored, fields);
    }

    std::optional<std::size_t> TakeAsCard(const TPersonFields& fields) {
        if (!m_asCardMade) {
            for (std::size_t line = 0; line < m_here.size(); ++line) {
                m_asCard[FieldsOfCard(CardOfPerson(m_here[line], QStringLiteral("x"))).fields]
                    .push_back(line);
            }
            m_asCardMade = true;
        }
        return TakeFrom(m_asCard, fields);
    }

    // The lines no one took, in file order.
    std::vector<std::size_t> Left() const {
        std::vector<std::size_t> lines;
        for (std::size_t line = 0; line < m_here.size(); ++line) {
            if (!m_taken[line]) {
                lines.push_back(line);
            }
        }
        return lines;
    }

  private:
    using Lines = std::map<TPersonFields, std::deque<std::size_t>>;

    std::optional<std::size_t> TakeFrom(Lines& lines, const TPersonFields& fields) {
        const auto found = lines.find(fields);
        if (found == lines.end()) {
            return std::nullopt;
        }
        std::deque<std::size_t>& queue = found->second;
        while (!queue.empty() && m_taken[queue.front()]) {
            queue.pop_front();
        }
        if (queue.empty()) {
            return std::nullopt;
        }
        const std::size_t line = queue.front();
        queue.pop_front();
        m_taken[line] = true;
        return line;
    }

    const std::vector<TPersonFields>& m_here;
    std::vector<bool> m_taken;
    Lines m_stored;
    Lines m_asCard;
    bool m_asCardMade = false;
};

void CountWhatChanged(const CardFields& card, SyncPlan& plan) {
    plan.approximated += card.approximated;
    plan.cut += card.cut;
    plan.leftOutCharacters += card.leftOutCharacters;
    plan.leftOutPhones += card.leftOutPhones;
    plan.leftOutMails += card.leftOutMails;
}

// The stops that keep an emptied side from emptying the other, and the person limit.
void CheckSafety(const SyncPlanInput& input, SyncPlan& plan) {
    const bool statePersons = std::any_of(input.state.begin(), input.state.end(),
                                          [](const SyncEntry& entry) { return entry.person; });
    const bool bothEmpty = input.here.empty() && input.server.empty();
    if (!input.firstRun && !bothEmpty && !input.forceDelete) {
        if (input.here.empty() && statePersons && !plan.deletes.empty()) {
            plan.stop = SyncPlan::Stop::NoPersonsHere;
            plan.stopMessage =
                QStringLiteral(
                    "Sincronizare oprita: agenda de aici nu are nicio persoana, dar la "
                    "ultima sincronizare avea; s-ar sterge %1 carduri de pe server. "
                    "Daca asta vrei, ruleaza din nou cu --force-delete.")
                    .arg(plan.deletes.size());
            return;
        }
        if (input.server.empty() && !input.state.empty() && !plan.edits.removals.empty()) {
            plan.stop = SyncPlan::Stop::NoCardsOnServer;
            plan.stopMessage =
                QStringLiteral(
                    "Sincronizare oprita: agenda de pe server nu are niciun card, dar "
                    "la ultima sincronizare avea; s-ar sterge %1 persoane de aici. "
                    "Daca asta vrei, ruleaza din nou cu --force-delete.")
                    .arg(plan.edits.removals.size());
            return;
        }
    }
    const std::size_t after = input.here.size() - plan.removed + plan.added;
    if (after > input.maxPersons) {
        plan.stop = SyncPlan::Stop::TooManyPersons;
        plan.stopMessage = QStringLiteral(
                               "Sincronizare oprita: serverul aduce %1 persoane noi, dar mai sunt "
                               "doar %2 locuri libere (limita este %3 persoane, aici sunt %4).")
                               .arg(plan.added)
                               .arg(plan.freePlaces)
                               .arg(input.maxPersons)
                               .arg(input.here.size());
    }
}

}  // namespace

QString HrefKey(const QString& href) {
    return QUrl(href).path(QUrl::FullyDecoded);
}

SyncPlan PlanSync(const SyncPlanInput& input, const std::function<QString()>& newUid) {
    SyncPlan plan;
    const std::vector<TPersonFields>& here = input.here;
    plan.freePlaces = here.size() < input.maxPersons ? input.maxPersons - here.size() : 0;

    std::unordered_map<QString, std::size_t> serverAt;
    for (std::size_t s = 0; s < input.server.size(); ++s) {
        serverAt.emplace(HrefKey(input.server[s].href), s);
    }
    // What each line of here will be paired with after the run, and which lines go.
    std::vector<std::optional<SyncEntry>> entryOfLine(here.size());
    std::vector<bool> removedLine(here.size(), false);
    // Cards to be taken as new on the server: those the state does not know, and changed ones
    // whose person is gone here or that were left alone before.
    std::vector<bool> asNew(input.server.size(), true);
    std::vector<SyncEntry> leftAlone;

    UnpairedPersons unpaired(here);
    std::vector<std::optional<std::size_t>> lineOfEntry(input.state.size());
    for (std::size_t e = 0; e < input.state.size(); ++e) {
        if (input.state[e].person) {
            lineOfEntry[e] = unpaired.TakeStored(input.state[e].fields);
        }
    }

    for (std::size_t e = 0; e < input.state.size(); ++e) {
        const SyncEntry& entry = input.state[e];
        const auto at = serverAt.find(HrefKey(entry.href));
        const std::optional<std::size_t>& line = lineOfEntry[e];
        if (at == serverAt.end()) {
            // Gone from the server: its person goes here too.
            if (line) {
                plan.edits.removals.push_back({*line, here[*line]});
                removedLine[*line] = true;
                ++plan.removed;
            }
            continue;
        }
        const ServerCard& card = input.server[at->second];
        const bool unchanged = card.etag == entry.etag;
        if (!entry.person) {
            asNew[at->second] = !unchanged;
            if (unchanged) {
                leftAlone.push_back({card.href, card.etag, false, {}});
            }
            continue;
        }
        if (!line) {
            // The person is gone here: an unchanged card follows it, a changed one wins over
            // the erase and is taken as new.
            asNew[at->second] = !unchanged;
            if (unchanged) {
                plan.deletes.push_back({card.href, card.etag, entry.fields});
            }
            continue;
        }
        asNew[at->second] = false;
        if (unchanged || !card.card) {
            // A changed card that was not fetched keeps its old etag and is fetched next run.
            entryOfLine[*line] = SyncEntry{card.href, entry.etag, true, entry.fields};
            continue;
        }
        if (!card.card->storable) {
            // The card no longer holds anything to store: the person stays as it is.
            ++plan.leftAlone;
            entryOfLine[*line] = SyncEntry{card.href, card.etag, true, here[*line]};
            continue;
        }
        CountWhatChanged(*card.card, plan);
        if (card.card->fields != here[*line]) {
            plan.edits.replacements.push_back({*line, here[*line], card.card->fields});
            ++plan.changed;
        }
        entryOfLine[*line] = SyncEntry{card.href, card.etag, true, card.card->fields};
    }

    std::vector<SyncEntry> addedEntries;
    for (std::size_t s = 0; s < input.server.size(); ++s) {
        const ServerCard& card = input.server[s];
        if (!asNew[s] || !card.card) {
            continue;  // a new card that was not fetched is not in the state: fetched next run
        }
        if (!card.card->storable) {
            ++plan.leftAlone;
            leftAlone.push_back({card.href, card.etag, false, {}});
            continue;
        }
        CountWhatChanged(*card.card, plan);
        SyncEntry entry{card.href, card.etag, true, card.card->fields};
        if (const std::optional<std::size_t> line = unpaired.TakeAsCard(card.card->fields)) {
            entry.fields = here[*line];
            entryOfLine[*line] = std::move(entry);
        } else {
            plan.edits.additions.push_back(card.card->fields);
            addedEntries.push_back(std::move(entry));
            ++plan.added;
        }
    }

    // Every person here still unpaired is sent as a new card.
    for (const std::size_t line : unpaired.Left()) {
        const QString uid = newUid();
        plan.puts.push_back({line, here[line], uid, uid + QStringLiteral(".vcf")});
    }

    // The state in the file order after the change: the lines that stay (a removal moves the
    // later ones up), then the persons added, then the cards left alone.
    std::size_t newLine = 0;
    std::size_t nextPut = 0;
    for (std::size_t line = 0; line < here.size(); ++line) {
        if (removedLine[line]) {
            continue;
        }
        if (entryOfLine[line]) {
            plan.state.push_back(*entryOfLine[line]);
        } else {
            plan.puts[nextPut].line = newLine;
            plan.putEntries.push_back(plan.state.size());
            plan.state.push_back(SyncEntry{QString(), QString(), true, here[line]});
            ++nextPut;
        }
        ++newLine;
    }
    plan.state.insert(plan.state.end(), addedEntries.begin(), addedEntries.end());
    plan.state.insert(plan.state.end(), leftAlone.begin(), leftAlone.end());

    CheckSafety(input, plan);
    return plan;
}
