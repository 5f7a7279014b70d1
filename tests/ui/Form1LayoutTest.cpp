// The main window as a user finds it at start-up: every control with its kind, parent, place,
// size and visibility, the stacking of the windowed controls, the menu and what each item
// runs, tooltips, keys and focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

#include "tests/support/EventsUntil.h"
#include "tests/support/ModalBoxCloser.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/FormStandIns.h"
#include "ui/Form1Layout.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MediaPlayerControl.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

class Form1Layout : public testing::Test, protected FormWithStandIns {
  protected:
    // A fatal assertion returns from its function, which a constructor does not allow, so a failed
    // start is recorded here and the test body still runs.
    Form1Layout() { EXPECT_TRUE(ShowAndStart()); }

    // The tables call the client area "Form1", so that name is mapped by hand. Any other name is
    // searched through all levels below the window, and the result is null while the panel that
    // holds the control has not been built.
    QWidget* Widget(const char* name) const {
        if (QString(name) == "Form1") {
            return form->ClientArea();
        }
        return form->findChild<QWidget*>(name);
    }

    // The handlers that ran while `act` ran, by name.
    QStringList HandlersRunBy(const std::function<void()>& act) {
        // The spy exists just for this call, so it records what is emitted while the action runs.
        // Work that the action leaves to the event loop is missed unless the action runs the loop
        // itself, as the timer test does.
        QSignalSpy spy(form.get(), &TForm1::HandlerStarted);
        act();
        QStringList names;
        for (const auto& call : spy) {
            // The signal's first argument is the handler's name.
            names << call.at(0).toString();
        }
        return names;
    }
};

// The places come from the window's own table of controls; this one says what each control is,
// where it belongs and whether it shows at load.
struct ControlRow {
    const char* name;
    // A class name for QObject::inherits, so a class derived from it passes as well.
    const char* kind;
    // The direct parent, not the outermost one: Label8 names Panel4, which in turn names Panel3.
    const char* parent;
    bool visible;  // at load, as far as its parent goes
};

// A control added to the window's own table needs a row here too, since the two sizes are
// compared. Label9 is left out and counted as the one extra, because its place is checked by a
// looser rule.
const ControlRow kControls[] = {
    {"Bevel1", "TBevel", "Form1", true},
    {"Image1", "QLabel", "Form1", true},
    {"SpeedButton1", "QToolButton", "Form1", true},
    {"SpeedButton2", "QToolButton", "Form1", true},
    {"SpeedButton3", "QToolButton", "Form1", true},
    {"SpeedButton5", "QToolButton", "Form1", true},
    {"SpeedButton7", "QToolButton", "Form1", true},
    {"SpeedButton10", "QToolButton", "Form1", true},
    {"SpeedButton4", "QToolButton", "Form1", true},
    {"StatusBar1", "TStatusBar", "Form1", true},
    {"panel1", "TBevelPanel", "Form1", false},
    {"label1", "QLabel", "panel1", true},
    {"Label2", "QLabel", "panel1", true},
    {"Label3", "QLabel", "panel1", true},
    {"Label4", "QLabel", "panel1", false},
    {"Label5", "QLabel", "panel1", false},
    {"Edit1", "QLineEdit", "panel1", true},
    {"Edit2", "QLineEdit", "panel1", true},
    {"Edit3", "QLineEdit", "panel1", true},
    {"Edit4", "QLineEdit", "panel1", true},
    {"Button1", "QPushButton", "panel1", true},
    {"Panel3", "TBevelPanel", "Form1", false},
    {"Label7", "QLabel", "Panel3", true},
    {"Image5", "QLabel", "Panel3", true},
    {"Button3", "QPushButton", "Panel3", true},
    {"Button4", "QPushButton", "Panel3", true},
    {"Panel4", "TBevelPanel", "Panel3", true},
    {"Label8", "QLabel", "Panel4", true},
    {"GroupBox1", "QGroupBox", "Form1", false},
    {"Image4", "QLabel", "GroupBox1", true},
    {"Edit5", "QLineEdit", "GroupBox1", true},
    {"Button7", "QPushButton", "GroupBox1", false},
    {"Button9", "QPushButton", "GroupBox1", false},
    {"Button10", "QPushButton", "GroupBox1", false},
    {"Button11", "QPushButton", "GroupBox1", false},
    {"Button12", "QPushButton", "GroupBox1", false},
    {"Button13", "QPushButton", "GroupBox1", false},
    {"Panel5", "TBevelPanel", "Form1", false},
    {"Label11", "QLabel", "Panel5", true},
    {"ComboBox1", "TSimpleComboBox", "Panel5", true},
    {"Panel2", "TBevelPanel", "Panel5", true},
    {"Button2", "QPushButton", "Panel5", true},
    {"Label14", "QLabel", "Panel2", true},
    {"Label6", "QLabel", "Panel2", true},
    {"Label10", "QLabel", "Panel2", true},
    {"Label12", "QLabel", "Panel2", true},
    {"Image2", "QLabel", "Panel2", true},
    {"Edit6", "QLineEdit", "Panel2", true},
    {"Edit7", "QLineEdit", "Panel2", true},
    {"Edit8", "QLineEdit", "Panel2", true},
    {"Edit9", "QLineEdit", "Panel2", true},
    {"Panel6", "TBevelPanel", "Form1", false},
    {"Image3", "QLabel", "Panel6", true},
    {"Memo1", "QPlainTextEdit", "Panel6", true},
    {"Button8", "QPushButton", "Panel6", true},
    {"Calendar1", "TMonthCalendar", "Form1", true},
    {"MediaPlayer1", "TMediaPlayerControl", "Form1", false},
};

