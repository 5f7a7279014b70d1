#pragma once
// One change of the person files that adds, replaces and removes persons at once, as a sync
// applies what it planned: all of it is stored or none of it. Lines are counted from 0 in the
// surname file, as the load read it. Every replacement and removal names the fields it expects
// on that line, so that a change planned from an older load (another copy of the program added
// or erased meanwhile) is refused whole instead of hitting the wrong person.

#include <cstddef>
#include <vector>

#include "store/PersonRecord.h"

struct TPersonReplacement {
    std::size_t line = 0;    // the person's line, counted from 0
    TPersonFields expected;  // what the line holds now, as the plan saw it
    TPersonFields fields;    // what it will hold
};

struct TPersonRemoval {
    std::size_t line = 0;
    TPersonFields expected;
};

struct TPersonEdits {
    // Each line is named at most once, by a replacement or a removal; PersonWriter refuses
    // edits that name a line twice.
    std::vector<TPersonReplacement> replacements;
    std::vector<TPersonRemoval> removals;
    std::vector<TPersonFields> additions;  // after the last stored person, in order

    bool Empty() const noexcept {
        return replacements.empty() && removals.empty() && additions.empty();
    }
};

enum class TEditResult {
    Applied,       // every edit is stored (also for no edit at all)
    DatabaseFull,  // the persons after the change would be more than MaxPersons: nothing written
    Changed,       // a line does not hold what the plan expected: nothing written
};
