// Tests of the simple combo box: entries put in and taken out, picks by mouse, keys and typing,
// what it raises Change() for, and its colour. Driven as a user would drive it (mouse clicks and
// keys through QTest) and checked by what it reports and what it paints.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/ControlsTesting.h"
#include "ui/controls/SimpleComboBox.h"

namespace {

using ::PrintTo;

// What the combo box showed at the moment it raised Change().
struct Notice {
    QString text;
    // -1 when no entry is selected.
    int itemIndex;
    bool operator==(const Notice&) const = default;
};

// GoogleTest finds this overload through the namespace of Notice and uses it for the elements of a
// vector too, so a failed comparison shows texts and indices instead of raw bytes.
void PrintTo(const Notice& notice, std::ostream* out) {
    *out << "{\"" << notice.text.toStdString() << "\", " << notice.itemIndex << "}";
}

// Every test starts with an empty combo box in a shown window and a recorder already attached.
// Tests act on the control and then compare m_notices, which holds the whole history since SetUp.
class SimpleComboBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        m_window.resize(300, 300);
        m_combo = new TSimpleComboBox(&m_window);
        m_combo->setGeometry(24, 24, 169, 209);
        // Connected before the window is shown, so a Change() raised by showing it would be
        // recorded as well.
        RecordChanges();
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Notes what the control shows each time it raises Change().
    void RecordChanges() {
        QObject::connect(m_combo, &TSimpleComboBox::Change, [this] {
            // The state is read inside the handler, not afterwards, so a control that raised
            // Change() before updating its text or index would leave stale values here.
            m_notices.push_back({m_combo->Text(), m_combo->ItemIndex()});
        });
    }

    // Fills the list the way the program does: every new entry on top.
    void InsertOnTop(std::initializer_list<const char*> labels) {
        // The last label given ends up as entry 0: {"A", "B"} stands as B, A.
        for (const char* label : labels) {
            m_combo->InsertItem(0, label);
        }
    }

    // The index must be that of an existing entry that is in view. visualItemRect gives viewport
    // coordinates, which is why the click goes to the viewport and not to the list.
    void ClickEntry(int index) {
        QListWidget* list = m_combo->listWidget();
        const QRect place = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    QWidget m_window;
    // Owned by m_window as its child, so nothing here deletes it.
    TSimpleComboBox* m_combo = nullptr;
    std::vector<Notice> m_notices;
};

TEST_F(SimpleComboBoxTest, InsertingAtTheTopPutsTheNewestEntryFirst) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});
    // The list is Vasile, Popescu, Ionescu at this point; inserting at 1 leaves Vasile on top and
    // moves the other two down by one.
    m_combo->InsertItem(1, "Zamfir Dan");

    ASSERT_EQ(m_combo->Count(), 4);
    EXPECT_EQ(m_combo->Item(0), "Vasile Maria");
    EXPECT_EQ(m_combo->Item(1), "Zamfir Dan");
    EXPECT_EQ(m_combo->Item(2), "Popescu Ion");
    EXPECT_EQ(m_combo->Item(3), "Ionescu Ana");
    // An index one past the end gives an empty text.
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
    // The forty entries take places 1 to 40, so "Ionescu Ana" moves from 1 to 41.
    m_combo->InsertItems(1, many);
    ASSERT_EQ(m_combo->Count(), 42);
    EXPECT_EQ(m_combo->Item(0), "Vasile Maria");
    EXPECT_EQ(m_combo->Item(1), "Pop 0");
    EXPECT_EQ(m_combo->Item(40), "Pop 39");
    EXPECT_EQ(m_combo->Item(41), "Ionescu Ana");
    // No events are processed after the insertion, so the layout must already be done. At 20
    // pixels each, 42 entries need 840 pixels in a control 209 high.
    EXPECT_TRUE(m_combo->listWidget()->verticalScrollBar()->isVisible());
    // Positions outside the list are brought to its nearest end: -5 inserts at the front and 1000
    // after the last entry, which is 43 once "Top" has made 43 entries.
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
    // Equal heights alone would allow spacing between the rows; the distance of the tops rules it
    // out.
    EXPECT_EQ(list->visualItemRect(list->item(1)).top(),
              list->visualItemRect(list->item(0)).top() + 20);
}

