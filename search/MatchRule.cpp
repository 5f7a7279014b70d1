#include "search/MatchRule.h"

bool Matches(TMatchRule rule, std::string_view field, std::string_view input) {
    switch (rule) {
        case TMatchRule::Exact:
            return field == input;
        case TMatchRule::FirstLetter:
            // An empty surname has no first letter, so it matches no input.
            return input.size() == 1 && !field.empty() && field.front() == input.front();
        case TMatchRule::Prefix:
            return !input.empty() && field.starts_with(input);
        case TMatchRule::All:
            return true;
    }
    return false;
}
