// The main window's keys and focus: Enter and Esc press no button, showing a panel moves no
// focus, and the tab order runs through the panels to the calendar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string_view>

#include "tests/ui/Form1LayoutTesting.h"
#include "ui/Form1Layout.h"
#include "ui/Unit1.h"
#include "ui/controls/MonthCalendar.h"

namespace {

// Sends key presses and shows panels in the main window, then compares the handlers that ran, the
// widget with the focus and the whole focus chain with fixed expectations. HandlersRunBy collects
// the names of the handlers set off by a step, so an empty list means that the key reached no
// command. A panel's controls exist from its first show on, so the key test shows the panels
// before it uses the controls in them, and the tab order test needs panels that were not shown
// before.
TEST_F(Form1Layout, EnterAndEscPressNoButton) {
    for (const char* panel : {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"}) {
        Widget(panel)->show();
    }
    // Button7 stays hidden when its group box is shown, so it is shown by hand to have a visible
    // Ok button next to Edit5.
    form->Button7->show();
    QList<QWidget*> targets = {static_cast<QWidget*>(form.get()),
                               form->Edit1,
                               form->Edit5,
                               form->Button1,
                               form->Button4,
                               form->Memo1,
                               form->Calendar1};
    for (QWidget* target : targets) {
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // The focus is set again for each key, so that what one key did to it cannot affect
            // the next.
            target->setFocus();
            EXPECT_EQ(HandlersRunBy([&] { QTest::keyClick(target, key); }), QStringList())
                << target->objectName().toStdString() << " key " << key;
        }
    }
    // The key presses reach just a few of the buttons, so the two properties through which Enter
    // can press a button are checked on all those built so far.
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
}

TEST_F(Form1Layout, ShowingAPanelMovesNoFocusAndTheCalendarHasItAtLoad) {
    // Qt reports a focus widget only for an active window, and activation may take some turns of
    // the event loop, hence the retrying comparison.
    QApplication::setActiveWindow(form.get());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Calendar1));
    for (const char* panel : {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"}) {
        Widget(panel)->show();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->Calendar1)) << panel;
    }
}

// A panel's controls are made at its first show, under their names, and take their places in
// the focus chain, whatever order the panels are first shown in: the focus moves through them
// in tab order from the window itself on, through the list's text field and entries with the
// list, and ends at the calendar.
TEST_F(Form1Layout, TabOrderFollowsThePanelsAndEndsAtTheCalendar) {
    for (const char* panel : {"Panel5", "Panel3", "Panel6", "GroupBox1", "panel1"}) {
        SCOPED_TRACE(panel);
        EXPECT_TRUE(Widget(panel)->children().isEmpty());
        Widget(panel)->show();
        QApplication::processEvents();
        EXPECT_FALSE(Widget(panel)->children().isEmpty());
        for (const TControlRow& row : Form1Controls()) {
            // Compares the text, not the pointers. Direct children alone are checked here; those
            // of a nested panel name that panel as their parent.
            if (std::string_view(row.parent) == panel) {
                ASSERT_NE(Widget(row.name), nullptr) << row.name;
                EXPECT_EQ(Widget(row.name)->parentWidget(), Widget(panel)) << row.name;
                EXPECT_EQ(Widget(row.name)->isVisible(), row.visible) << row.name;
            }
        }
    }
    auto name = [](const QWidget* control) {
        return control->objectName().isEmpty() ? control->parentWidget()->objectName() + "/" +
                                                     control->metaObject()->className()
                                               : control->objectName();
    };
    QStringList chain;
    // The chain is a ring, so the walk ends when it comes back to the window.
    for (QWidget* at = form->nextInFocusChain(); at != form.get(); at = at->nextInFocusChain()) {
        if (at->focusPolicy() != Qt::NoFocus) {
            chain << name(at);
        }
    }
    // Hidden controls keep their place in the chain, so Button7 and MediaPlayer1 are listed too.
    const QStringList expected = {"Edit1",
                                  "Edit2",
                                  "Edit3",
                                  "Edit4",
                                  "Button1",
                                  "Button3",
                                  "Button4",
                                  "Edit5",
                                  "Button7",
                                  "Button9",
                                  "Button10",
                                  "Button11",
                                  "Button12",
                                  "Button13",
                                  "ComboBox1",
                                  "ComboBox1/QLineEdit",
                                  "ComboBox1/QListWidget",
                                  "Edit6",
                                  "Edit7",
                                  "Edit8",
                                  "Edit9",
                                  "Button2",
                                  "Memo1",
                                  "Button8",
                                  "Calendar1",
                                  "MediaPlayer1"};
    EXPECT_EQ(chain.join(' ').toStdString(), expected.join(' ').toStdString());
}

}  // namespace
