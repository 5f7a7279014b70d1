// Tests of the controls Qt lacks. The controls are driven as a user would drive them (mouse
// clicks and keys through QTest) and checked by what they report and what they paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/Bevel.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"

namespace {

QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Test cases print as their names.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
// GoogleTest finds this by argument-dependent lookup, since the case types are in the same
// namespace. The constraint keeps it to types with a name member; Notice has none and gets its own
// PrintTo below.
void PrintTo(const Case& testCase, std::ostream* out) {
    *out << testCase.name;
}

// ---------------------------------------------------------------------------------------------
// The simple combo box.

// What the combo box showed at the moment it raised Change().
struct Notice {
    QString text;
    int itemIndex;
    // Comparing both fields lets a test check a whole vector of notices at once, including their
    // number and order.
    bool operator==(const Notice&) const = default;
};

void PrintTo(const Notice& notice, std::ostream* out) {
    *out << "{\"" << notice.text.toStdString() << "\", " << notice.itemIndex << "}";
}

// Puts a combo box into a shown window and keeps a running list of its notices. Tests act on the
// control and then compare that list with the notices they expect, so a missing, extra or
// misplaced signal fails.
class SimpleComboBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        m_window.resize(300, 300);
        m_combo = new TSimpleComboBox(&m_window);
        m_combo->setGeometry(24, 24, 169, 209);
        // Connected before a test adds any entries, so a Change() raised by filling the list would
        // be recorded as well.
        RecordChanges();
        m_window.show();
        // Focus and visibility checks need a window that is really on screen. If it does not
        // appear in time, the fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Notes what the control shows each time it raises Change().
    void RecordChanges() {
        // The text and index are read while the signal is being raised, not afterwards. A control
        // that raised Change() first and updated its text field later would therefore leave the
        // old text in the notice.
        QObject::connect(m_combo, &TSimpleComboBox::Change, [this] {
            m_notices.push_back({m_combo->Text(), m_combo->ItemIndex()});
        });
    }

    // Fills the list the way the program does: every new entry on top.
    void InsertOnTop(std::initializer_list<const char*> labels) {
        // The labels end up in reverse: {"A", "B", "C"} gives C at 0, B at 1 and A at 2. The
        // indexes in the tests below count in that final order.
        for (const char* label : labels) {
            m_combo->InsertItem(0, label);
        }
    }

    void ClickEntry(int index) {
        QListWidget* list = m_combo->listWidget();
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the list itself. The entry has to be in the visible part of the list for its
        // centre to be hit.
        const QRect place = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    QWidget m_window;
    // Owned by m_window as its Qt parent, so it is not deleted here.
    TSimpleComboBox* m_combo = nullptr;
    std::vector<Notice> m_notices;
};

TEST_F(SimpleComboBoxTest, InsertingAtTheTopPutsTheNewestEntryFirst) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});
    // At this point the list reads Vasile, Popescu, Ionescu. Inserting at 1 leaves Vasile on top
    // and moves the other two down by one.
    m_combo->InsertItem(1, "Zamfir Dan");

    ASSERT_EQ(m_combo->Count(), 4);
    EXPECT_EQ(m_combo->Item(0), "Vasile Maria");
    EXPECT_EQ(m_combo->Item(1), "Zamfir Dan");
    EXPECT_EQ(m_combo->Item(2), "Popescu Ion");
    EXPECT_EQ(m_combo->Item(3), "Ionescu Ana");
    // One past the last entry reads as an empty text.
    EXPECT_EQ(m_combo->Item(4), "");
    EXPECT_EQ(m_combo->ItemIndex(), -1);
}

