// The main window's controls as a user finds them at start-up: every control with its kind,
// parent, place, size and visibility, the fonts, the names a screen reader announces, the texts,
// the stacking of the windowed controls, the status bar, and the dialog that is never shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <string>

#include "tests/ui/Form1LayoutTesting.h"
#include "ui/Form1Layout.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MediaPlayerControl.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

// The places come from the window's own table of controls; this one says what each control is,
// where it belongs and whether it shows at load.
struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    bool visible;  // at load, as far as its parent goes
};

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
        if (const auto* panel = qobject_cast<const TBevelPanel*>(control->parentWidget())) {
            origin = panel->ClientOrigin();
        }
        const TControlRow* layout = ControlRowOf(row.name);
        ASSERT_NE(layout, nullptr);
        const TPlace place = layout->place;
        EXPECT_EQ(control->geometry().translated(-origin),
                  QRect(place.x, place.y, place.width, place.height));
        // Where the end-to-end tests click: the place counted through every panel above it.
        const TPlace inClient = PlaceInClientArea(row.name);
        EXPECT_EQ(QRect(control->mapTo(form->ClientArea(), QPoint(0, 0)), control->size()),
                  QRect(inClient.x, inClient.y, inClient.width, inClient.height));
        EXPECT_EQ(!control->isHidden(), row.visible);
        // A picture is as large as the control that shows it.
        if (const auto* picture = qobject_cast<const QLabel*>(control);
            picture != nullptr && !picture->pixmap().isNull()) {
            EXPECT_EQ(picture->pixmap().size(), control->size());
        }
    }
    // Every control of the window's table is in this list but the prompt, checked below.
    EXPECT_EQ(std::size(kControls) + 1, Form1Controls().size());
    // The prompt's place is free, so long as the whole of it can be read inside the box in the
    // box's font.
    const QLabel* prompt = form->findChild<QLabel*>("Label9");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(QRect(0, 0, 337, 169).contains(prompt->geometry()));
    for (const char* text :
         {"Dati prenumele persoanei cautate: ", "Dati numele persoanei cautate: "}) {
        EXPECT_LE(prompt->fontMetrics().horizontalAdvance(text), prompt->width()) << text;
    }
}

// The panels' controls have the fonts of the design from the panel's first show on; a panel
// that has never been shown may not have them yet.
TEST_F(Form1Layout, AShownPanelHasTheFontsOfItsDesign) {
    struct FontRow {
        const char* panel;
        const char* control;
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const FontRow& row : rows) {
        SCOPED_TRACE(std::string(row.panel) + " / " + row.control);
        Widget(row.panel)->show();
        const QFont font = Widget(row.control)->font();
        EXPECT_EQ(font.pixelSize(), row.pixelSize);
        EXPECT_EQ(font.bold(), row.bold);
        EXPECT_EQ(font.italic(), row.italic);
        Widget(row.panel)->hide();
    }
    // The face of the search box is narrowed for its longest prompt only where it must be.
    const QFont prompt = Widget("Label9")->font();
    EXPECT_LE(QFontMetrics(prompt).horizontalAdvance("Dati prenumele persoanei cautate: "), 321);
    // A second time changes nothing.
    form->BuildPanel(form->GroupBox1);
    EXPECT_EQ(Widget("Label9")->font(), prompt);
}

// What a screen reader announces for each control a user can reach: what a sighted user reads
// beside it, taken from the control that shows it: a caption, a prompt, a panel's title, the
// control's own hint or text, or the command that opened its panel.
TEST_F(Form1Layout, EveryReachableControlIsNamedByWhatIsShownBesideIt) {
    BuildPanels();
    auto name = [](QObject* control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        return face != nullptr ? face->text(QAccessible::Name) : QString("(no interface)");
    };
    auto label = [this](const char* name) { return form->findChild<QLabel*>(name)->text(); };
    auto tip = [this](const char* name) { return form->findChild<QWidget*>(name)->toolTip(); };
    auto own = [this](const char* name) { return form->findChild<QPushButton*>(name)->text(); };
    struct NameRow {
        const char* control;
        QString shownBeside;
    };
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
        EXPECT_FALSE(row.shownBeside.isEmpty());
        EXPECT_EQ(name(control), row.shownBeside);
        named.insert(control);
    }
    // The list's text field and its entries, which take the focus for it, answer to its name.
    EXPECT_EQ(name(form->ComboBox1->lineEdit()), label("Label11"));
    EXPECT_EQ(name(form->ComboBox1->listWidget()), label("Label11"));

    // An armed search box is named by its prompt.
    form->Prenume1->trigger();
    EXPECT_EQ(name(form->Edit5), label("Label9").trimmed());
    EXPECT_FALSE(label("Label9").trimmed().isEmpty());

    // No control a user can reach is left without a name, the ones above or any other. The
    // media player is never shown.
    for (QWidget* control : form->ClientArea()->findChildren<QWidget*>()) {
        if (control == form->MediaPlayer1 || form->MediaPlayer1->isAncestorOf(control)) {
            continue;
        }
        const bool reachable = control->focusPolicy() != Qt::NoFocus ||
                               qobject_cast<QAbstractButton*>(control) != nullptr;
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
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines[0], "");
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
    auto order = [this, &windowed] {
        QStringList names;
        bool sawWindowed = false;
        for (QObject* child : form->ClientArea()->children()) {
            const QString name = child->objectName();
            const bool isWindowed = QStringList(windowed).contains(name);
            EXPECT_FALSE(sawWindowed && !isWindowed)
                << name.toStdString() << " lies above a windowed control";
            sawWindowed = sawWindowed || isWindowed;
            if (isWindowed) {
                names << name;
            }
        }
        return names;
    };
    EXPECT_EQ(order(), windowed);
    for (const char* name : {"Panel6", "panel1", "Panel5", "Panel3", "GroupBox1"}) {
        Widget(name)->show();
    }
    form->Calendar1->hide();
    form->Calendar1->show();
    EXPECT_EQ(order(), windowed);
}

TEST_F(Form1Layout, StatusBarPanelsAndTheirContent) {
    EXPECT_EQ(form->StatusBar1->PanelCount(), 3);
    EXPECT_EQ(form->StatusBar1->PanelRect(0).left(), 0);
    EXPECT_EQ(form->StatusBar1->PanelRect(1).left(), 500);
    EXPECT_EQ(form->StatusBar1->PanelRect(2).left(), 610);
    EXPECT_EQ(form->StatusBar1->PanelText(0), "");
    EXPECT_EQ(form->StatusBar1->PanelText(1), "");
    EXPECT_FALSE(form->StatusBar1->PanelText(2).isEmpty());

    // Widening the window stretches only the status bar and its last panel.
    form->resize(form->width() + 200, form->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(form->StatusBar1->geometry(),
              QRect(0, form->ClientArea()->height() - 34, form->ClientArea()->width(), 34));
    EXPECT_EQ(form->StatusBar1->PanelRect(1).left(), 500);
    EXPECT_EQ(form->StatusBar1->PanelRect(2).left(), 610);
    EXPECT_EQ(form->panel1->geometry(), QRect(184, 64, 353, 313));
}

TEST(OKBottomDlg, IsLaidOutAndNeverShown) {
    TOKBottomDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(313, 214));
    EXPECT_EQ(dialog.OKBtn->geometry(), QRect(79, 180, 75, 25));
    EXPECT_EQ(dialog.CancelBtn->geometry(), QRect(159, 180, 75, 25));
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
