// What a sync decides from the persons here, the last state and the server's cards: one table
// of scenes, each with the store's change, the server's writes and the state after them; the
// safety stops and the places where they must not fire; the person limit. No file, no network.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sync/SyncPlan.h"

namespace {

const TPersonFields kAna{"Pop", "Ana", "0721", "ana@x.ro"};
const TPersonFields kAnaMoved{"Pop", "Ana", "0799", "ana@x.ro"};
const TPersonFields kBob{"Ionescu", "Bob", "", ""};
const TPersonFields kBobEdited{"Ionescu", "Bogdan", "", ""};
const TPersonFields kCid{"Radu", "Cid", "0744", ""};
const TPersonFields kDan{"Dan", "", "", "dan@x.ro"};
// A byte the code page leaves undefined, which a card cannot carry: the server gives the person
// back without it.
const TPersonFields kOddByte{"Pop\x81", "Ana", "", ""};
const TPersonFields kOddByteAsCard{"Pop", "Ana", "", ""};

SyncEntry Entry(const char* href, const char* etag, const TPersonFields& fields) {
    return {QString::fromLatin1(href), QString::fromLatin1(etag), true, fields};
}
SyncEntry LeftAloneEntry(const char* href, const char* etag) {
    return {QString::fromLatin1(href), QString::fromLatin1(etag), false, {}};
}

// A card on the server, fetched with `fields`; an unchanged card need not be fetched.
ServerCard Card(const char* href, const char* etag, const TPersonFields& fields) {
    CardFields card;
    card.fields = fields;
    card.storable = true;
    return {QString::fromLatin1(href), QString::fromLatin1(etag), card};
}
ServerCard Unfetched(const char* href, const char* etag) {
    return {QString::fromLatin1(href), QString::fromLatin1(etag), std::nullopt};
}
ServerCard NothingToStore(const char* href, const char* etag) {
    return {QString::fromLatin1(href), QString::fromLatin1(etag), CardFields{}};
}

struct PlanCase {
    const char* name;
    std::vector<TPersonFields> here;
    std::optional<std::vector<SyncEntry>> before;  // none: the first run
    std::vector<ServerCard> server;
    bool forceDelete = false;