// Entries put in together stand in their order where they go, raise no Change(), and the list
// has its scroll bar at once, before anything is drawn.
TEST_F(SimpleComboBoxTest, EntriesInsertedTogetherKeepTheirOrderAndAreLaidOutAtOnce) {
    InsertOnTop({"Ionescu Ana", "Vasile Maria"});
    QStringList many;
    for (int i = 0; i < 40; ++i) {
        many << QString("Pop %1").arg(i);
    }
    m_combo->InsertItems(1, many);
    // The 40 new labels go in after the top entry, so "Pop i" stands at index i + 1: "Pop 39" is
    // at 40, and "Ionescu Ana" moves from 1 to 41.
    ASSERT_EQ(m_combo->Count(), 42);
    EXPECT_EQ(m_combo->Item(0), "Vasile Maria");
    EXPECT_EQ(m_combo->Item(1), "Pop 0");
    EXPECT_EQ(m_combo->Item(40), "Pop 39");
    EXPECT_EQ(m_combo->Item(41), "Ionescu Ana");
    // 42 entries of 20 pixels need 840 pixels, far more than the control's height of 209. No
    // events are processed between the insertion and this check, so a layout put off until later
    // would fail it.
    EXPECT_TRUE(m_combo->listWidget()->verticalScrollBar()->isVisible());
    // Positions outside the list are brought to its nearest end: -5 becomes the top and 1000 the
    // bottom. With these two the list has 44 entries, so the last index is 43.
    m_combo->InsertItems(-5, {"Top"});
    m_combo->InsertItems(1000, {"Bottom"});
    EXPECT_EQ(m_combo->Item(0), "Top");
    EXPECT_EQ(m_combo->Item(43), "Bottom");
    EXPECT_TRUE(m_notices.empty());
    EXPECT_EQ(m_combo->ItemIndex(), -1);
}

TEST_F(SimpleComboBoxTest, EveryEntryIsTwentyPixelsHigh) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion"});
    QListWidget* list = m_combo->listWidget();
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 20);
    // Comparing the tops as well as the height shows that there is no spacing between rows.
    EXPECT_EQ(list->visualItemRect(list->item(1)).top(),
              list->visualItemRect(list->item(0)).top() + 20);
}

TEST_F(SimpleComboBoxTest, ClickingAnEntryPutsItsLabelIntoTheTextFieldBeforeChange) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});

    ClickEntry(1);
    ClickEntry(2);

    // From the top the list reads Vasile, Popescu, Ionescu, so the clicks on 1 and 2 give these
    // labels. Each notice must already carry the new text, and there must be exactly one per
    // click.
    const std::vector<Notice> expected = {{"Popescu Ion", 1}, {"Ionescu Ana", 2}};
    EXPECT_EQ(m_notices, expected);
    EXPECT_EQ(m_combo->Text(), "Ionescu Ana");
}

TEST_F(SimpleComboBoxTest, ArrowKeysInTheListPickTheNextEntry) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});
    ClickEntry(0);

    QTest::keyClick(m_combo->listWidget(), Qt::Key_Down);
    QTest::keyClick(m_combo->listWidget(), Qt::Key_Down);
    QTest::keyClick(m_combo->listWidget(), Qt::Key_Up);

    // The first notice comes from the click on entry 0. The three keys then move to 1, 2 and back
    // to 1, each raising Change() once.
    const std::vector<Notice> expected = {
        {"Vasile Maria", 0}, {"Popescu Ion", 1}, {"Ionescu Ana", 2}, {"Popescu Ion", 1}};
    EXPECT_EQ(m_notices, expected);
}

TEST_F(SimpleComboBoxTest, ArrowKeysInTheTextFieldMoveThroughTheList) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});
    // Focus is given to the combo box as a whole and is expected to end up in its text field.
    m_combo->setFocus();

    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(m_combo->lineEdit(), key);
    }

    // Nothing is selected at the start, so the first Down picks entry 0 rather than entry 1. The
    // next Down goes to 1 and Up returns to 0.
    const std::vector<Notice> expected = {
        {"Vasile Maria", 0}, {"Popescu Ion", 1}, {"Vasile Maria", 0}};
    EXPECT_EQ(m_notices, expected);
    // Moving the selection must not take the focus away from the text field, or the user could not
    // go on typing.
    EXPECT_TRUE(m_combo->lineEdit()->hasFocus());
}

