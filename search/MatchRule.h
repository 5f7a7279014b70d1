#pragma once
// How a search compares one field of a person with the typed text: byte for byte, upper and
// lower case different, nothing trimmed. It knows nothing of persons or files.

#include <string_view>

enum class TMatchRule {
    Exact,        // the field equals the input
    FirstLetter,  // the input is one character, the field's first
    Prefix,       // the input is not empty and begins the field
    All,          // everybody
};

// One rule, chosen when the program is built, so that a scan of many fields decides the rule
// once and not for every field.
template <TMatchRule Rule>
inline bool MatchesBy(std::string_view field, std::string_view input) {
    if constexpr (Rule == TMatchRule::Exact) {
        return field == input;
    } else if constexpr (Rule == TMatchRule::FirstLetter) {
        // An empty surname has no first letter, so it matches no input.
        return input.size() == 1 && !field.empty() && field.front() == input.front();
    } else if constexpr (Rule == TMatchRule::Prefix) {
        return !input.empty() && field.starts_with(input);
    } else {
        return true;
    }
}

bool Matches(TMatchRule rule, std::string_view field, std::string_view input);