TEST_F(SimpleComboBoxTest, ClickingAnEntryPutsItsLabelIntoTheTextFieldBeforeChange) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});

    ClickEntry(1);
    ClickEntry(2);

    const std::vector<Notice> expected = {{"Popescu Ion", 1}, {"Ionescu Ana", 2}};
    EXPECT_EQ(m_notices, expected);
    EXPECT_EQ(m_combo->Text(), "Ionescu Ana");
}

TEST_F(SimpleComboBoxTest, ArrowKeysInTheListPickTheNextEntry) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});
    // Gives the keys a starting point at entry 0 and accounts for the first expected notice.
    ClickEntry(0);

    QTest::keyClick(m_combo->listWidget(), Qt::Key_Down);
    QTest::keyClick(m_combo->listWidget(), Qt::Key_Down);
    QTest::keyClick(m_combo->listWidget(), Qt::Key_Up);

    const std::vector<Notice> expected = {
        {"Vasile Maria", 0}, {"Popescu Ion", 1}, {"Ionescu Ana", 2}, {"Popescu Ion", 1}};
    EXPECT_EQ(m_notices, expected);
}

TEST_F(SimpleComboBoxTest, ArrowKeysInTheTextFieldMoveThroughTheList) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion", "Vasile Maria"});
    m_combo->setFocus();

    // Nothing is selected at first, so the first Down picks entry 0 and not entry 1; the second
    // moves to 1 and Up returns to 0.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(m_combo->lineEdit(), key);
    }

    const std::vector<Notice> expected = {
        {"Vasile Maria", 0}, {"Popescu Ion", 1}, {"Vasile Maria", 0}};
    EXPECT_EQ(m_notices, expected);
    // The selection moves in the list, but the user must be able to go on typing.
    EXPECT_TRUE(m_combo->lineEdit()->hasFocus());
}

TEST_F(SimpleComboBoxTest, TabReachesOnlyTheTextField) {
    auto* before = new QLineEdit(&m_window);
    auto* after = new QLineEdit(&m_window);
    // The order is before, combo box, after. The list inside the combo box must not become a stop
    // of its own, so the second Tab has to leave the control.
    QWidget::setTabOrder(before, m_combo);
    QWidget::setTabOrder(m_combo, after);
    // Children added to a window that is already shown stay hidden until shown themselves, and a
    // hidden one cannot take the focus.
    before->show();
    after->show();
    before->setFocus();

    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(m_combo->lineEdit()->hasFocus());
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

// Typing raises Change() after every edit; the list then selects the top entry whose label is
// exactly the text, or nothing.
struct TypingCase {
    const char* name;
    const char* typed;
    // Index from the top expected after the last character, or -1 for none.
    int selected;
};

class SimpleComboBoxTypingTest : public SimpleComboBoxTest,
                                 public testing::WithParamInterface<TypingCase> {};

TEST_P(SimpleComboBoxTypingTest, EachEditRaisesChangeAndSelectsAnExactMatch) {
    // From the top: "Popescu Ion", "Pop", "Ionescu Ana", "Popescu Ion".
    InsertOnTop({"Popescu Ion", "Ionescu Ana", "Pop", "Popescu Ion"});
    const QString typed = GetParam().typed;

    QTest::keyClicks(m_combo->lineEdit(), typed);

    // One notice for each character typed. It is an ASSERT because back() below needs a vector
    // that is not empty.
    ASSERT_EQ(m_notices.size(), std::size_t(typed.size()));
    // Only the final state is compared, as the selection may change on the way: "Popescu Ion"
    // passes through "Pop", which matches entry 1, before it ends on entry 0.
    EXPECT_EQ(m_notices.back(), (Notice{typed, GetParam().selected}));
    // Typing must not add the text as a new entry.
    EXPECT_EQ(m_combo->Count(), 4);
}

// "Popescu Ion" stands at 0 and at 3, so the duplicate case tells the top match from the bottom
// one. The last case differs from its label by the trailing space alone.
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
    // Puts the cursor at the end without marking anything; with the text marked, Backspace would
    // delete all of it instead of the last letter.
    m_combo->lineEdit()->end(false);

    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Backspace);

    const std::vector<Notice> expected = {{"Ionescu Ana", 1}, {"Ionescu An", -1}};
    EXPECT_EQ(m_notices, expected);
}