TEST_F(SimpleComboBoxTest, TabReachesOnlyTheTextField) {
    // Both fields are made after the combo box, so in creation order it would come before them.
    // The setTabOrder calls put it in between.
    auto* before = new QLineEdit(&m_window);
    auto* after = new QLineEdit(&m_window);
    QWidget::setTabOrder(before, m_combo);
    QWidget::setTabOrder(m_combo, after);
    // Children added to a window that is already shown start hidden, and a hidden widget takes
    // neither focus nor Tab.
    before->show();
    after->show();
    before->setFocus();

    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(m_combo->lineEdit()->hasFocus());
    // One more Tab must leave the combo box altogether. If the list were a stop of its own, the
    // focus would land there instead of in the next field.
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

// Typing raises Change() after every edit; the list then selects the top entry whose label is
// exactly the text, or nothing.
struct TypingCase {
    // The name labels the test, typed is entered key by key, and selected is the index expected
    // after the last key, with -1 for no match.
    const char* name;
    const char* typed;
    int selected;
};

// Joins the combo box fixture with a parameter, so each case gets a fresh window, list and set of
// notices.
class SimpleComboBoxTypingTest : public SimpleComboBoxTest,
                                 public testing::WithParamInterface<TypingCase> {};

TEST_P(SimpleComboBoxTypingTest, EachEditRaisesChangeAndSelectsAnExactMatch) {
    // From the top: "Popescu Ion", "Pop", "Ionescu Ana", "Popescu Ion".
    InsertOnTop({"Popescu Ion", "Ionescu Ana", "Pop", "Popescu Ion"});
    const QString typed = GetParam().typed;

    QTest::keyClicks(m_combo->lineEdit(), typed);

    // One notice per character is expected, so "Pop" gives 3. The assertion also guards back()
    // below, which must not be called on an empty vector.
    ASSERT_EQ(m_notices.size(), std::size_t(typed.size()));
    // Only the last notice is compared, because the selection may change on the way: typing
    // "Popescu Ion" passes through "Pop", which matches entry 1, and ends on entry 0.
    EXPECT_EQ(m_notices.back(), (Notice{typed, GetParam().selected}));
    // Text that matches no label is not added to the list.
    EXPECT_EQ(m_combo->Count(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, SimpleComboBoxTypingTest,
    testing::Values(TypingCase{"whole_label_selects_it", "Ionescu Ana", 2},
                    TypingCase{"duplicate_label_selects_the_top_one", "Popescu Ion", 0},
                    TypingCase{"label_that_is_a_prefix_of_another", "Pop", 1},
                    TypingCase{"prefix_alone_selects_nothing", "Iones", -1},
                    TypingCase{"other_case_selects_nothing", "ionescu ana", -1},
                    TypingCase{"longer_text_selects_nothing", "Ionescu Ana ", -1}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(SimpleComboBoxTest, DeletingAfterAPickRaisesChangeWithNothingSelected) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion"});
    ClickEntry(1);
    m_combo->lineEdit()->setFocus();
    // A pick leaves the cursor at position 0, where Backspace would have nothing to delete and
    // raise no Change(). Moving it to the end makes the key remove the final letter.
    m_combo->lineEdit()->end(false);

    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Backspace);

    // "Ionescu An" is no longer a whole label, so the entry picked before is dropped.
    const std::vector<Notice> expected = {{"Ionescu Ana", 1}, {"Ionescu An", -1}};
    EXPECT_EQ(m_notices, expected);
}

TEST_F(SimpleComboBoxTest, ProgrammaticChangesRaiseNothing) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion"});
    m_combo->SetItemIndex(1);
    EXPECT_EQ(m_combo->Text(), "Ionescu Ana");
    EXPECT_EQ(m_combo->ItemIndex(), 1);

    // Unlike typing, SetText does not look for a matching entry: "Popescu Ion" is entry 0, yet the
    // index stays at 1.
    m_combo->SetText("Popescu Ion");
    EXPECT_EQ(m_combo->ItemIndex(), 1);
    m_combo->InsertItem(0, "Vasile Maria");
    // Selecting -1 drops the selection and empties the text field too.
    m_combo->SetItemIndex(-1);
    EXPECT_EQ(m_combo->Text(), "");
    m_combo->SetItemIndex(0);
    m_combo->SetText("");
    m_combo->Clear();

    // One check at the end covers each call above: selecting, deselecting, setting text, inserting
    // and clearing.
    EXPECT_TRUE(m_notices.empty());
    EXPECT_EQ(m_combo->Count(), 0);
    EXPECT_EQ(m_combo->ItemIndex(), -1);
}

// A label wider than the text field shows its start whichever way it got there.
TEST_F(SimpleComboBoxTest, TextPutInByTheProgramOrAPickShowsItsStart) {
    const char* const longLabel = "Popescu-Ionescu-Vasilescu Constantin-Gheorghe-Mihai";
    InsertOnTop({longLabel, "Pop Ana"});
    // Each way is a name for the failure message and an action that brings the long label into the
    // text field.
    struct Way {
        const char* name;
        std::function<void()> fill;
    };
    const Way ways[] = {
        {"SetText", [&] { m_combo->SetText(longLabel); }},
        {"SetItemIndex", [&] { m_combo->SetItemIndex(1); }},
        {"click", [&] { ClickEntry(1); }},
    };
    for (const Way& way : ways) {
        // Going back to the short "Pop Ana" makes each way do the work itself. Otherwise the
        // second and third would start with the long label already in place and could pass without
        // doing anything.
        m_combo->SetItemIndex(0);
        way.fill();
        EXPECT_EQ(m_combo->Text(), longLabel) << way.name;
        // A line edit scrolls to keep its cursor in view, so a cursor at 0 means that the start of
        // the label is showing.
        EXPECT_EQ(m_combo->lineEdit()->cursorPosition(), 0) << way.name;
    }
}

TEST_F(SimpleComboBoxTest, ClearEmptiesTheEntriesAndKeepsTheText) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion"});
    ClickEntry(0);

    m_combo->Clear();

    // Clear() drops the entries and the selection but leaves the text field alone, whereas
    // SetItemIndex(-1) empties the field as well.
    EXPECT_EQ(m_combo->Count(), 0);
    EXPECT_EQ(m_combo->ItemIndex(), -1);
    EXPECT_EQ(m_combo->Text(), "Popescu Ion");
    // A list filled again after clearing starts with nothing selected, and a pick still works.
    InsertOnTop({"Vasile Maria"});
    EXPECT_EQ(m_combo->ItemIndex(), -1);
    ClickEntry(0);
    // The new entry is picked although the field still held the old text, and its notice comes
    // after the one from the first click.
    EXPECT_EQ(m_notices.back(), (Notice{"Vasile Maria", 0}));
}

TEST_F(SimpleComboBoxTest, ColourFillsTheTextFieldAndTheList) {
    m_combo->SetColor(QColor(Qt::cyan));
    const QImage image = m_combo->grab().toImage();
    // The point lies 60 pixels right of the middle, away from the left end where the cursor stands
    // in an empty field.
    const QPoint inField = m_combo->lineEdit()->geometry().center() + QPoint(60, 0);
    const QPoint inList = m_combo->listWidget()->geometry().center();
    EXPECT_EQ(PixelAt(image, inField.x(), inField.y()), QColor(Qt::cyan));
    EXPECT_EQ(PixelAt(image, inList.x(), inList.y()), QColor(Qt::cyan));
    // QRect::bottom() is the last row inside the rectangle, so the list reaches the control's
    // lowest pixel row with no strip left below it.
    EXPECT_EQ(m_combo->listWidget()->geometry().bottom(), m_combo->height() - 1);
}

// ---------------------------------------------------------------------------------------------
// The month calendar.

class MonthCalendarTest : public testing::Test {
  protected:
    // Gives the calendar a fixed size before showing it, so the cell rectangles the test clicks or
    // samples are the same on each run.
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

    // Row 0 holds the day names, so the clicks also land on headings and on cells without a day,
    // not just on dates.
    for (int row = 0; row < TMonthCalendar::Rows; ++row) {
        for (int column = 0; column < TMonthCalendar::Columns; ++column) {
            QTest::mouseClick(&calendar, Qt::LeftButton, {},
                              calendar.CellRect(row, column).center());
            QTest::mouseDClick(&calendar, Qt::LeftButton, {},
                               calendar.CellRect(row, column).center());
        }
    }
    // The clicks must have given the calendar the focus, so the keys that follow test a control
    // that is ready to receive them.
    EXPECT_TRUE(calendar.hasFocus());
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                        Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Space}) {
        QTest::keyClick(&calendar, key);
        QTest::keyClick(&calendar, key, Qt::ControlModifier);
    }

    EXPECT_EQ(calendar.SelectedDate(), today);
    // The 1st is in row 1, column 4. The 29th is 28 days later, which is four whole weeks, so it
    // stands in the same column in row 5.
    EXPECT_EQ(calendar.DateAt(5, 4), today);  // February 2024 begins on a Thursday.
}

