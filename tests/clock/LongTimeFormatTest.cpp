// The status clock's text: the format's rules on their own, the settings read from strftime
// patterns such as the C library's locales hold, and a few installed locales end to end.
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "clock/LongTimeFormat.h"

// Checks the clock text in three stages, each feeding the next. Hand-built settings go through
// Format, strftime patterns go through FromPatterns and are compared as settings, and installed
// locales go through FromLocale and then Format. Two small builders make the settings for the
// first two stages, changing only what differs from a default-constructed TLongTimeFormat. The
// locale stage changes the process-wide LC_TIME, so a scoped guard holds it for one test. Both
// PrintTo overloads stand in the namespace of the type they print, where GoogleTest finds them by
// argument-dependent lookup and uses them for readable failure messages.
void PrintTo(const TLongTimeFormat& f, std::ostream* out) {
    *out << "{Separator \"" << f.Separator << "\", LeadingZero " << f.LeadingZero << ", TwelveHour "
         << f.TwelveHour << ", MarkerFirst " << f.MarkerFirst << ", Am \"" << f.Am << "\", Pm \""
         << f.Pm << "\"}";
}

namespace {

// MarkerFirst, Am and Pm keep their defaults, so a pattern case that expects other markers must
// set them on the result.
TLongTimeFormat TwentyFourHour(std::string separator, bool leadingZero) {
    TLongTimeFormat f;
    f.Separator = std::move(separator);
    f.LeadingZero = leadingZero;
    // Needed because a default-constructed format is a 12-hour one, as the fallback cases below
    // show.
    f.TwelveHour = false;
    return f;
}

// Separator and TwelveHour are left at their defaults, so callers rely on these being a colon and
// a 12-hour clock.
TLongTimeFormat TwelveHour(bool leadingZero, bool markerFirst, std::string am, std::string pm) {
    TLongTimeFormat f;
    f.LeadingZero = leadingZero;
    f.MarkerFirst = markerFirst;
    f.Am = std::move(am);
    f.Pm = std::move(pm);
    return f;
}

TEST(LongTimeFormatTest, FormatBuildsTheClockText) {
    struct Case {
        const char* Name;
        TLongTimeFormat Format;
        int Hour, Minute, Second;
        std::string Expected;
    };
    // Default settings stand for the fallback: 21, 5, 7 gives "9:05:07 pm".
    const TLongTimeFormat fallback;
    const auto leading24 = TwentyFourHour(":", true);
    const auto plain24 = TwentyFourHour(":", false);
    const auto markerFirst = TwelveHour(false, true, "AM", "PM");
    // The hour edges matter most here: on a 12-hour clock 0 and 12 both show as 12 and 13 shows as
    // 1, while a 24-hour clock shows 0 as it is. LeadingZero affects the hour alone, since minutes
    // and seconds keep two digits either way. Second 60 is printed, not wrapped.
    const Case cases[] = {
        {"evening_24_hour_leading_zero", leading24, 21, 5, 7, "21:05:07"},
        {"morning_24_hour_leading_zero", leading24, 9, 5, 7, "09:05:07"},
        {"evening_fallback", fallback, 21, 5, 7, "9:05:07 pm"},
        {"morning_fallback", fallback, 9, 5, 7, "9:05:07 am"},
        {"midnight_is_12_am", fallback, 0, 0, 0, "12:00:00 am"},
        {"noon_is_12_pm", fallback, 12, 0, 0, "12:00:00 pm"},
        {"last_second_of_the_morning", fallback, 11, 59, 59, "11:59:59 am"},
        {"first_hour_of_the_afternoon", fallback, 13, 0, 1, "1:00:01 pm"},
        {"midnight_24_hour_no_leading_zero", plain24, 0, 0, 0, "0:00:00"},
        {"morning_24_hour_no_leading_zero", plain24, 9, 5, 7, "9:05:07"},
        {"12_hour_leading_zero", TwelveHour(true, false, "AM", "PM"), 21, 5, 7, "09:05:07 PM"},
        {"marker_first", markerFirst, 21, 5, 7, "PM 9:05:07"},
        {"marker_first_at_midnight", markerFirst, 0, 30, 0, "AM 12:30:00"},
        {"other_separator", TwentyFourHour(".", true), 7, 8, 9, "07.08.09"},
        {"long_separator_and_markers", TwelveHour(false, true, "\xEC\x98\xA4\xEC\xA0\x84", "x"), 3,
         4, 5, "\xEC\x98\xA4\xEC\xA0\x84 3:04:05"},
        {"leap_second", leading24, 23, 59, 60, "23:59:60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Format.Format(c.Hour, c.Minute, c.Second), c.Expected) << c.Name;
    }
}

TEST(LongTimeFormatTest, SettingsComeFromTheLocalesTimePatterns) {
    struct Case {
        const char* Name;
        // The main pattern decides between 12 and 24 hours, the leading zero and the separator.
        const char* TimeFormat;
        // Used when the main pattern is %r, and to place the marker when the main pattern has
        // none.
        const char* AmPmFormat;
        // An empty Am or Pm leaves the default "am" or "pm" in the expected settings.
        const char* Am;
        const char* Pm;
        TLongTimeFormat Expected;
    };
    // A 24-hour clock can still carry MarkerFirst, because the marker's place is read from the
    // 12-hour pattern.
    TLongTimeFormat markerFirst24 = TwentyFourHour(":", true);
    markerFirst24.MarkerFirst = true;
    const Case cases[] = {
        // The C locale: a 24-hour clock with leading zeros; the 12-hour pattern places the marker.
        {"c_locale", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM",
         [] {
             // The markers are expected even though %H:%M:%S shows none.
             auto f = TwentyFourHour(":", true);
             f.Am = "AM";
             f.Pm = "PM";
             return f;
         }()},
        {"us_english_via_r", "%r", "%I:%M:%S %p", "AM", "PM", TwelveHour(true, false, "AM", "PM")},
        {"r_without_a_12_hour_pattern", "%r", "", "", "", TwelveHour(true, false, "am", "pm")},
        {"german_via_T_without_markers", "%T", "", "", "", TwentyFourHour(":", true)},
        {"finnish_full_stops", "%H.%M.%S", "", "", "", TwentyFourHour(".", true)},
        {"bulgarian_hour_without_zero", "%k:%M:%S", "", "", "", TwentyFourHour(":", false)},
        {"british_lower_case_marker", "%T", "%l:%M:%S %P %Z", "AM", "PM",
         [] {
             // %P asks for lower case, so "AM" becomes "am". The %l beside it does not clear
             // LeadingZero, since %T, the main pattern, sets that.
             auto f = TwentyFourHour(":", true);
             f.Am = "am";
             f.Pm = "pm";
             return f;
         }()},
        {"12_hour_without_zero", "%l:%M:%S %p", "", "AM", "PM",
         TwelveHour(false, false, "AM", "PM")},
        {"time_zone_before_the_time", "%Z %I:%M:%S %p", "%Z %I:%M:%S %p", "s", "m",
         TwelveHour(true, false, "s", "m")},
        {"marker_after_a_full_stop", "%I:%M:%S.%p %Z", "%I:%M:%S.%p %Z", "PD", "MD",
         TwelveHour(true, false, "PD", "MD")},
        // Korean: words after each number, so no one separator; the marker comes first.
        {"words_between_the_numbers", "%H\xEC\x8B\x9C %M\xEB\xB6\x84 %S\xEC\xB4\x88",
         "%p %I\xEC\x8B\x9C %M\xEB\xB6\x84 %S\xEC\xB4\x88", "AM", "PM",
         [&] {
             // Copies the shared settings, so the change of markers stays within this case.
             auto f = markerFirst24;
             f.Am = "AM";
             f.Pm = "PM";
             return f;
         }()},
        {"marker_first_in_a_12_hour_time", "%p %I:%M:%S", "", "", "",
         TwelveHour(true, true, "am", "pm")},
        {"glibc_flags", "%-I:%M:%S %p", "", "", "", TwelveHour(false, false, "am", "pm")},
        {"zero_flag_on_k", "%0k:%M:%S", "", "", "", TwentyFourHour(":", true)},
        {"alternative_digits", "%OH:%OM:%OS", "", "", "", TwentyFourHour(":", true)},
        {"no_seconds", "%H-%M", "", "", "", TwentyFourHour("-", true)},
        {"escaped_percent_is_text", "%H%%%M%%%S", "", "", "", TwentyFourHour("%", true)},
        {"no_hour_keeps_the_fallback", "%M:%S", "", "", "", TLongTimeFormat{}},
        {"empty_patterns_keep_the_fallback", "", "", "", "", TLongTimeFormat{}},
        {"pattern_cut_after_percent", "%H:%M:%", "", "", "", TwentyFourHour(":", true)},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, and the name tells which case failed.
        EXPECT_EQ(TLongTimeFormat::FromPatterns(c.TimeFormat, c.AmPmFormat, c.Am, c.Pm), c.Expected)
            << c.Name;
    }
}

// Switches the C library's LC_TIME for one test, back to "C" afterwards; false if the locale is
// not installed.
class TimeLocale {
  public:
    // setlocale returns null for a locale it cannot set and then leaves LC_TIME unchanged.
    explicit TimeLocale(const char* name) : m_set(std::setlocale(LC_TIME, name) != nullptr) {}
    // Runs on a skipped test too, so a later test does not inherit this locale.
    ~TimeLocale() { std::setlocale(LC_TIME, "C"); }
    bool IsSet() const { return m_set; }

  private:
    bool m_set;
};

struct LocaleCase {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores; that is why it is kept apart from Locale, which has dots and hyphens.
    const char* Name;
    const char* Locale;
    std::string Evening;  // 21:05:07
    std::string Morning;  // 09:05:07
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.Locale;
}

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class LongTimeFormatLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LongTimeFormatLocaleTest, TheClockFollowsTheTimeLocale) {
    const LocaleCase& c = GetParam();
    // Must be a named object that outlives the FromLocale call: a temporary would put "C" back at
    // the end of this statement.
    const TimeLocale locale(c.Locale);
    if (!locale.IsSet()) {
        // GTEST_SKIP returns from the test body, so a missing locale is not compared with the
        // expected texts.
        GTEST_SKIP() << "locale " << c.Locale << " is not installed";
    }
    const TLongTimeFormat format = TLongTimeFormat::FromLocale();
    // Hour 21 tells a 24-hour clock from a 12-hour one; hour 9 below shows whether a leading zero
    // is written.
    EXPECT_EQ(format.Format(21, 5, 7), c.Evening);
    EXPECT_EQ(format.Format(9, 5, 7), c.Morning);
}

// The expected texts depend on the installed locale data. The last lambda names each test after
// its Name field instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Locales, LongTimeFormatLocaleTest,
    testing::Values(LocaleCase{"c", "C", "21:05:07", "09:05:07"},
                    LocaleCase{"posix", "POSIX", "21:05:07", "09:05:07"},
                    LocaleCase{"c_utf8", "C.UTF-8", "21:05:07", "09:05:07"},
                    LocaleCase{"en_us", "en_US.UTF-8", "09:05:07 PM", "09:05:07 AM"},
                    LocaleCase{"de_de", "de_DE.UTF-8", "21:05:07", "09:05:07"},
                    LocaleCase{"fi_fi", "fi_FI.UTF-8", "21.05.07", "09.05.07"},
                    LocaleCase{"bg_bg", "bg_BG.UTF-8", "21:05:07", "9:05:07"},
                    LocaleCase{"sq_al", "sq_AL.UTF-8", "09:05:07 MD", "09:05:07 PD"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.Name); });

}  // namespace
