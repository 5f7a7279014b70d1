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

bool Matches(TMatchRule rule, std::string_view field, std::string_view input);