TEST_F(MonthCalendarTest, WithoutADateItShowsTheCurrentDay) {
    // The date is read before and after the calendar is made, so the test still holds if midnight
    // passes in between.
    const QDate before = QDate::currentDate();
    TMonthCalendar calendar;
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(calendar.SelectedDate() == before || calendar.SelectedDate() == after)
        << calendar.SelectedDate().toString(Qt::ISODate).toStdString();
}

// The short day names from Sunday to Saturday, the way Qt's locale data writes them.
struct HeadingCase {
    const char* name;
    QLocale::Language language;
    std::vector<const char*> headings;
};

class MonthCalendarHeadingTest : public MonthCalendarTest,
                                 public testing::WithParamInterface<HeadingCase> {};

TEST_P(MonthCalendarHeadingTest, FirstColumnIsSundayInTheLocalesShortNames) {
    TMonthCalendar calendar(QDate(2024, 2, 29));
    // The locale is set after construction, so the headings have to follow a later change and
    // cannot be fixed when the calendar is made.
    calendar.setLocale(QLocale(GetParam().language));
    for (int column = 0; column < TMonthCalendar::Columns; ++column) {
        // The expected names are UTF-8 in this source, which matters for the Romanian "sâm.".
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
    // Qt numbers the days from Monday as 1 to Sunday as 7, so column 0 asks for day 7.
    EXPECT_EQ(calendar.HeadingText(0), QLocale::system().dayName(7, QLocale::ShortFormat));
}

// Where the days of a month fall: the first in the first week row under its own day name, each
// day once, each under its own day name, and every other cell empty.
struct MonthCase {
    // firstColumn is where the 1st falls, with Sunday as 0, and lastRow is the week row that holds
    // the month's last day, counted from 1 because row 0 has the day names.
    const char* name;
    QDate day;
    int firstColumn;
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
            // A cell outside the month answers with an invalid date; the count after the loops
            // makes sure that no real day was skipped this way.
            if (!date.isValid()) {
                continue;
            }
            // The remainder turns Qt's Sunday, 7, into column 0 and leaves Monday to Saturday as 1
            // to 6.
            EXPECT_EQ(date.dayOfWeek() % 7, column) << date.toString().toStdString();
            EXPECT_EQ(date.month(), month.day.month());
            EXPECT_FALSE(seen.contains(date.day()));
            // Cells are read row by row, so each date must be the day after the one before it; a
            // gap or a swap fails here.
            EXPECT_TRUE(!last.isValid() || last.addDays(1) == date);
            seen.insert(date.day());
            last = date;
        }
    }
    EXPECT_EQ(seen.size(), month.day.daysInMonth());
    EXPECT_EQ(calendar.DateAt(1, month.firstColumn).day(), 1);
    // For March 2025 the last day is a Monday, so the 31st is looked up in row 6, column 1.
    EXPECT_EQ(calendar.DateAt(month.lastRow, last.dayOfWeek() % 7), last);
    EXPECT_FALSE(calendar.DateAt(0, 0).isValid());
}

