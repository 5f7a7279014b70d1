#pragma once
// The person of one card, from the properties the card gave: the name from its first N, else
// from its first FN; one phone and one mail, each the preferred one, else (for a phone) the
// first mobile one, else the first, with a count of the others left out. It does not follow
// the file's cards; the card loop hands it each one whole.

#include <optional>
#include <vector>

#include "formats/ImportedPerson.h"
#include "formats/VCardProperty.h"

namespace VCard {

// The properties of one card that give the person, as found.
struct Card {
    int beginLine = 0;
    std::optional<Property> n;
    std::optional<Property> fn;
    std::vector<Property> phones;
    std::vector<Property> mails;

    // Empties the card for the next one, keeping the room its lists have.
    void Clear() {
        beginLine = 0;
        n.reset();
        fn.reset();
        phones.clear();
        mails.clear();
    }
};

ImportedPerson PersonOf(const Card& card);

}  // namespace VCard