TEST_F(SimpleComboBoxTest, ProgrammaticChangesRaiseNothing) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion"});
    m_combo->SetItemIndex(1);
    EXPECT_EQ(m_combo->Text(), "Ionescu Ana");
    EXPECT_EQ(m_combo->ItemIndex(), 1);

    // Unlike typing, SetText does not look for a match: the text is now that of entry 0 while the
    // index stays 1.
    m_combo->SetText("Popescu Ion");
    EXPECT_EQ(m_combo->ItemIndex(), 1);
    m_combo->InsertItem(0, "Vasile Maria");
    // Selecting nothing also empties the text field.
    m_combo->SetItemIndex(-1);
    EXPECT_EQ(m_combo->Text(), "");
    // Selects an entry again, so that SetText and Clear below run while there is a selection and a
    // text to lose.
    m_combo->SetItemIndex(0);
    m_combo->SetText("");
    m_combo->Clear();

    EXPECT_TRUE(m_notices.empty());
    EXPECT_EQ(m_combo->Count(), 0);
    EXPECT_EQ(m_combo->ItemIndex(), -1);
}

// A label wider than the text field shows its start whichever way it got there.
TEST_F(SimpleComboBoxTest, TextPutInByTheProgramOrAPickShowsItsStart) {
    const char* const longLabel = "Popescu-Ionescu-Vasilescu Constantin-Gheorghe-Mihai";
    // The long label goes in first and so ends up as entry 1, the index that the ways below use.
    InsertOnTop({longLabel, "Pop Ana"});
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
        // Puts "Pop Ana" back before each way, so that the long label really has to be filled in
        // anew.
        m_combo->SetItemIndex(0);
        way.fill();
        EXPECT_EQ(m_combo->Text(), longLabel) << way.name;
        // QLineEdit scrolls to keep its cursor in view and setText leaves the cursor at the end,
        // so position 0 is what makes the start of the label visible.
        EXPECT_EQ(m_combo->lineEdit()->cursorPosition(), 0) << way.name;
    }
}

TEST_F(SimpleComboBoxTest, ClearEmptiesTheEntriesAndKeepsTheText) {
    InsertOnTop({"Ionescu Ana", "Popescu Ion"});
    ClickEntry(0);

    m_combo->Clear();

    EXPECT_EQ(m_combo->Count(), 0);
    EXPECT_EQ(m_combo->ItemIndex(), -1);
    // The text of the entry picked before stays, although no entry is left that it could belong
    // to.
    EXPECT_EQ(m_combo->Text(), "Popescu Ion");
    // A list filled again after clearing starts with nothing selected, and a pick still works.
    InsertOnTop({"Vasile Maria"});
    EXPECT_EQ(m_combo->ItemIndex(), -1);
    ClickEntry(0);
    // Only the last notice counts here, since the click before Clear() left one too.
    EXPECT_EQ(m_notices.back(), (Notice{"Vasile Maria", 0}));
}

TEST_F(SimpleComboBoxTest, ColourFillsTheTextFieldAndTheList) {
    m_combo->SetColor(QColor(Qt::cyan));
    // Both the list and the text field are empty, so the sampled points show plain background.
    const QImage image = m_combo->grab().toImage();
    const QPoint inField = m_combo->lineEdit()->geometry().center() + QPoint(60, 0);
    const QPoint inList = m_combo->listWidget()->geometry().center();
    EXPECT_EQ(PixelAt(image, inField.x(), inField.y()), QColor(Qt::cyan));
    EXPECT_EQ(PixelAt(image, inList.x(), inList.y()), QColor(Qt::cyan));
    // QRect::bottom() is the last row inside the rectangle, so the list must reach the control's
    // lowest pixel row, 208 for a height of 209.
    EXPECT_EQ(m_combo->listWidget()->geometry().bottom(), m_combo->height() - 1);
}

}  // namespace