TEST_F(Form1Layout, EveryControlHasItsKindParentPlaceSizeAndVisibility) {
    // Makes the controls inside the panels, without which their lookups would give null, and
    // leaves the panels hidden, so the visibility at load can still be checked.
    BuildPanels();
    EXPECT_EQ(form->ClientArea()->size(), QSize(770, 541));
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        QWidget* control = Widget(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(row.kind)) << control->metaObject()->className();
        EXPECT_EQ(control->parentWidget(), Widget(row.parent));
        // A panel's client area lies inside its sunken edge.
        QPoint origin;
        // The client area and the group box are not TBevelPanel, so for their children the origin
        // stays at (0, 0).
        if (const auto* panel = qobject_cast<const TBevelPanel*>(control->parentWidget())) {
            origin = panel->ClientOrigin();
        }
        const TControlRow* layout = ControlRowOf(row.name);
        ASSERT_NE(layout, nullptr);
        const TPlace place = layout->place;
        // The table counts from inside the panel's edge, geometry() from its outer corner. With an
        // origin of (2, 2), say, a control placed at (10, 20) has its geometry at (12, 22), and
        // moving it back by the origin gives the table's place again.
        EXPECT_EQ(control->geometry().translated(-origin),
                  QRect(place.x, place.y, place.width, place.height));
        // Where the end-to-end tests click: the place counted through every panel above it.
        const TPlace inClient = PlaceInClientArea(row.name);
        // mapTo adds up the offsets of the parents on the way, edges included, so a control two
        // panels deep, such as Edit6 in Panel2 in Panel5, is checked against the window as a
        // whole.
        EXPECT_EQ(QRect(control->mapTo(form->ClientArea(), QPoint(0, 0)), control->size()),
                  QRect(inClient.x, inClient.y, inClient.width, inClient.height));
        // isHidden() tells the control's own state, while isVisible() would be false for
        // everything in a closed panel. Edit1 thus counts as visible although panel1 is hidden.
        EXPECT_EQ(!control->isHidden(), row.visible);
        // A picture is as large as the control that shows it.
        if (const auto* picture = qobject_cast<const QLabel*>(control);
            picture != nullptr && !picture->pixmap().isNull()) {
            // Labels that show text are QLabel too, but their pixmap is null, so they do not get
            // here.
            EXPECT_EQ(picture->pixmap().size(), control->size());
        }
    }
    // Every control of the window's table is in this list but the prompt, checked below.
    EXPECT_EQ(std::size(kControls) + 1, Form1Controls().size());
    // The prompt's place is free, so long as the whole of it can be read inside the box in the
    // box's font.
    const QLabel* prompt = form->findChild<QLabel*>("Label9");
    ASSERT_NE(prompt, nullptr);
    // A prompt that touches the edge of this rectangle still counts as inside it.
    EXPECT_TRUE(QRect(0, 0, 337, 169).contains(prompt->geometry()));
    for (const char* text :
         {"Dati prenumele persoanei cautate: ", "Dati numele persoanei cautate: "}) {
        // Measured with the label's own font, the space at the end included. A change of that font
        // or of the label's width can break this even if the place stays the same.
        EXPECT_LE(prompt->fontMetrics().horizontalAdvance(text), prompt->width()) << text;
    }
}

