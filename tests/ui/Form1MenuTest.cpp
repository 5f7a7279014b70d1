// The main window's menu and tool buttons: the menu tree with its captions and the handler each
// item runs, the tool buttons' hints, pictures and handlers, and which controls have tooltips.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSize>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "tests/support/ModalBoxCloser.h"
#include "tests/ui/Form1LayoutTesting.h"
#include "ui/Unit1.h"
#include "ui/controls/MonthCalendar.h"

namespace {

// Holds the main window's menu against the kMenu table, then its tool buttons and tooltips against
// lists of their own. A MenuRow serves twice: name, caption and parent are joined into one line
// for the tree comparison, and handler is what triggering the item must run. The menu bar is
// walked into lines of the same form, so both sides compare as plain string lists. The tool
// buttons are clicked with the mouse instead of triggered, and the keyboard focus is watched as
// well.
struct MenuRow {
    const char* name;
    const char* caption;
    const char* parent;
    const char* handler;  // nullptr for a submenu
};

// Rows stand in the order the walk visits them: a submenu, then its items, then its next sibling.
// Calendar2 therefore directly follows Vizualizeaza1. A new item goes at its place in the window's
// order, not at the end.
const MenuRow kMenu[] = {
    {"File1", "&Fisier", "MainMenu1", nullptr},
    {"Add1", "&Iesi", "File1", "Add1Click"},
    {"xsdsd1", "&Prelucreaza", "MainMenu1", nullptr},
    {"Sterge1", "Adau&ga", "xsdsd1", "Sterge1Click"},
    {"Sterge2", "&Sterge", "xsdsd1", "Sterge2Click"},
    {"Cauta1", "&Cauta", "MainMenu1", nullptr},
    {"Nume1", "&Nume", "Cauta1", "Nume1Click"},
    {"Prenume1", "&Prenume", "Cauta1", "Prenume1Click"},
    {"Numar1", "N&umar", "Cauta1", "Numar1Click"},
    {"Mail1", "&Mail", "Cauta1", "Mail1Click"},
    {"Afiseaza1", "&Afiseaza", "MainMenu1", nullptr},
    {"Tot1", "&Tot", "Afiseaza1", "Tot1Click"},
    {"Primalitera1", "P&rima litera", "Afiseaza1", "Primalitera1Click"},
    {"Prefix1", "Pr&efix", "Afiseaza1", "Prefix1Click"},
    {"Ajutor1", "&Optiuni", "MainMenu1", nullptr},
    {"Culoarebk1", "Cu&loare fundal", "Ajutor1", "Culoarebk1Click"},
    {"Vizualizeaza1", "&Vizualizeaza", "Ajutor1", nullptr},
    {"Calendar2", "Cale&ndar", "Vizualizeaza1", "Calendar2Click"},
    {"Ajutor2", "A&jutor", "MainMenu1", nullptr},
    {"Despre1", "&Despre", "Ajutor2", "Despre1Click"},
    {"Readme1", "&Readme", "Ajutor2", "Readme1Click"},
};

// The tree is read as a user meets it: each menu's actions in order.
TEST_F(Form1Layout, MenuTreeCaptionsAndTheHandlerEachItemRuns) {
    QStringList seen;
    // A std::function, because the lambda calls itself by name for nested menus. It captures by
    // reference, so it must not outlive this test.
    std::function<void(const QList<QAction*>&, const QString&)> walk =
        [&](const QList<QAction*>& actions, const QString& parent) {
            for (QAction* action : actions) {
                EXPECT_TRUE(action->shortcut().isEmpty());
                EXPECT_FALSE(action->isCheckable());
                EXPECT_FALSE(action->isSeparator());
                EXPECT_TRUE(action->isEnabled());
                // A submenu's name and title come from its QMenu, not from the action. File1
                // yields "File1|&Fisier|MainMenu1", and its name is then the parent in
                // "Add1|&Iesi|File1".
                if (QMenu* sub = action->menu()) {
                    seen << sub->objectName() + "|" + sub->title() + "|" + parent;
                    walk(sub->actions(), sub->objectName());
                } else {
                    seen << action->objectName() + "|" + action->text() + "|" + parent;
                }
            }
        };
    walk(form->MainMenu1->actions(), "MainMenu1");
    QStringList expected;
    for (const MenuRow& row : kMenu) {
        expected << QString("%1|%2|%3").arg(row.name, row.caption, row.parent);
    }
    EXPECT_EQ(seen, expected);

    // The about command opens its modal box; close it as soon as it is open.
    const ModalBoxCloser closer;
    for (const MenuRow& row : kMenu) {
        if (row.handler == nullptr) {
            continue;
        }
        auto* action = form->findChild<QAction*>(row.name);
        ASSERT_NE(action, nullptr) << row.name;
        // The lists must match as a whole, so a second handler, or the same one run twice, fails
        // too. Only handlers started before trigger returns are counted, since the spy ends with
        // the call.
        EXPECT_EQ(HandlersRunBy([action] { action->trigger(); }), QStringList{row.handler})
            << row.name;
    }
}

TEST_F(Form1Layout, ToolButtonsShowHintsRunTheirHandlersAndLeaveTheFocus) {
    struct ToolRow {
        const char* name;
        const char* hint;
        const char* handler;
        QSize image;
    };
    const ToolRow tools[] = {
        {"SpeedButton1", "Adauga un numar in baza de date", "Sterge1Click", {28, 24}},
        {"SpeedButton2", "Sterge baza de date", "Sterge2Click", {16, 16}},
        {"SpeedButton3", "Cauta nume", "Nume1Click", {16, 16}},
        {"SpeedButton5", "Cauta prenume", "Prenume1Click", {16, 16}},
        {"SpeedButton7", "Afiseaza baza de date", "Tot1Click", {16, 16}},
        {"SpeedButton10", "Vizualizeaza calendar", "Calendar2Click", {18, 17}},
        {"SpeedButton4", "Iesi din program", "Add1Click", {16, 16}},
    };
    // A hidden widget cannot hold the focus, so the panel is shown before Edit2 asks for it.
    form->panel1->show();
    form->Edit2->setFocus();
    QApplication::processEvents();
    // Without this starting point the focus check after each click would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), form->Edit2);
    for (const ToolRow& row : tools) {
        SCOPED_TRACE(row.name);
        auto* button = form->findChild<QToolButton*>(row.name);
        EXPECT_EQ(button->toolTip(), row.hint);
        EXPECT_EQ(button->iconSize(), row.image);
        EXPECT_FALSE(button->isCheckable());
        EXPECT_EQ(HandlersRunBy([button] { QTest::mouseClick(button, Qt::LeftButton); }),
                  QStringList{row.handler});
        EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    }
}

TEST_F(Form1Layout, OnlyTheToolButtonsAndTheCalendarHaveTooltips) {
    BuildPanels();
    QStringList withTips;
    // Hidden widgets are searched too, and a tooltip on an unnamed one would add an empty name and
    // fail the comparison.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty()) {
            withTips << widget->objectName();
        }
    }
    // Sorting frees the result from the order of creation. It is by text, so SpeedButton10 comes
    // before SpeedButton2.
    withTips.sort();
    QStringList expected = {"Calendar1",    "SpeedButton1", "SpeedButton10", "SpeedButton2",
                            "SpeedButton3", "SpeedButton4", "SpeedButton5",  "SpeedButton7"};
    EXPECT_EQ(withTips, expected);
    EXPECT_EQ(form->Calendar1->toolTip(), "Calendar");
    // findChildren returns descendants only, so the window itself is checked apart.
    EXPECT_TRUE(form->toolTip().isEmpty());
}

}  // namespace
