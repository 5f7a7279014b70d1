#include "formats/VCardChoice.h"

#include <QString>
#include <algorithm>
#include <array>
#include <utility>

#include "formats/VCardValues.h"

namespace VCard {

namespace {

struct Candidate {
    QString text;
    int line = 0;
    int rank = 0;
    bool mobile = false;
};

// The preferred one (lowest rank, first of equals), else the first mobile one when asked, else
// the first; counts the others as left out.
std::optional<Candidate> Choose(const std::vector<Candidate>& candidates, bool preferMobile,
                                int& leftOut) {
    if (candidates.empty()) {
        return std::nullopt;
    }
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates) {
        if (c.rank > 0 && (chosen == nullptr || c.rank < chosen->rank)) {
            chosen = &c;
        }
    }
    if (chosen == nullptr && preferMobile) {
        const auto mobile = std::find_if(candidates.begin(), candidates.end(),
                                         [](const Candidate& c) { return c.mobile; });
        if (mobile != candidates.end()) {
            chosen = &*mobile;
        }
    }
    if (chosen == nullptr) {
        chosen = &candidates.front();
    }
    leftOut += static_cast<int>(candidates.size()) - 1;
    return *chosen;
}

// The values of `properties` to choose among; one that is empty or cannot be read is none.
std::vector<Candidate> Candidates(const std::vector<Property>& properties, Values& values,
                                  bool phone) {
    std::vector<Candidate> candidates;
    for (const Property& property : properties) {
        std::optional<QString> value = values.Contact(property, phone);
        if (!value) {
            continue;
        }
        candidates.push_back({std::move(*value), property.line, property.PreferenceRank(),
                              property.HasAnyType("cell", "mobile")});
    }
    return candidates;
}

// The phone or mail the card gives, as Choose picks it among the candidates; a card with only
// one has nothing to choose from, so that one's preference and type are never read.
std::optional<Candidate> Chosen(const std::vector<Property>& properties, Values& values, bool phone,
                                int& leftOut) {
    if (properties.size() == 1) {
        std::optional<QString> value = values.Contact(properties.front(), phone);
        if (!value) {
            return std::nullopt;
        }
        return Candidate{std::move(*value), properties.front().line};
    }
    return Choose(Candidates(properties, values, phone), phone, leftOut);
}

// Sets the surname and given name from N; answers whether N named the person, as one that
// cannot be read does: that is the person's problem, not a missing N.
bool NameFromN(const Property& n, Values& values, ImportedPerson& person) {
    const std::optional<std::array<QString, 2>> names = values.Names(n);
    if (!names) {
        return true;
    }
    const auto& [family, given] = *names;
    if (family.isEmpty() && given.isEmpty()) {
        return false;
    }
    person.fields[kNume] = {family, n.line};
    person.fields[kPrenume] = {given, n.line};
    return true;
}

// Our own export writes the phone, else the mail, as the FN of a person without a name;
// reading it back as a surname would invent one.
void NameFromFn(const Property& fn, Values& values, const std::optional<Candidate>& phone,
                const std::optional<Candidate>& mail, ImportedPerson& person) {
    const std::optional<QString> formatted = values.Unescaped(fn);
    if (!formatted) {
        return;
    }
    const bool isContact =
        (phone && *formatted == phone->text) || (mail && *formatted == mail->text);
    if (!isContact) {
        person.fields[kNume] = {*formatted, fn.line};
    }
}

}  // namespace

ImportedPerson PersonOf(const Card& card) {
    ImportedPerson person;
    person.line = card.beginLine;
    Values values(person);

    const std::optional<Candidate> phone = Chosen(card.phones, values, true, person.leftOutPhones);
    const std::optional<Candidate> mail = Chosen(card.mails, values, false, person.leftOutMails);
    if (phone) {
        person.fields[kNumar] = {phone->text, phone->line};
    }
    if (mail) {
        person.fields[kMail] = {mail->text, mail->line};
    }
    const bool named = card.n && NameFromN(*card.n, values, person);
    if (!named && card.fn) {
        NameFromFn(*card.fn, values, phone, mail, person);
    }
    return person;
}

}  // namespace VCard
