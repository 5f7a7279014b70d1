#include "clock/LongTimeFormat.h"

#include <langinfo.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// One piece of a strftime pattern: a run of literal text, or a conversion such as "%-I".
struct PatternPiece {
    bool IsConversion = false;
    char Conversion = 0;  // the letter, for a conversion
    char Flag = 0;        // '-', '_', '0' or 0, for a conversion
    std::string Text;     // the literal text
};

bool IsHour(const PatternPiece& piece) {
    if (!piece.IsConversion) {
        return false;
    }
    const char c = piece.Conversion;
    return c == 'H' || c == 'k' || c == 'I' || c == 'l';
}

bool IsMarker(const PatternPiece& piece) {
    return piece.IsConversion && (piece.Conversion == 'p' || piece.Conversion == 'P');
}

bool IsConversion(const PatternPiece& piece, char conversion) {
    return piece.IsConversion && piece.Conversion == conversion;
}

// Replaces the conversions that stand for whole time patterns by what they stand for, so that
// the hour, the minutes and the marker can be seen. "%r" is the locale's 12-hour pattern;
// "%X" would be the pattern itself and is dropped.
std::string ExpandComposites(std::string_view pattern, std::string_view amPmFormat, int depth) {
    std::string expanded;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            expanded += pattern[i];
            continue;
        }
        const char next = pattern[i + 1];
        if (next == 'T') {
            expanded += "%H:%M:%S";
        } else if (next == 'R') {
            expanded += "%H:%M";
        } else if (next == 'r') {
            const std::string_view twelveHour =
                amPmFormat.empty() ? std::string_view("%I:%M:%S %p") : amPmFormat;
            if (depth < 2) {
                expanded += ExpandComposites(twelveHour, amPmFormat, depth + 1);
            }
        } else if (next == 'X') {
            // Nothing: it would only repeat the pattern being read.
        } else {
            expanded += pattern.substr(i, 2);
        }
        ++i;
    }
    return expanded;
}

std::vector<PatternPiece> SplitPattern(std::string_view pattern) {
    std::vector<PatternPiece> pieces;
    auto addText = [&pieces](char c) {
        if (pieces.empty() || pieces.back().IsConversion) {
            pieces.push_back({});
        }
        pieces.back().Text += c;
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            addText(pattern[i]);
            continue;
        }
        // A conversion: "%", flags, a field width, an E or O modifier, then its letter.
        std::size_t j = i + 1;
        char flag = 0;
        while (j < pattern.size() &&
               std::string_view("-_0^#").find(pattern[j]) != std::string_view::npos) {
            if (pattern[j] == '-' || pattern[j] == '_' || pattern[j] == '0') {
                flag = pattern[j];
            }
            ++j;
        }
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            ++j;
        }
        if (j < pattern.size() && (pattern[j] == 'E' || pattern[j] == 'O')) {
            ++j;
        }
        if (j >= pattern.size()) {
            break;
        }
        if (pattern[j] == '%') {
            addText('%');
        } else {
            PatternPiece piece;
            piece.IsConversion = true;
            piece.Conversion = pattern[j];
            piece.Flag = flag;
            pieces.push_back(piece);
        }
        i = j;
    }
    return pieces;
}

std::optional<std::size_t> FindFirst(const std::vector<PatternPiece>& pieces,
                                     bool (*matches)(const PatternPiece&)) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (matches(pieces[i])) {
            return i;
        }
    }
    return std::nullopt;
}

// The text between the hour and the minutes, if the same text also stands between the minutes
// and the seconds (or there are no seconds): one separator for both places, as the clock uses.
std::optional<std::string> SeparatorAfter(const std::vector<PatternPiece>& pieces,
                                          std::size_t hour) {
    if (hour + 2 >= pieces.size() || pieces[hour + 1].IsConversion ||
        !IsConversion(pieces[hour + 2], 'M')) {
        return std::nullopt;
    }
    const std::string& separator = pieces[hour + 1].Text;
    const std::size_t minute = hour + 2;
    if (minute + 2 < pieces.size() && IsConversion(pieces[minute + 2], 'S') &&
        pieces[minute + 1].Text != separator) {
        return std::nullopt;
    }
    return separator;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Where a pattern puts the marker, if it has both a marker and an hour.
std::optional<bool> MarkerFirstIn(const std::vector<PatternPiece>& pieces) {
    const auto marker = FindFirst(pieces, IsMarker);
    const auto hour = FindFirst(pieces, IsHour);
    if (!marker || !hour) {
        return std::nullopt;
    }
    return *marker < *hour;
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string TLongTimeFormat::Format(int hour, int minute, int second) const {
    hour = ((hour % 24) + 24) % 24;
    int shownHour = hour;
    if (TwelveHour) {
        shownHour = hour % 12 == 0 ? 12 : hour % 12;
    }
    std::string time = LeadingZero ? TwoDigits(shownHour) : std::to_string(shownHour);
    time += Separator;
    time += TwoDigits(minute);
    time += Separator;
    time += TwoDigits(second);
    if (!TwelveHour) {
        return time;
    }
    const std::string& marker = hour < 12 ? Am : Pm;
    return MarkerFirst ? marker + " " + time : time + " " + marker;
}

TLongTimeFormat TLongTimeFormat::FromPatterns(std::string_view timeFormat,
                                              std::string_view amPmFormat, std::string_view am,
                                              std::string_view pm) {
    TLongTimeFormat format;
    const auto pieces = SplitPattern(ExpandComposites(timeFormat, amPmFormat, 0));
    const auto twelveHourPieces = SplitPattern(ExpandComposites(amPmFormat, amPmFormat, 0));

    if (const auto hour = FindFirst(pieces, IsHour)) {
        const PatternPiece& piece = pieces[*hour];
        format.TwelveHour = piece.Conversion == 'I' || piece.Conversion == 'l';
        const bool padsWithZero = piece.Conversion == 'H' || piece.Conversion == 'I';
        format.LeadingZero = piece.Flag == '0' || (padsWithZero && piece.Flag == 0);
        if (const auto separator = SeparatorAfter(pieces, *hour);
            separator && !separator->empty()) {
            format.Separator = *separator;
        }
    }

    // The marker's place: from the time format when it shows one, else from the 12-hour format,
    // which a 24-hour locale may still have.
    const auto* markerPieces = &pieces;
    auto markerFirst = MarkerFirstIn(pieces);
    if (!markerFirst) {
        markerPieces = &twelveHourPieces;
        markerFirst = MarkerFirstIn(twelveHourPieces);
    }
    if (markerFirst) {
        format.MarkerFirst = *markerFirst;
    }
    // "%P" writes the markers in lower case.
    const auto marker = FindFirst(*markerPieces, IsMarker);
    const bool lowerCase = marker && (*markerPieces)[*marker].Conversion == 'P';
    if (!am.empty()) {
        format.Am = lowerCase ? AsciiLower(am) : std::string(am);
    }
    if (!pm.empty()) {
        format.Pm = lowerCase ? AsciiLower(pm) : std::string(pm);
    }
    return format;
}

TLongTimeFormat TLongTimeFormat::FromLocale() {
    // nl_langinfo's answers may be overwritten by the next call, so each is copied at once.
    const std::string timeFormat = nl_langinfo(T_FMT);
    const std::string amPmFormat = nl_langinfo(T_FMT_AMPM);
    const std::string am = nl_langinfo(AM_STR);
    const std::string pm = nl_langinfo(PM_STR);
    return FromPatterns(timeFormat, amPmFormat, am, pm);
}