// The last row is 1 + (firstColumn + days - 1) / 7 in whole numbers. March 2025 gives 1 + 36 / 7 =
// 6, and February 2015 gives 1 + 27 / 7 = 4, so the shortest and the longest layouts are both
// covered.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthCalendarMonthTest,
    testing::Values(MonthCase{"begins_on_sunday", QDate(2024, 9, 18), 0, 5},
                    MonthCase{"february_in_four_rows", QDate(2015, 2, 1), 0, 4},
                    MonthCase{"begins_on_saturday_needs_six_rows", QDate(2025, 3, 31), 6, 6},
                    MonthCase{"leap_february", QDate(2024, 2, 29), 4, 5}),
    [](const testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.name); });

TEST_F(MonthCalendarTest, CellsFillTheControlInsideItsEdge) {
    // Less the edge of 4 pixels in all, the first two sizes do not divide by seven, while the
    // third gives cells of exactly 30 by 20.
    for (const QSize size : {QSize(185, 225), QSize(100, 71), QSize(7 * 30 + 4, 7 * 20 + 4)}) {
        TMonthCalendar calendar(QDate(2024, 2, 29));
        calendar.resize(size);
        for (int row = 0; row < TMonthCalendar::Rows; ++row) {
            for (int column = 0; column < TMonthCalendar::Columns; ++column) {
                const QRect cell = calendar.CellRect(row, column);
                // In the last column or row this asks for a cell beyond the grid; the conditions
                // below leave that answer unused.
                const QRect right = calendar.CellRect(row, column + 1);
                const QRect below = calendar.CellRect(row + 1, column);
                if (column + 1 < TMonthCalendar::Columns) {
                    // QRect::right() is the last column inside the cell, so neighbours that differ
                    // by one neither overlap nor leave a gap.
                    EXPECT_EQ(right.left(), cell.right() + 1);
                }
                if (row + 1 < TMonthCalendar::Rows) {
                    EXPECT_EQ(below.top(), cell.bottom() + 1);
                }
                // Leftover pixels have to be shared out among the cells. At a width of 185, 181 /
                // 7 is 25 with 6 left over, so a cell may be 24 to 26 pixels wide, but one cell
                // may not take all the rest.
                EXPECT_LE(std::abs(cell.width() - (size.width() - 4) / 7), 1);
                EXPECT_LE(std::abs(cell.height() - (size.height() - 4) / 7), 1);
            }
        }
        // Two pixels stay free on each side. At 185 by 225 the last cell ends at (182, 222),
        // leaving columns 183 and 184 and rows 223 and 224 to the edge.
        EXPECT_EQ(calendar.CellRect(0, 0).topLeft(), QPoint(2, 2));
        EXPECT_EQ(calendar.CellRect(6, 6).bottomRight(),
                  QPoint(size.width() - 3, size.height() - 3));
    }
}

