#pragma once
// The matches of the latest search or listing: slots 1 to MaxPersons holding copies of the
// matching persons in file order, and their count. A scan replaces the matches but clears no
// slot: slots above ResultCount keep what an earlier scan left and are never read. It does not
// load the persons (the caller does) and shows nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/MatchRule.h"
#include "store/PersonTable.h"

// Which field of a person a search compares.
enum class TSearchField { Nume, Prenume, Numar, Mail };

std::string_view FieldOf(const TPersonRecord& person, TSearchField field);

// The label of a person in the result list: surname, one blank, given name.
std::string EntryLabel(const TPersonRecord& person);

class ResultTable {
  public:
    // Forgets the matches; the slots keep their content.
    void Clear() noexcept { m_count = 0; }

    // Starts afresh and copies every loaded person that matches into the next slot, in file
    // order. Answers the number of matches.
    std::uint16_t Scan(const PersonTable& persons, TMatchRule rule, TSearchField field,
                       std::string_view input);

    std::uint16_t ResultCount() const noexcept { return m_count; }
    // Slot k, 1 to MaxPersons.
    const TPersonRecord& Slot(std::size_t k) const { return m_slots.at(k - 1); }

    // The slot shown for the entry at `position` from the top of a list of `entries` entries,
    // the newest match being on top: slot entries - position. None when no entry is selected
    // (position -1) or the position lies outside the list, so that no slot past the matches
    // is ever read.
    static std::optional<std::size_t> SlotForEntry(int entries, int position);

  private:
    template <TMatchRule Rule>
    void ScanBy(const PersonTable& persons, TFieldText TPersonRecord::*field,
                std::string_view input);

    std::array<TPersonRecord, MaxPersons> m_slots{};
    std::uint16_t m_count = 0;
};
