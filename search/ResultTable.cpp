/*
 * Fills the result slots from the loaded persons and turns list positions back into slots. Scan
 * settles the field and the rule, then ScanBy walks the persons and copies each match, with
 * m_count as both the tally and the next free index.
 */
#include "search/ResultTable.h"

std::string_view FieldOf(const TPersonRecord& person, TSearchField field) {
    switch (field) {
        case TSearchField::Nume:
            return person.Nume.View();
        case TSearchField::Prenume:
            return person.Prenume.View();
        case TSearchField::Numar:
            return person.Numar.View();
        case TSearchField::Mail:
            return person.Mail.View();
    }
    // A value outside the enumeration gives an empty text here, while FieldMember falls back to
    // Nume.
    return {};
}

std::string EntryLabel(const TPersonRecord& person) {
    std::string label;
    label.reserve(person.Nume.View().size() + 1 + person.Prenume.View().size());
    label.append(person.Nume.View());
    label.push_back(' ');
    label.append(person.Prenume.View());
    return label;
}

namespace {

// Answers a pointer to member, so that ScanBy reaches the field of each person without a switch
// inside its loop.
TFieldText TPersonRecord::*FieldMember(TSearchField field) {
    switch (field) {
        case TSearchField::Nume:
            return &TPersonRecord::Nume;
        case TSearchField::Prenume:
            return &TPersonRecord::Prenume;
        case TSearchField::Numar:
            return &TPersonRecord::Numar;
        case TSearchField::Mail:
            return &TPersonRecord::Mail;
    }
    return &TPersonRecord::Nume;
}

}  // namespace

// The rule and the field are settled once, before the loop over the persons.
template <TMatchRule Rule>
void ResultTable::ScanBy(const PersonTable& persons, TFieldText TPersonRecord::*field,
                         std::string_view input) {
    const std::size_t count = persons.PersonCount();
    for (std::size_t k = 1; k <= count; ++k) {
        const TPersonRecord& person = persons.Slot(k);
        if (MatchesBy<Rule>((person.*field).View(), input)) {
            // The array counts from 0 and Slot from 1: the first match goes to index 0 and is read
            // as Slot(1). The index is not checked here, so PersonCount must not exceed
            // MaxPersons.
            m_slots[m_count] = person;
            ++m_count;
        }
    }
}

std::uint16_t ResultTable::Scan(const PersonTable& persons, TMatchRule rule, TSearchField field,
                                std::string_view input) {
    m_count = 0;
    const auto member = FieldMember(field);
    switch (rule) {
        case TMatchRule::Exact:
            ScanBy<TMatchRule::Exact>(persons, member, input);
            break;
        case TMatchRule::FirstLetter:
            ScanBy<TMatchRule::FirstLetter>(persons, member, input);
            break;
        case TMatchRule::Prefix:
            ScanBy<TMatchRule::Prefix>(persons, member, input);
            break;
        case TMatchRule::All:
            ScanBy<TMatchRule::All>(persons, member, input);
            break;
    }
    return m_count;
}

std::optional<std::size_t> ResultTable::SlotForEntry(int entries, int position) {
    if (position < 0 || position >= entries) {
        return std::nullopt;
    }
    // With 5 entries, position 0 gives slot 5 and position 4 gives slot 1, so the answer is never
    // 0.
    return static_cast<std::size_t>(entries - position);
}