TEST_F(MonthCalendarTest, PaintsDayNamesDaysAndTheSelectedDayInTheirColours) {
    TMonthCalendar calendar(QDate(2024, 2, 29));
    calendar.SetColor(QColor(0x80, 0, 0));
    Show(calendar);
    const QImage image = calendar.grab().toImage();
    // Samples a point two pixels in from the cell's top left corner, to read the fill and not the
    // text drawn in the cell.
    const auto fillOf = [&](int row, int column) {
        const QRect cell = calendar.CellRect(row, column);
        return PixelAt(image, cell.left() + 2, cell.top() + 2);
    };

    EXPECT_EQ(fillOf(0, 0), calendar.palette().color(QPalette::Button));
    EXPECT_EQ(fillOf(1, 4), QColor(0x80, 0, 0));  // February 1st.
    EXPECT_EQ(fillOf(1, 0), QColor(0x80, 0, 0));  // Empty, before the month.
    // The 29th, the selected day, stands in row 5, column 4; its neighbour to the right is already
    // past the month's end.
    EXPECT_EQ(fillOf(5, 4), calendar.palette().color(QPalette::Highlight));
    EXPECT_EQ(fillOf(5, 5), QColor(0x80, 0, 0));  // Empty, after the month.
}

// ---------------------------------------------------------------------------------------------
// The panel and the bevel.

// The colours a painted edge shows, as letters: W window colour of the panel, L light, M
// midlight, D dark, S shadow.
std::string EdgeLetters(const QImage& image, const QPalette& palette, QPoint from, QPoint step,
                        int count) {
    const std::vector<std::pair<QPalette::ColorRole, char>> letters = {{QPalette::Window, 'W'},
                                                                       {QPalette::Light, 'L'},
                                                                       {QPalette::Midlight, 'M'},
                                                                       {QPalette::Dark, 'D'},
                                                                       {QPalette::Shadow, 'S'}};
    std::string result;
    for (int i = 0; i < count; ++i) {
        const QColor colour = PixelAt(image, from.x() + i * step.x(), from.y() + i * step.y());
        // A colour that belongs to none of the roles stays '?', so it shows up in the failure
        // message at its exact place.
        char letter = '?';
        for (const auto& [role, name] : letters) {
            // The first matching role wins. Where a palette gives two roles the same colour, the
            // one earlier in the list is reported.
            if (palette.color(role).rgb() == colour.rgb()) {
                letter = name;
                break;
            }
        }
        result += letter;
    }
    return result;
}

// The settings of a panel and the letters its edges should then show, in the alphabet of
// EdgeLetters.
struct PanelCase {
    const char* name;
    TBevelCut outer;
    TBevelCut inner;
    int bevelWidth;
    int borderWidth;
    bool sunkenEdge;
    // From the left edge inwards and from the right edge inwards, along the middle row.
    const char* fromLeft;
    const char* fromRight;
};

class BevelPanelPaintTest : public testing::TestWithParam<PanelCase> {};