// The panels' controls have the fonts of the design from the panel's first show on; a panel
// that has never been shown may not have them yet.
TEST_F(Form1Layout, AShownPanelHasTheFontsOfItsDesign) {
    struct FontRow {
        // The panel to show before the control is looked up; the control may be this panel itself
        // or lie in a panel nested in it, as Label8 and Label12 do.
        const char* panel;
        const char* control;
        // QFont::pixelSize() gives -1 for a font set in points, so a match also shows that the
        // size was set in pixels.
        int pixelSize;
        bool bold;
        bool italic;
    };
    const FontRow rows[] = {
        {"panel1", "panel1", 16, true, false},    {"panel1", "label1", 16, true, false},
        {"panel1", "Edit1", 16, true, false},     {"panel1", "Label5", 16, true, false},
        {"Panel3", "Label7", 21, true, false},    {"Panel3", "Button3", 19, true, false},
        {"Panel3", "Label8", 16, true, false},    {"GroupBox1", "GroupBox1", 24, true, false},
        {"GroupBox1", "Label9", 24, true, false}, {"GroupBox1", "Button13", 24, true, false},
        {"Panel5", "Label11", 16, false, true},   {"Panel5", "Label12", 16, true, false},
        {"Panel5", "Edit9", 16, true, false},     {"Panel6", "Memo1", 11, false, false},
    };
    form->show();
    // Ends the test if the window does not get onto the screen, since the rows below are about
    // panels that are really shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const FontRow& row : rows) {
        SCOPED_TRACE(std::string(row.panel) + " / " + row.control);
        Widget(row.panel)->show();
        // Looked up after the show, because before the panel's first show the control may not
        // exist.
        const QFont font = Widget(row.control)->font();
        EXPECT_EQ(font.pixelSize(), row.pixelSize);
        EXPECT_EQ(font.bold(), row.bold);
        EXPECT_EQ(font.italic(), row.italic);
        // Hidden again so that a later row for the same panel shows it once more. The four rows of
        // panel1 thus check that its fonts also survive repeated showing.
        Widget(row.panel)->hide();
    }
    // The face of the search box is narrowed for its longest prompt only where it must be.
    const QFont prompt = Widget("Label9")->font();
    // The metrics come from the font alone, so the label's current text and width play no part.
    // The rows above hold the size at 24 pixels, which means a smaller size is no way to meet this
    // limit.
    EXPECT_LE(QFontMetrics(prompt).horizontalAdvance("Dati prenumele persoanei cautate: "), 321);
    // A second time changes nothing.
    form->BuildPanel(form->GroupBox1);
    // If a repeated build narrowed the font again or reset it, the two fonts would differ.
    EXPECT_EQ(Widget("Label9")->font(), prompt);
}

