#pragma once
// The long time format of the status clock: the five settings that decide how a time of day is
// written (separator, leading zero on hours, 12- or 24-hour clock, where the morning and
// afternoon marker stands, and the two markers) and the text built from them. It reads neither
// the clock nor the window: the caller passes the time and shows the text.
//
// The settings come from the C library's time locale (LC_TIME), whose time formats are strftime
// patterns; whatever a pattern does not tell keeps the value given below. The texts are in the
// locale's own character set.

#include <string>
#include <string_view>

struct TLongTimeFormat {
    std::string Separator = ":";
    bool LeadingZero = false;
    bool TwelveHour = true;
    bool MarkerFirst = false;
    std::string Am = "am";
    std::string Pm = "pm";

    // The time of day as text, hour 0 to 23: "21:05:07", "9:05:07 pm", "pm 9:05:07".
    std::string Format(int hour, int minute, int second) const;

    // The settings of the C library's current LC_TIME locale.
    static TLongTimeFormat FromLocale();
    // The settings a locale's time patterns give: its time format (nl_langinfo T_FMT), its
    // 12-hour time format (T_FMT_AMPM), and its two markers (AM_STR, PM_STR).
    static TLongTimeFormat FromPatterns(std::string_view timeFormat, std::string_view amPmFormat,
                                        std::string_view am, std::string_view pm);

    bool operator==(const TLongTimeFormat&) const = default;
};
