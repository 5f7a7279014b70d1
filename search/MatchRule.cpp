/*
 * Turns a rule known only at run time into the MatchesBy instantiation for it; a value outside the
 * enumeration passes the switch and matches nothing.
 */
#include "search/MatchRule.h"

bool Matches(TMatchRule rule, std::string_view field, std::string_view input) {
    switch (rule) {
        case TMatchRule::Exact:
            return MatchesBy<TMatchRule::Exact>(field, input);
        case TMatchRule::FirstLetter:
            return MatchesBy<TMatchRule::FirstLetter>(field, input);
        case TMatchRule::Prefix:
            return MatchesBy<TMatchRule::Prefix>(field, input);
        case TMatchRule::All:
            return MatchesBy<TMatchRule::All>(field, input);
    }
    return false;
}