// What a screen reader announces for each control a user can reach: what a sighted user reads
// beside it, taken from the control that shows it: a caption, a prompt, a panel's title, the
// control's own hint or text, or the command that opened its panel.
TEST_F(Form1Layout, EveryReachableControlIsNamedByWhatIsShownBesideIt) {
    BuildPanels();
    // Asks Qt's accessibility layer for the name, as a screen reader would. The text for a control
    // without an interface equals none of the expected names, so such a control fails its row.
    auto name = [](QObject* control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        return face != nullptr ? face->text(QAccessible::Name) : QString("(no interface)");
    };
    // These three helpers read the expected text from the live window, so a changed caption needs
    // no change in the rows. They use the found control without a null check, which is why the
    // panels are built first.
    auto label = [this](const char* name) { return form->findChild<QLabel*>(name)->text(); };
    auto tip = [this](const char* name) { return form->findChild<QWidget*>(name)->toolTip(); };
    auto own = [this](const char* name) { return form->findChild<QPushButton*>(name)->text(); };
    struct NameRow {
        const char* control;
        // Copied while the table is being made, so a command run later in the test does not change
        // it.
        QString shownBeside;
    };
    // Memo1 has no caption beside it and takes the name of the menu item that opens its panel:
    // "&Readme" without the mnemonic sign gives "Readme". Edit5 goes by the title of its group box
    // until a search command sets the prompt.
    const NameRow rows[] = {
        {"Edit1", label("Label2")},
        {"Edit2", label("Label3")},
        {"Edit3", label("Label4")},
        {"Edit4", label("Label5")},
        {"Edit6", label("Label14")},
        {"Edit7", label("Label6")},
        {"Edit8", label("Label10")},
        {"Edit9", label("Label12")},
        {"Edit5", form->GroupBox1->title()},
        {"ComboBox1", label("Label11")},
        {"Memo1", form->Readme1->text().remove('&')},
        {"Calendar1", tip("Calendar1")},
        {"SpeedButton1", tip("SpeedButton1")},
        {"SpeedButton2", tip("SpeedButton2")},
        {"SpeedButton3", tip("SpeedButton3")},
        {"SpeedButton5", tip("SpeedButton5")},
        {"SpeedButton7", tip("SpeedButton7")},
        {"SpeedButton10", tip("SpeedButton10")},
        {"SpeedButton4", tip("SpeedButton4")},
        {"Button1", own("Button1")},
        {"Button2", own("Button2")},
        {"Button3", own("Button3")},
        {"Button4", own("Button4")},
        {"Button7", own("Button7")},
        {"Button8", own("Button8")},
    };
    QSet<QWidget*> named;
    for (const NameRow& row : rows) {
        SCOPED_TRACE(row.control);
        auto* control = form->findChild<QWidget*>(row.control);
        ASSERT_NE(control, nullptr);
        // Without this an empty caption and an empty name would match and the row would pass.
        EXPECT_FALSE(row.shownBeside.isEmpty());
        EXPECT_EQ(name(control), row.shownBeside);
        named.insert(control);
    }
    // The list's text field and its entries, which take the focus for it, answer to its name.
    EXPECT_EQ(name(form->ComboBox1->lineEdit()), label("Label11"));
    EXPECT_EQ(name(form->ComboBox1->listWidget()), label("Label11"));

    // An armed search box is named by its prompt.
    form->Prenume1->trigger();
    // Label9 is empty until a search command fills it, so its text is read after the trigger. The
    // prompt may end in a space, which the name does not carry, hence trimmed().
    EXPECT_EQ(name(form->Edit5), label("Label9").trimmed());
    EXPECT_FALSE(label("Label9").trimmed().isEmpty());

    // No control a user can reach is left without a name, the ones above or any other. The
    // media player is never shown.
    for (QWidget* control : form->ClientArea()->findChildren<QWidget*>()) {
        // The player's inner widgets are left out together with the player itself.
        if (control == form->MediaPlayer1 || form->MediaPlayer1->isAncestorOf(control)) {
            continue;
        }
        // The tool buttons take no focus but can be clicked, so being a button is enough to count
        // as reachable.
        const bool reachable = control->focusPolicy() != Qt::NoFocus ||
                               qobject_cast<QAbstractButton*>(control) != nullptr;
        // A control with a focus proxy hands the focus on to another widget, so no name is asked
        // of it.
        if (reachable && control->focusProxy() == nullptr) {
            EXPECT_FALSE(name(control).isEmpty())
                << control->objectName().toStdString() << " " << control->metaObject()->className();
        }
    }
}

