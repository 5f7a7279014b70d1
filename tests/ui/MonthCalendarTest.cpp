// Tests of the month calendar: the selected day that clicks and keys leave alone, the day names
// of each locale, where the days of a month fall, the cells and the colours they are painted in.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ui/ControlsTesting.h"
#include "ui/controls/MonthCalendar.h"

namespace {

using ::PrintTo;

// The fixture creates no calendar itself, so each test builds one with the date it needs. Tests
// that send input or grab pixels call Show first; the others ask a calendar that was never shown,
// so its dates, headings and cell rectangles must be right without a visible window.
class MonthCalendarTest : public testing::Test {
  protected:
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The size leaves
    // 181 by 221 pixels inside the two-pixel edge.
    void Show(TMonthCalendar& calendar) {
        calendar.resize(185, 225);
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    }
};

TEST_F(MonthCalendarTest, ClicksAndKeysLeaveTodaySelected) {
    const QDate today(2024, 2, 29);
    TMonthCalendar calendar(today);
    Show(calendar);

    // The heading row and the empty cells are clicked too, since none of them may move the
    // selection.
    for (int row = 0; row < TMonthCalendar::Rows; ++row) {
        for (int column = 0; column < TMonthCalendar::Columns; ++column) {
            QTest::mouseClick(&calendar, Qt::LeftButton, {},
                              calendar.CellRect(row, column).center());
            QTest::mouseDClick(&calendar, Qt::LeftButton, {},
                               calendar.CellRect(row, column).center());
        }
    }
    // Checked before the keys are sent: keyClick names its target widget, so the loop below would
    // not reveal clicks that failed to give the calendar the focus.
    EXPECT_TRUE(calendar.hasFocus());
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                        Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Space}) {
        QTest::keyClick(&calendar, key);
        QTest::keyClick(&calendar, key, Qt::ControlModifier);
    }

    EXPECT_EQ(calendar.SelectedDate(), today);
    // The 1st stands in row 1, column 4, so the 29th is 4 + 28 = 32 cells after the start of row
    // 1: four full weeks down and column 4, hence row 5.
    EXPECT_EQ(calendar.DateAt(5, 4), today);  // February 2024 begins on a Thursday.
}

TEST_F(MonthCalendarTest, WithoutADateItShowsTheCurrentDay) {
    // The date is read on both sides of the construction, so that midnight passing in between does
    // not fail the test.
    const QDate before = QDate::currentDate();
    TMonthCalendar calendar;
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(calendar.SelectedDate() == before || calendar.SelectedDate() == after)
        << calendar.SelectedDate().toString(Qt::ISODate).toStdString();
}

// The short day names from Sunday to Saturday, the way Qt's locale data writes them.
struct HeadingCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    QLocale::Language language;
    // Indexed by column without a bounds check, so a case needs one entry for each column.
    std::vector<const char*> headings;
};

// WithParamInterface adds only the parameter; the base fixture already derives from testing::Test,
// which TestWithParam would bring in a second time.
class MonthCalendarHeadingTest : public MonthCalendarTest,
                                 public testing::WithParamInterface<HeadingCase> {};