    // What the plan answers.
    std::vector<TPersonFields> additions;
    std::vector<std::pair<std::size_t, TPersonFields>> replacements;
    std::vector<std::size_t> removals;
    std::vector<std::size_t> putLines;  // after the store's change
    std::vector<std::string> deletes;   // hrefs
    std::vector<std::string> after;     // "href etag surname", "href etag -" when left alone
    SyncPlan::Stop stop = SyncPlan::Stop::None;
    int leftAlone = 0;
};

std::vector<PlanCase> PlanCases() {
    const std::vector<SyncEntry> abc{Entry("/b/a.vcf", "1", kAna), Entry("/b/b.vcf", "1", kBob),
                                     Entry("/b/c.vcf", "1", kCid)};
    const std::vector<ServerCard> abcUnchanged{
        Unfetched("/b/a.vcf", "1"), Unfetched("/b/b.vcf", "1"), Unfetched("/b/c.vcf", "1")};
    return {
        {"first_run_pushes_every_person",
         {kAna, kBob},
         std::nullopt,
         {},
         false,
         {},
         {},
         {},
         {0, 1},
         {},
         {"u1.vcf e Pop", "u2.vcf e Ionescu"}},
        {"first_run_pulls_every_card",
         {},
         std::nullopt,
         {Card("/b/a.vcf", "1", kAna), Card("/b/b.vcf", "1", kBob)},
         false,
         {kAna, kBob},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/b.vcf 1 Ionescu"}},
        {"first_run_pairs_an_equal_person_and_card_instead_of_doubling_them",
         {kAna, kBob},
         std::nullopt,
         {Card("/b/x.vcf", "1", kBob)},
         false,
         {},
         {},
         {},
         {0},
         {},
         {"u1.vcf e Pop", "/b/x.vcf 1 Ionescu"}},
        {"the_kth_equal_card_pairs_with_the_kth_equal_person_in_file_order",
         {kAna, kBob, kAna},
         std::nullopt,
         {Card("/b/x.vcf", "1", kAna), Card("/b/y.vcf", "1", kAna), Card("/b/z.vcf", "1", kAna)},
         false,
         {kAna},
         {},
         {},
         {1},
         {},
         {"/b/x.vcf 1 Pop", "u1.vcf e Ionescu", "/b/y.vcf 1 Pop", "/b/z.vcf 1 Pop"}},
        {"a_card_pairs_with_a_person_as_the_server_gives_the_person_back",
         {kOddByte},
         std::nullopt,
         {Card("/b/x.vcf", "1", kOddByteAsCard)},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/x.vcf 1 Pop\x81"}},
        {"a_state_entry_pairs_with_the_kth_equal_person",
         {kAna, kAna},
         std::vector<SyncEntry>{Entry("/b/x.vcf", "1", kAna)},
         {Unfetched("/b/x.vcf", "1")},
         false,
         {},
         {},
         {},
         {1},
         {},
         {"/b/x.vcf 1 Pop", "u1.vcf e Pop"}},
        {"nothing_changed_changes_nothing",
         {kAna, kBob, kCid},
         abc,
         abcUnchanged,
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/b.vcf 1 Ionescu", "/b/c.vcf 1 Radu"}},
        {"a_server_edit_replaces_the_person_in_place",
         {kAna, kBob, kCid},
         abc,
         {Unfetched("/b/a.vcf", "1"), Card("/b/b.vcf", "2", kBobEdited),
          Unfetched("/b/c.vcf", "1")},
         false,
         {},
         {{1, kBobEdited}},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/b.vcf 2 Ionescu", "/b/c.vcf 1 Radu"}},
        {"a_new_etag_with_the_same_fields_only_moves_the_etag",
         {kAna, kBob, kCid},
         abc,
         {Unfetched("/b/a.vcf", "1"), Card("/b/b.vcf", "2", kBob), Unfetched("/b/c.vcf", "1")},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/b.vcf 2 Ionescu", "/b/c.vcf 1 Radu"}},
        {"a_server_delete_removes_the_person_here",
         {kAna, kBob, kCid},
         abc,
         {Unfetched("/b/a.vcf", "1"), Unfetched("/b/c.vcf", "1")},
         false,
         {},
         {},
         {1},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/c.vcf 1 Radu"}},
        {"a_local_erase_deletes_the_unchanged_card",
         {kAna, kCid},
         abc,
         abcUnchanged,
         false,
         {},
         {},
         {},
         {},
         {"/b/b.vcf"},
         {"/b/a.vcf 1 Pop", "/b/c.vcf 1 Radu"}},
        {"a_server_edit_wins_over_a_local_erase",
         {kAna, kCid},
         abc,
         {Unfetched("/b/a.vcf", "1"), Card("/b/b.vcf", "2", kBobEdited),
          Unfetched("/b/c.vcf", "1")},
         false,
         {kBobEdited},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/c.vcf 1 Radu", "/b/b.vcf 2 Ionescu"}},
        {"a_server_edit_after_a_local_erase_pairs_with_an_equal_person",
         {kAna, kCid, kBobEdited},
         abc,
         {Unfetched("/b/a.vcf", "1"), Card("/b/b.vcf", "2", kBobEdited),
          Unfetched("/b/c.vcf", "1")},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop", "/b/c.vcf 1 Radu", "/b/b.vcf 2 Ionescu"}},
        {"a_local_edit_deletes_the_old_card_and_sends_a_new_one",
         {kAna, kBobEdited, kCid},
         abc,
         abcUnchanged,
         false,
         {},
         {},
         {},
         {1},
         {"/b/b.vcf"},
         {"/b/a.vcf 1 Pop", "u1.vcf e Ionescu", "/b/c.vcf 1 Radu"}},
        {"both_sides_change_at_once_in_file_order",
         {kAna, kBob, kCid, kDan},
         abc,
         {Card("/b/b.vcf", "2", kBobEdited), Unfetched("/b/c.vcf", "1"),
          Card("/b/e.vcf", "1", kAnaMoved)},
         false,
         {kAnaMoved},
         {{1, kBobEdited}},
         {0},
         {2},
         {},
         {"/b/b.vcf 2 Ionescu", "/b/c.vcf 1 Radu", "u1.vcf e Dan", "/b/e.vcf 1 Pop"}},
        {"hrefs_are_compared_percent_decoded",
         {kAna},
         std::vector<SyncEntry>{Entry("/b/a%40x.vcf", "1", kAna)},
         {Unfetched("/b/a@x.vcf", "1")},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/a@x.vcf 1 Pop"}},
        {"a_card_with_nothing_to_store_is_left_alone_and_remembered",
         {kAna},
         std::nullopt,
         {NothingToStore("/b/logo.vcf", "1")},
         false,
         {},
         {},
         {},
         {0},
         {},
         {"u1.vcf e Pop", "/b/logo.vcf 1 -"},
         SyncPlan::Stop::None,
         1},
        {"a_remembered_card_left_alone_is_not_counted_again",
         {},
         std::vector<SyncEntry>{LeftAloneEntry("/b/logo.vcf", "1")},
         {Unfetched("/b/logo.vcf", "1")},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/logo.vcf 1 -"}},
        {"a_card_left_alone_that_becomes_a_person_is_brought_in",
         {},
         std::vector<SyncEntry>{LeftAloneEntry("/b/logo.vcf", "1")},
         {Card("/b/logo.vcf", "2", kDan)},
         false,
         {kDan},
         {},
         {},
         {},
         {},
         {"/b/logo.vcf 2 Dan"}},
        {"a_card_emptied_on_the_server_leaves_its_person_as_it_is",
         {kAna},
         std::vector<SyncEntry>{Entry("/b/a.vcf", "1", kAna)},
         {NothingToStore("/b/a.vcf", "2")},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 2 Pop"},
         SyncPlan::Stop::None,
         1},
        {"a_changed_card_not_fetched_keeps_its_old_etag_for_the_next_run",
         {kAna},
         std::vector<SyncEntry>{Entry("/b/a.vcf", "1", kAna)},
         {Unfetched("/b/a.vcf", "2"), Unfetched("/b/new.vcf", "1")},
         false,
         {},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop"}},
        {"an_emptied_book_here_stops",
         {},
         abc,
         abcUnchanged,
         false,
         {},
         {},
         {},
         {},
         {"/b/a.vcf", "/b/b.vcf", "/b/c.vcf"},
         {},
         SyncPlan::Stop::NoPersonsHere},
        {"an_emptied_book_here_is_deleted_with_force_and_a_new_card_still_comes_in",
         {},
         abc,
         {Unfetched("/b/a.vcf", "1"), Unfetched("/b/b.vcf", "1"), Unfetched("/b/c.vcf", "1"),
          Card("/b/d.vcf", "1", kDan)},
         true,
         {kDan},
         {},
         {},
         {},
         {"/b/a.vcf", "/b/b.vcf", "/b/c.vcf"},
         {"/b/d.vcf 1 Dan"}},
        {"an_emptied_server_stops",
         {kAna, kBob, kCid},
         abc,
         {},
         false,
         {},
         {},
         {0, 1, 2},
         {},
         {},
         {},
         SyncPlan::Stop::NoCardsOnServer},
        {"an_emptied_server_empties_here_with_force",
         {kAna, kBob, kCid},
         abc,
         {},
         true,
         {},
         {},
         {0, 1, 2},
         {},
         {},
         {}},
        {"an_emptied_server_keeps_no_stop_for_persons_it_never_had",
         {kDan},
         std::vector<SyncEntry>{LeftAloneEntry("/b/logo.vcf", "1")},
         {},
         false,
         {},
         {},
         {},
         {0},
         {},
         {"u1.vcf e Dan"}},
        {"both_sides_emptied_is_no_stop", {}, abc, {}, false, {}, {}, {}, {}, {}, {}},
        {"a_first_run_into_an_empty_book_is_no_stop",
         {kAna},
         std::nullopt,
         {},
         false,
         {},
         {},
         {},
         {0},
         {},
         {"u1.vcf e Pop"}},
        {"a_first_run_from_an_empty_book_is_no_stop",
         {},
         std::nullopt,
         {Card("/b/a.vcf", "1", kAna)},
         false,
         {kAna},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop"}},
        {"a_state_of_an_empty_book_is_no_stop_when_cards_come",
         {},
         std::vector<SyncEntry>{},
         {Card("/b/a.vcf", "1", kAna)},
         false,
         {kAna},
         {},
         {},
         {},
         {},
         {"/b/a.vcf 1 Pop"}},
    };
}

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Describe(const SyncEntry& entry) {
    return (entry.href + u' ' + entry.etag).toStdString() + ' ' +
           (entry.person ? entry.fields[0] : std::string("-"));
}

class SyncPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(SyncPlanTest, PlansTheRun) {
    const PlanCase& c = GetParam();
    SyncPlanInput input;
    input.here = c.here;
    input.firstRun = !c.before.has_value();
    input.state = c.before.value_or(std::vector<SyncEntry>{});
    input.server = c.server;
    input.forceDelete = c.forceDelete;
    int uids = 0;
    SyncPlan plan = PlanSync(input, [&uids] { return QStringLiteral("u%1").arg(++uids); });

    EXPECT_EQ(plan.stop, c.stop) << plan.stopMessage.toStdString();
    EXPECT_EQ(plan.stopMessage.isEmpty(), c.stop == SyncPlan::Stop::None);
    EXPECT_EQ(plan.edits.additions, c.additions);
    std::vector<std::pair<std::size_t, TPersonFields>> replacements;
    for (const TPersonReplacement& r : plan.edits.replacements) {
        EXPECT_EQ(r.expected, c.here.at(r.line));
        replacements.emplace_back(r.line, r.fields);
    }
    EXPECT_EQ(replacements, c.replacements);
    std::vector<std::size_t> removals;
    for (const TPersonRemoval& r : plan.edits.removals) {
        EXPECT_EQ(r.expected, c.here.at(r.line));
        removals.push_back(r.line);
    }
    EXPECT_EQ(removals, c.removals);
    std::vector<std::string> deletes;
    for (const SyncDelete& d : plan.deletes) {
        deletes.push_back(d.href.toStdString());
    }
    EXPECT_EQ(deletes, c.deletes);
    EXPECT_EQ(plan.added, c.additions.size());
    EXPECT_EQ(plan.changed, c.replacements.size());
    EXPECT_EQ(plan.removed, c.removals.size());
    EXPECT_EQ(plan.leftAlone, c.leftAlone);

    // The run fills in each sent card's entry from the server's answer.
    std::vector<std::size_t> putLines;
    ASSERT_EQ(plan.putEntries.size(), plan.puts.size());
    for (std::size_t k = 0; k < plan.puts.size(); ++k) {
        const SyncPut& put = plan.puts[k];
        putLines.push_back(put.line);
        EXPECT_EQ(put.href, put.uid + QStringLiteral(".vcf"));
        SyncEntry& entry = plan.state.at(plan.putEntries[k]);
        EXPECT_EQ(entry.fields, put.fields);
        EXPECT_TRUE(entry.href.isEmpty());
        entry.href = put.href;
        entry.etag = QStringLiteral("e");
    }
    EXPECT_EQ(putLines, c.putLines);
    if (c.stop == SyncPlan::Stop::None) {
        std::vector<std::string> state;
        for (const SyncEntry& entry : plan.state) {
            state.push_back(Describe(entry));
        }
        EXPECT_EQ(state, c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SyncPlanTest, testing::ValuesIn(PlanCases()),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.name);
                         });

TPersonFields Numbered(std::size_t n) {
    const std::string number = std::to_string(n);
    return {std::string("P").append(number), "", std::string("07").append(number), ""};
}

// The 500 places: what the book would hold after the run decides, and the message says how many
// places are free now.
TEST(SyncPlanLimit, StopsOnlyPastTheLastPlace) {
    struct LimitCase {
        std::size_t here;
        std::size_t removedOnServer;
        std::size_t newOnServer;
        bool stops;
    };
    const LimitCase cases[] = {
        {498, 0, 2, false}, {498, 0, 3, true}, {500, 1, 1, false}, {0, 0, 501, true}};
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.here << " here, " << c.newOnServer << " new");
        SyncPlanInput input;
        input.firstRun = false;
        for (std::size_t n = 0; n < c.here; ++n) {
            input.here.push_back(Numbered(n));
            const QString href = QStringLiteral("/b/%1.vcf").arg(n);
            input.state.push_back({href, QStringLiteral("1"), true, Numbered(n)});
            if (n >= c.removedOnServer) {
                input.server.push_back({href, QStringLiteral("1"), std::nullopt});
            }
        }
        for (std::size_t n = 0; n < c.newOnServer; ++n) {
            CardFields card;
            card.fields = Numbered(1000 + n);
            card.storable = true;
            input.server.push_back(
                {QStringLiteral("/b/new%1.vcf").arg(n), QStringLiteral("1"), card});
        }
        const SyncPlan plan = PlanSync(input, [] { return QStringLiteral("u"); });
        EXPECT_EQ(plan.stop == SyncPlan::Stop::TooManyPersons, c.stops);
        EXPECT_EQ(plan.freePlaces, 500 - c.here);
        if (c.stops) {
            EXPECT_NE(plan.stopMessage.indexOf(
                          QStringLiteral("mai sunt doar %1 locuri libere").arg(500 - c.here)),
                      -1)
                << plan.stopMessage.toStdString();
        }
    }
}

}  // namespace