TEST_P(BevelPanelPaintTest, PaintsEdgeBevelsAndGapFromTheOutside) {
    const PanelCase& settings = GetParam();
    TBevelPanel panel;
    panel.resize(120, 80);
    panel.SetColor(QColor(Qt::yellow));
    // The panel is never shown; grab() renders it directly, so the setters only have to come
    // before it.
    panel.SetBevelOuter(settings.outer);
    panel.SetBevelInner(settings.inner);
    panel.SetBevelWidth(settings.bevelWidth);
    panel.SetBorderWidth(settings.borderWidth);
    panel.SetSunkenEdge(settings.sunkenEdge);

    const QImage image = panel.grab().toImage();
    const std::string fromLeft = settings.fromLeft;
    const std::string fromRight = settings.fromRight;
    // The length of the expected text decides how many pixels are read. Its closing W therefore
    // proves that the bevel stops where it should.
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {0, 40}, {1, 0}, int(fromLeft.size())), fromLeft);
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {119, 40}, {-1, 0}, int(fromRight.size())),
              fromRight);
    // The top edge follows the left one and the bottom edge the right one.
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {60, 0}, {0, 1}, int(fromLeft.size())), fromLeft);
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {60, 79}, {0, -1}, int(fromRight.size())),
              fromRight);
    // The middle lies well inside the widest edge tested, so it must keep the panel's own colour.
    EXPECT_EQ(PixelAt(image, 60, 40), QColor(Qt::yellow));
}