TEST_F(Form1Layout, TextsOfTheControls) {
    BuildPanels();
    struct TextRow {
        const char* name;
        const char* text;
    };
    // Label9 and label1 start empty because commands set their text, such as the search prompt in
    // Label9.
    const TextRow texts[] = {
        {"Label2", "Nume"},
        {"Label3", "Prenume"},
        {"Label4", "Numar"},
        {"Label5", "Mail"},
        {"Label14", "Nume"},
        {"Label6", "Prenume"},
        {"Label10", "Numar"},
        {"Label12", "Mail"},
        {"Label7", "Sigur vrei sa stergi baza de date ?"},
        {"Label8", "Atentie!"},
        {"Label11", "Rezultatele cautarii..."},
        {"Label9", ""},
        {"label1", ""},
    };
    for (const TextRow& row : texts) {
        EXPECT_EQ(form->findChild<QLabel*>(row.name)->text().toStdString(), row.text) << row.name;
    }
    // Button7 and Button9 to Button13 share one group box and one caption, so their names alone
    // tell them apart.
    for (const char* ok : {"Button1", "Button7", "Button9", "Button10", "Button11", "Button12",
                           "Button13", "Button2", "Button8"}) {
        EXPECT_EQ(form->findChild<QPushButton*>(ok)->text(), "Ok") << ok;
    }
    EXPECT_EQ(form->Button3->text(), "Nu");
    EXPECT_EQ(form->Button4->text(), "Da");
    EXPECT_EQ(form->windowTitle(), "Varnel Quillo");
    EXPECT_EQ(form->findChild<QGroupBox*>("GroupBox1")->title(), "Cauta persoana");
    for (QLineEdit* readOnly : {form->Edit6, form->Edit7, form->Edit8, form->Edit9}) {
        EXPECT_TRUE(readOnly->isReadOnly()) << readOnly->objectName().toStdString();
    }
}

TEST_F(Form1Layout, ReadmeTextHasItsThirtyFiveLines) {
    form->BuildPanel(form->Panel6);
    const QStringList lines = form->Memo1->toPlainText().split('\n');
    // Fatal because the lines below are read by index, which a shorter text would not allow.
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines[0], "");
    // The spaces in front are part of the text and are compared with it.
    EXPECT_EQ(lines[1], QString(32, ' ') + "Varnel Quillo");
    EXPECT_EQ(lines[4], QString(25, ' ') + "Version 1.0   3-07-2002");
    const auto notice = lines.mid(9);
    EXPECT_EQ(
        std::count_if(notice.begin(), notice.end(), [](const QString& l) { return !l.isEmpty(); }),
        15);
    EXPECT_TRUE(form->Memo1->isReadOnly());
}

// Windowed controls stack in creation order, above every control painted on the parent.
TEST_F(Form1Layout, WindowedChildrenStackInCreationOrderAndStayThatWay) {
    const QStringList windowed = {"StatusBar1", "panel1", "Panel3",    "GroupBox1",
                                  "Panel5",     "Panel6", "Calendar1", "MediaPlayer1"};
    // Returns the windowed controls from bottom to top and, on the way, fails for any other child
    // that comes after the first of them.
    auto order = [this, &windowed] {
        QStringList names;
        bool sawWindowed = false;
        // Qt keeps a widget's children in stacking order with the topmost last, and raise() moves
        // a child to the end, so a change in stacking shows up in this list.
        for (QObject* child : form->ClientArea()->children()) {
            const QString name = child->objectName();
            const bool isWindowed = QStringList(windowed).contains(name);
            EXPECT_FALSE(sawWindowed && !isWindowed)
                << name.toStdString() << " lies above a windowed control";
            // Updated after the check, so that a windowed control may follow another one while a
            // painted control may not.
            sawWindowed = sawWindowed || isWindowed;
            if (isWindowed) {
                names << name;
            }
        }
        return names;
    };
    EXPECT_EQ(order(), windowed);
    // This order differs from that of creation, so a show that also raised its panel would change
    // the result.
    for (const char* name : {"Panel6", "panel1", "Panel5", "Panel3", "GroupBox1"}) {
        Widget(name)->show();
    }
    // Calendar1 is visible at load, so it is hidden first to make the next call a real show.
    form->Calendar1->hide();
    form->Calendar1->show();
    EXPECT_EQ(order(), windowed);
}