TEST_P(MonthCalendarHeadingTest, FirstColumnIsSundayInTheLocalesShortNames) {
    TMonthCalendar calendar(QDate(2024, 2, 29));
    // The locale is set after construction, so the headings must follow the widget's present
    // locale and not one noted when it was built.
    calendar.setLocale(QLocale(GetParam().language));
    for (int column = 0; column < TMonthCalendar::Columns; ++column) {
        EXPECT_EQ(calendar.HeadingText(column), QString::fromUtf8(GetParam().headings[column]))
            << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MonthCalendarHeadingTest,
    testing::Values(
        HeadingCase{"c", QLocale::C, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        HeadingCase{"german", QLocale::German, {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."}},
        HeadingCase{"romanian",
                    QLocale::Romanian,
                    {"dum.", "lun.", "mar.", "mie.", "joi", "vin.", "sâm."}}),
    [](const testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

TEST_F(MonthCalendarTest, WithoutALocaleOfItsOwnItUsesTheSystemOne) {
    TMonthCalendar calendar(QDate(2024, 2, 29));
    // Qt numbers the days from Monday as 1 to Sunday as 7, so day 7 belongs to column 0.
    EXPECT_EQ(calendar.HeadingText(0), QLocale::system().dayName(7, QLocale::ShortFormat));
}

// Where the days of a month fall: the first in the first week row under its own day name, each
// day once, each under its own day name, and every other cell empty.
struct MonthCase {
    const char* name;
    QDate day;
    int firstColumn;
    // Row of the month's last day, with the heading row counted as 0.
    int lastRow;
};

class MonthCalendarMonthTest : public MonthCalendarTest,
                               public testing::WithParamInterface<MonthCase> {};

TEST_P(MonthCalendarMonthTest, DaysFallUnderTheirOwnNames) {
    const MonthCase& month = GetParam();
    TMonthCalendar calendar(month.day);
    QSet<int> seen;
    QDate last;
    for (int row = 1; row < TMonthCalendar::Rows; ++row) {
        for (int column = 0; column < TMonthCalendar::Columns; ++column) {
            const QDate date = calendar.DateAt(row, column);
            if (!date.isValid()) {
                continue;
            }
            // The remainder turns Qt's Sunday, 7, into column 0 and leaves Monday to Saturday as 1
            // to 6.
            EXPECT_EQ(date.dayOfWeek() % 7, column) << date.toString().toStdString();
            EXPECT_EQ(date.month(), month.day.month());
            EXPECT_FALSE(seen.contains(date.day()));
            // Cells are visited in reading order, so each date must be the day after the one found
            // before it; the first has no predecessor.
            EXPECT_TRUE(!last.isValid() || last.addDays(1) == date);
            seen.insert(date.day());
            last = date;
        }
    }
    // With one month, no repeats and no gaps checked above, the right count means that the whole
    // month is there.
    EXPECT_EQ(seen.size(), month.day.daysInMonth());
    EXPECT_EQ(calendar.DateAt(1, month.firstColumn).day(), 1);
    EXPECT_EQ(calendar.DateAt(month.lastRow, last.dayOfWeek() % 7), last);
    EXPECT_FALSE(calendar.DateAt(0, 0).isValid());
}

// The cases cover the extremes of the grid. February 2015 fills rows 1 to 4 exactly with its 28
// days; March 2025 begins in column 6, so its 31st is 6 + 30 = 36 cells on, in row 6, column 1.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthCalendarMonthTest,
    testing::Values(MonthCase{"begins_on_sunday", QDate(2024, 9, 18), 0, 5},
                    MonthCase{"february_in_four_rows", QDate(2015, 2, 1), 0, 4},
                    MonthCase{"begins_on_saturday_needs_six_rows", QDate(2025, 3, 31), 6, 6},
                    MonthCase{"leap_february", QDate(2024, 2, 29), 4, 5}),
    [](const testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.name); });

TEST_F(MonthCalendarTest, CellsFillTheControlInsideItsEdge) {
    // The first two sizes leave a remainder when the inside is divided by 7 (181 is 25 * 7 + 6),
    // the last divides evenly into cells of 30 by 20.
    for (const QSize size : {QSize(185, 225), QSize(100, 71), QSize(7 * 30 + 4, 7 * 20 + 4)}) {
        TMonthCalendar calendar(QDate(2024, 2, 29));
        calendar.resize(size);
        for (int row = 0; row < TMonthCalendar::Rows; ++row) {
            for (int column = 0; column < TMonthCalendar::Columns; ++column) {
                const QRect cell = calendar.CellRect(row, column);
                // In the last column and row these ask for a cell one past the grid; the
                // conditions below keep those results out of the comparisons.
                const QRect right = calendar.CellRect(row, column + 1);
                const QRect below = calendar.CellRect(row + 1, column);
                if (column + 1 < TMonthCalendar::Columns) {
                    // QRect::right() is the last pixel inside the rectangle, so the + 1 demands
                    // neither a gap nor an overlap.
                    EXPECT_EQ(right.left(), cell.right() + 1);
                }
                if (row + 1 < TMonthCalendar::Rows) {
                    EXPECT_EQ(below.top(), cell.bottom() + 1);
                }
                // The leftover pixels must be spread over the cells: for a width of 185 the
                // quotient is 25, and no cell may differ from it by more than one.
                EXPECT_LE(std::abs(cell.width() - (size.width() - 4) / 7), 1);
                EXPECT_LE(std::abs(cell.height() - (size.height() - 4) / 7), 1);
            }
        }
        EXPECT_EQ(calendar.CellRect(0, 0).topLeft(), QPoint(2, 2));
        // The last pixel column is width - 1, and two pixels of edge lie outside the cell, hence
        // width - 3: 182 for a width of 185.
        EXPECT_EQ(calendar.CellRect(6, 6).bottomRight(),
                  QPoint(size.width() - 3, size.height() - 3));
    }
}

TEST_F(MonthCalendarTest, PaintsDayNamesDaysAndTheSelectedDayInTheirColours) {
    TMonthCalendar calendar(QDate(2024, 2, 29));
    calendar.SetColor(QColor(0x80, 0, 0));
    Show(calendar);
    const QImage image = calendar.grab().toImage();
    // Samples near the cell's corner, because the expected colours are those of the fill and a
    // glyph must not lie under the point.
    const auto fillOf = [&](int row, int column) {
        const QRect cell = calendar.CellRect(row, column);
        return PixelAt(image, cell.left() + 2, cell.top() + 2);
    };

    // The heading row keeps the palette's button colour, whatever SetColor was given.
    EXPECT_EQ(fillOf(0, 0), calendar.palette().color(QPalette::Button));
    EXPECT_EQ(fillOf(1, 4), QColor(0x80, 0, 0));  // February 1st.
    EXPECT_EQ(fillOf(1, 0), QColor(0x80, 0, 0));  // Empty, before the month.
    // The 29th is the selected day, whose highlight replaces the colour set above.
    EXPECT_EQ(fillOf(5, 4), calendar.palette().color(QPalette::Highlight));
    EXPECT_EQ(fillOf(5, 5), QColor(0x80, 0, 0));  // Empty, after the month.
}

}  // namespace