// The letters follow the widths from the outside in. For results_panel, the sunken edge gives DS,
// the raised outer bevel 5 L, the border 3 W, the lowered inner bevel 5 D, and then the panel's W:
// 16 pixels in all. From the right, light and dark change places.
INSTANTIATE_TEST_SUITE_P(
    Settings, BevelPanelPaintTest,
    testing::Values(
        PanelCase{"raised_one_pixel", TBevelCut::Raised, TBevelCut::None, 1, 0, false, "LW", "DW"},
        PanelCase{"lowered_one_pixel", TBevelCut::Lowered, TBevelCut::None, 1, 0, false, "DW",
                  "LW"},
        PanelCase{"no_bevel", TBevelCut::None, TBevelCut::None, 1, 0, false, "WW", "WW"},
        PanelCase{"add_panel", TBevelCut::Raised, TBevelCut::None, 5, 1, true, "DSLLLLLW",
                  "LMDDDDDW"},
        PanelCase{"results_panel", TBevelCut::Raised, TBevelCut::Lowered, 5, 3, true,
                  "DSLLLLLWWWDDDDDW", "LMDDDDDWWWLLLLLW"},
        PanelCase{"read_me_panel", TBevelCut::Raised, TBevelCut::None, 7, 0, true, "DSLLLLLLLW",
                  "LMDDDDDDDW"}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST(BevelPanelTest, ChildrenStayWherePut) {
    QWidget window;
    window.resize(600, 400);
    auto* panel = new TBevelPanel(&window);
    panel->setGeometry(144, 96, 465, 345);
    auto* label = new QLabel("Nume", panel);
    label->setGeometry(24, 16, 192, 22);
    auto* inner = new TBevelPanel(panel);
    inner->setGeometry(208, 72, 225, 209);
    auto* button = new QPushButton("Ok", panel);
    button->setGeometry(368, 288, 41, 33);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The edge settings are changed after the children have been placed, and the panel is then
    // hidden, resized and painted, so any layout that moved children would show up below.
    panel->SetSunkenEdge(true);
    panel->SetBevelInner(TBevelCut::Lowered);
    panel->SetBevelWidth(5);
    panel->SetBorderWidth(3);
    panel->hide();
    panel->resize(300, 200);
    panel->show();
    panel->repaint();

    EXPECT_EQ(label->geometry(), QRect(24, 16, 192, 22));
    EXPECT_EQ(inner->geometry(), QRect(208, 72, 225, 209));
    // At 300 by 200 the panel no longer reaches the button at (368, 288), yet the button keeps its
    // place and size.
    EXPECT_EQ(button->geometry(), QRect(368, 288, 41, 33));
    // The sunken edge alone moves the client origin, by 2 pixels each way. The bevel width of 5
    // and the border of 3 do not count, and without the edge the origin is (0, 0).
    EXPECT_EQ(panel->ClientOrigin(), QPoint(2, 2));
    panel->SetSunkenEdge(false);
    EXPECT_EQ(panel->ClientOrigin(), QPoint(0, 0));
}

TEST(BevelPanelTest, LabelsWithoutBackgroundShowThePanelColour) {
    TBevelPanel panel;
    panel.resize(100, 60);
    panel.SetColor(QColor(Qt::blue));
    auto* label = new QLabel(&panel);
    label->setGeometry(10, 10, 40, 20);
    // The label now paints its own background, so the blue read at (20, 20), inside the label,
    // must come from the palette it inherits from the panel.
    label->setAutoFillBackground(true);
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(panel.Color(), QColor(Qt::blue));
    EXPECT_EQ(PixelAt(image, 20, 20), QColor(Qt::blue));
}

// The four sides are listed separately because a line, unlike a box or frame, does not look the
// same from each of them.
struct BevelCase {
    const char* name;
    TBevelShape shape;
    TBevelStyle style;
    // From the left edge inwards along the middle row, and from the top edge down the middle
    // column, then the same from the right and bottom edges.
    const char* fromLeft;
    const char* fromTop;
    const char* fromRight;
    const char* fromBottom;
};

class BevelPaintTest : public testing::TestWithParam<BevelCase> {};

TEST_P(BevelPaintTest, PaintsItsShape) {
    const BevelCase& settings = GetParam();
    QWidget parent;
    parent.resize(80, 40);
    auto* bevel = new TBevel(&parent);
    bevel->setGeometry(0, 0, 80, 40);
    bevel->SetShape(settings.shape);
    bevel->SetStyle(settings.style);
    // The parent is grabbed and not the bevel, so the picture shows the bevel lying over its
    // parent's background.
    const QImage image = parent.grab().toImage();
    const QPalette& palette = bevel->palette();
    // Reads as many pixels as the expected text has letters, so each side is compared over its own
    // length.
    const auto letters = [&](QPoint from, QPoint step, const std::string& expected) {
        return EdgeLetters(image, palette, from, step, int(expected.size()));
    };
    EXPECT_EQ(letters({0, 20}, {1, 0}, settings.fromLeft), std::string(settings.fromLeft));
    EXPECT_EQ(letters({40, 0}, {0, 1}, settings.fromTop), std::string(settings.fromTop));
    EXPECT_EQ(letters({79, 20}, {-1, 0}, settings.fromRight), std::string(settings.fromRight));
    EXPECT_EQ(letters({40, 39}, {0, -1}, settings.fromBottom), std::string(settings.fromBottom));
}

// A box has one line per side, with opposite sides in opposite shades. A frame has two: lowered,
// it reads DL from the left and LD from the right, because the same dark and light pair is met in
// reverse. A horizontal line lies along the top, so the left, right and bottom show only
// background.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BevelPaintTest,
    testing::Values(
        BevelCase{"lowered_box", TBevelShape::Box, TBevelStyle::Lowered, "DW", "DW", "LW", "LW"},
        BevelCase{"raised_box", TBevelShape::Box, TBevelStyle::Raised, "LW", "LW", "DW", "DW"},
        BevelCase{"lowered_frame", TBevelShape::Frame, TBevelStyle::Lowered, "DLW", "DLW", "LDW",
                  "LDW"},
        BevelCase{"raised_frame", TBevelShape::Frame, TBevelStyle::Raised, "LDW", "LDW", "DLW",
                  "DLW"},
        BevelCase{"lowered_line", TBevelShape::HorizontalLine, TBevelStyle::Lowered, "W", "DLW",
                  "W", "WW"},
        BevelCase{"raised_line", TBevelShape::HorizontalLine, TBevelStyle::Raised, "W", "LDW", "W",
                  "WW"}),
    [](const testing::TestParamInfo<BevelCase>& info) { return std::string(info.param.name); });

TEST(BevelTest, ClicksPassThroughToWhatLiesBeneath) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton("Ok", &window);
    button->setGeometry(20, 20, 80, 40);
    auto* bevel = new TBevel(&window);  // Made later, so it lies on top of the button.
    bevel->setGeometry(0, 0, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    // childAt passes over widgets that are transparent to the mouse, as real mouse delivery does.
    // Clicking the button directly would prove nothing, because QTest sends the event to whichever
    // widget it is given.
    QWidget* hit = window.childAt(60, 40);
    ASSERT_NE(hit, nullptr);
    // The click needs the found widget's own coordinates: (60, 40) in the window is (40, 20) in a
    // button placed at (20, 20).
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, QPoint(60, 40)));

    EXPECT_EQ(hit, button);
    EXPECT_EQ(clicks, 1);
    // The bevel must not become a stop for the Tab key either.
    EXPECT_FALSE(bevel->focusPolicy() & Qt::TabFocus);
}

}  // namespace