struct MenuRow {
    // Names and captions do not agree: Sterge1 reads "Adau&ga" and Add1 reads "&Iesi". Go by the
    // name and its handler, not by the words.
    const char* name;
    const char* caption;
    // The object name of the menu that holds the item, "MainMenu1" for the top level.
    const char* parent;
    const char* handler;  // nullptr for a submenu
};

// The order of the rows matters. It is the order of the walk, with a submenu's row right before
// the rows of its own items, and the two lists are compared as they stand.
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
    // Declared as std::function and captured by reference so that it can call itself for a
    // submenu.
    std::function<void(const QList<QAction*>&, const QString&)> walk =
        [&](const QList<QAction*>& actions, const QString& parent) {
            for (QAction* action : actions) {
                EXPECT_TRUE(action->shortcut().isEmpty());
                EXPECT_FALSE(action->isCheckable());
                EXPECT_FALSE(action->isSeparator());
                EXPECT_TRUE(action->isEnabled());
                if (QMenu* sub = action->menu()) {
                    // A submenu is recorded by its menu's name and title, not by those of its
                    // action. The menu Cauta1 gives "Cauta1|&Cauta|MainMenu1", and its first item
                    // then gives "Nume1|&Nume|Cauta1".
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
        // The whole list is compared, so a second handler run by the same item fails as well.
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
    // The handlers are those of menu items: SpeedButton1 and the item Sterge1 both run
    // Sterge1Click. A change to a menu command therefore changes its button too.
    const ToolRow tools[] = {
        {"SpeedButton1", "Adauga un numar in baza de date", "Sterge1Click", {28, 24}},
        {"SpeedButton2", "Sterge baza de date", "Sterge2Click", {16, 16}},
        {"SpeedButton3", "Cauta nume", "Nume1Click", {16, 16}},
        {"SpeedButton5", "Cauta prenume", "Prenume1Click", {16, 16}},
        {"SpeedButton7", "Afiseaza baza de date", "Tot1Click", {16, 16}},
        {"SpeedButton10", "Vizualizeaza calendar", "Calendar2Click", {18, 17}},
        {"SpeedButton4", "Iesi din program", "Add1Click", {16, 16}},
    };
    // Edit2 exists from this show on and can take the focus only while its panel is visible.
    form->panel1->show();
    form->Edit2->setFocus();
    QApplication::processEvents();
    // Fatal because the checks in the loop prove nothing unless Edit2 has the focus beforehand.
    ASSERT_EQ(QApplication::focusWidget(), form->Edit2);
    for (const ToolRow& row : tools) {
        SCOPED_TRACE(row.name);
        auto* button = form->findChild<QToolButton*>(row.name);
        EXPECT_EQ(button->toolTip(), row.hint);
        EXPECT_EQ(button->iconSize(), row.image);
        EXPECT_FALSE(button->isCheckable());
        EXPECT_EQ(HandlersRunBy([button] { QTest::mouseClick(button, Qt::LeftButton); }),
                  QStringList{row.handler});
        // This must hold even when the command opens another panel, as SpeedButton3 does with
        // GroupBox1.
        EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    }
}

TEST_F(Form1Layout, OnlyTheToolButtonsAndTheCalendarHaveTooltips) {
    // Unbuilt panels have no children, so a tooltip inside one would go unnoticed.
    BuildPanels();
    QStringList withTips;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty()) {
            withTips << widget->objectName();
        }
    }
    // Sorted as text, which puts SpeedButton10 before SpeedButton2, so the expected list has to
    // follow that order rather than the numbers.
    withTips.sort();
    QStringList expected = {"Calendar1",    "SpeedButton1", "SpeedButton10", "SpeedButton2",
                            "SpeedButton3", "SpeedButton4", "SpeedButton5",  "SpeedButton7"};
    EXPECT_EQ(withTips, expected);
    EXPECT_EQ(form->Calendar1->toolTip(), "Calendar");
    // findChildren does not return the window itself, so it is checked apart.
    EXPECT_TRUE(form->toolTip().isEmpty());
}

// Tries the main Enter key, the one on the keypad and Esc with the focus on seven targets: the
// window, two text fields, two buttons, the memo and the calendar. The panels come first because
// their controls do not exist before.
TEST_F(Form1Layout, EnterAndEscPressNoButton) {
    for (const char* panel : {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"}) {
        Widget(panel)->show();
    }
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
            target->setFocus();
            EXPECT_EQ(HandlersRunBy([&] { QTest::keyClick(target, key); }), QStringList())
                << target->objectName().toStdString() << " key " << key;
        }
    }
    // Catches buttons that were not among the targets. A push button in a dialog gets autoDefault
    // from Qt unless it is turned off, and Enter could then press it.
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
}

TEST_F(Form1Layout, ShowingAPanelMovesNoFocusAndTheCalendarHasItAtLoad) {
    // Without an active window focusWidget() would be null, so this comes before the first
    // comparison.
    QApplication::setActiveWindow(form.get());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Calendar1));
    for (const char* panel : {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"}) {
        Widget(panel)->show();
        // Lets pending events run first, so that a focus change put off by the show would be seen.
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
        // Proves that the show below is what makes the controls. A build at start-up would fail
        // here.
        EXPECT_TRUE(Widget(panel)->children().isEmpty());
        Widget(panel)->show();
        QApplication::processEvents();
        EXPECT_FALSE(Widget(panel)->children().isEmpty());
        for (const TControlRow& row : Form1Controls()) {
            if (std::string_view(row.parent) == panel) {
                ASSERT_NE(Widget(row.name), nullptr) << row.name;
                EXPECT_EQ(Widget(row.name)->parentWidget(), Widget(panel)) << row.name;
                EXPECT_EQ(Widget(row.name)->isVisible(), row.visible) << row.name;
            }
        }
    }
    // Inner widgets without a name are written as parent and class, such as "ComboBox1/QLineEdit".
    auto name = [](const QWidget* control) {
        return control->objectName().isEmpty() ? control->parentWidget()->objectName() + "/" +
                                                     control->metaObject()->className()
                                               : control->objectName();
    };
    QStringList chain;
    // Starts behind the window and follows the ring until it is back there. Widgets that take no
    // focus, such as labels, are in the ring too and are skipped below.
    for (QWidget* at = form->nextInFocusChain(); at != form.get(); at = at->nextInFocusChain()) {
        if (at->focusPolicy() != Qt::NoFocus) {
            chain << name(at);
        }
    }
    // The panels appear here in another order than they were shown in above, where Panel5 came
    // first and panel1 last. Hidden controls are listed as well, since the chain does not depend
    // on visibility.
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

TEST_F(Form1Layout, StatusBarPanelsAndTheirContent) {
    EXPECT_EQ(form->StatusBar1->PanelCount(), 3);
    EXPECT_EQ(form->StatusBar1->PanelRect(0).left(), 0);
    // With starts at 0, 500 and 610 the first two panels are 500 and 110 wide, and the last one
    // takes the rest.
    EXPECT_EQ(form->StatusBar1->PanelRect(1).left(), 500);
    EXPECT_EQ(form->StatusBar1->PanelRect(2).left(), 610);
    EXPECT_EQ(form->StatusBar1->PanelText(0), "");
    EXPECT_EQ(form->StatusBar1->PanelText(1), "");
    EXPECT_FALSE(form->StatusBar1->PanelText(2).isEmpty());

    // Widening the window stretches only the status bar and its last panel.
    form->resize(form->width() + 200, form->height() + 50);
    QApplication::processEvents();
    // The bar keeps its height of 34 and stays at the bottom. At load the client area is 541 high,
    // so the bar starts at 507 and moves down with the lower edge.
    EXPECT_EQ(form->StatusBar1->geometry(),
              QRect(0, form->ClientArea()->height() - 34, form->ClientArea()->width(), 34));
    // Unchanged starts mean that the first two panels kept their widths, so the added width went
    // to the last one.
    EXPECT_EQ(form->StatusBar1->PanelRect(1).left(), 500);
    EXPECT_EQ(form->StatusBar1->PanelRect(2).left(), 610);
    EXPECT_EQ(form->panel1->geometry(), QRect(184, 64, 353, 313));
}

TEST_F(Form1Layout, TimersRunFromCreationWithTheirIntervals) {
    struct TimerRow {
        const char* name;
        int interval;
        const char* handler;
    };
    // The intervals are in milliseconds, and the handler is the name that the form announces when
    // the timer fires.
    const TimerRow timers[] = {
        {"Timer1", 1000, "y"}, {"Timer2", 30000, "x"}, {"Timer3", 32000, "Timer3Timer"}};
    QList<QTimer*> all;
    for (const TimerRow& row : timers) {
        auto* timer = form->findChild<QTimer*>(row.name);
        ASSERT_NE(timer, nullptr) << row.name;
        EXPECT_TRUE(timer->isActive()) << row.name;
        EXPECT_FALSE(timer->isSingleShot()) << row.name;
        // Checked before the loop below, which restarts the timers with another interval.
        EXPECT_EQ(timer->interval(), row.interval) << row.name;
        all << timer;
    }
    // Each timer, hurried on its own, runs its handler.
    for (int i = 0; i < all.size(); ++i) {
        // All timers are stopped in each round, so that the handlers recorded come from the one
        // started next.
        for (QTimer* timer : all) {
            timer->stop();
        }
        QStringList ran = HandlersRunBy([&] {
            int fired = 0;
            // Qt calls slots in the order they were connected. The form connected its handler at
            // creation, so the handler has run by the time the count goes up.
            const auto counting = QObject::connect(all[i], &QTimer::timeout, [&fired] { ++fired; });
            // Sets the interval to 1 ms, so that not even the 32000 ms timer holds up the test.
            all[i]->start(1);
            EXPECT_TRUE(ProcessEventsUntil([&fired] { return fired >= 3; }));
            all[i]->stop();
            // The counter is a local variable held by reference, so the connection must not
            // outlive it.
            QObject::disconnect(counting);
        });
        ran.removeAll("init");  // the start-up, if the window became active meanwhile
        ASSERT_FALSE(ran.isEmpty()) << timers[i].name;
        EXPECT_EQ(ran.front(), timers[i].handler);
        // All the names left must be this one handler, so nothing else ran along with it.
        EXPECT_EQ(ran.count(timers[i].handler), ran.size());
    }
}

TEST_F(Form1Layout, ClosingWithTheCloseBoxEndsTheProgramWithoutAQuestion) {
    // Runs once exec() has started its loop. Closing the window before that would give the loop
    // nothing to end on.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    // If closing does not end the program, this ends the loop after five seconds with code 1, so
    // the test fails instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
    // The exit command asks with a "confirm" box and parts with an "inform" box; neither may
    // appear here. Boxes of another kind are let through.
    for (const RecordedBox& box : m_boxes->boxes) {
        EXPECT_NE(box.kind, "confirm");
        EXPECT_NE(box.kind, "inform");
    }
}

TEST(OKBottomDlg, IsLaidOutAndNeverShown) {
    TOKBottomDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(313, 214));
    // The buttons are 5 pixels apart and centred as a pair: 79 pixels are free on the left, and
    // 313 - (159 + 75) = 79 on the right.
    EXPECT_EQ(dialog.OKBtn->geometry(), QRect(79, 180, 75, 25));
    EXPECT_EQ(dialog.CancelBtn->geometry(), QRect(159, 180, 75, 25));
    // Unlike the push buttons of the main window, this one is the default and answers to Enter.
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
