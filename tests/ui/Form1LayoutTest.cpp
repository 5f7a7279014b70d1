// The main window as a user finds it at start-up: every control with its kind, parent, place,
// size and visibility, the stacking of the windowed controls, the menu and what each item
// runs, tooltips, keys and focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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

#include "BevelPanel.h"
#include "FormStandIns.h"
#include "MonthCalendar.h"
#include "StatusBar.h"
#include "TempFolder.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

class Form1Layout : public testing::Test, protected FormWithStandIns {
  protected:
    Form1Layout() { EXPECT_TRUE(ShowAndStart()); }

    QWidget* Widget(const char* name) const {
        if (QString(name) == "Form1") {
            return form->ClientArea();
        }
        return form->findChild<QWidget*>(name);
    }

    // The handlers that ran while `act` ran, by name.
    QStringList HandlersRunBy(const std::function<void()>& act) {
        QSignalSpy spy(form.get(), &TForm1::HandlerStarted);
        act();
        QStringList names;
        for (const auto& call : spy) {
            names << call.at(0).toString();
        }
        return names;
    }
};

struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    int x, y, width, height;
    bool visible;  // at load, as far as its parent goes
};

const ControlRow kControls[] = {
    {"Bevel1", "TBevel", "Form1", 0, 8, 769, 497, true},
    {"Image1", "QLabel", "Form1", 0, 416, 235, 86, true},
    {"SpeedButton1", "QToolButton", "Form1", 8, 16, 25, 25, true},
    {"SpeedButton2", "QToolButton", "Form1", 32, 16, 25, 25, true},
    {"SpeedButton3", "QToolButton", "Form1", 64, 16, 25, 25, true},
    {"SpeedButton5", "QToolButton", "Form1", 88, 16, 25, 25, true},
    {"SpeedButton7", "QToolButton", "Form1", 120, 16, 25, 25, true},
    {"SpeedButton10", "QToolButton", "Form1", 144, 16, 25, 25, true},
    {"SpeedButton4", "QToolButton", "Form1", 176, 16, 25, 25, true},
    {"StatusBar1", "TStatusBar", "Form1", 0, 507, 770, 34, true},
    {"panel1", "TBevelPanel", "Form1", 184, 64, 353, 313, false},
    {"label1", "QLabel", "panel1", 8, 8, 331, 19, true},
    {"Label2", "QLabel", "panel1", 16, 48, 49, 20, true},
    {"Label3", "QLabel", "panel1", 16, 96, 75, 20, true},
    {"Label4", "QLabel", "panel1", 16, 144, 56, 20, false},
    {"Label5", "QLabel", "panel1", 16, 192, 36, 20, false},
    {"Edit1", "QLineEdit", "panel1", 144, 48, 129, 28, true},
    {"Edit2", "QLineEdit", "panel1", 144, 96, 129, 28, true},
    {"Edit3", "QLineEdit", "panel1", 144, 144, 129, 28, true},
    {"Edit4", "QLineEdit", "panel1", 144, 192, 129, 28, true},
    {"Button1", "QPushButton", "panel1", 168, 240, 65, 49, true},
    {"Panel3", "TBevelPanel", "Form1", 192, 144, 377, 145, false},
    {"Label7", "QLabel", "Panel3", 40, 32, 297, 31, true},
    {"Image5", "QLabel", "Panel3", 272, 88, 30, 32, true},
    {"Button3", "QPushButton", "Panel3", 152, 72, 49, 41, true},
    {"Button4", "QPushButton", "Panel3", 104, 72, 49, 41, true},
    {"Panel4", "TBevelPanel", "Panel3", 0, -8, 377, 33, true},
    {"Label8", "QLabel", "Panel4", 16, 8, 58, 16, true},
    {"GroupBox1", "QGroupBox", "Form1", 224, 128, 337, 169, false},
    {"Image4", "QLabel", "GroupBox1", 248, 56, 40, 30, true},
    {"Edit5", "QLineEdit", "GroupBox1", 64, 64, 129, 46, true},
    {"Button7", "QPushButton", "GroupBox1", 216, 112, 49, 33, false},
    {"Button9", "QPushButton", "GroupBox1", 216, 112, 49, 33, false},
    {"Button10", "QPushButton", "GroupBox1", 216, 112, 49, 33, false},
    {"Button11", "QPushButton", "GroupBox1", 216, 112, 49, 33, false},
    {"Button12", "QPushButton", "GroupBox1", 216, 112, 49, 33, false},
    {"Button13", "QPushButton", "GroupBox1", 216, 112, 49, 33, false},
    {"Panel5", "TBevelPanel", "Form1", 144, 96, 465, 345, false},
    {"Label11", "QLabel", "Panel5", 24, 16, 192, 22, true},
    {"ComboBox1", "TSimpleComboBox", "Panel5", 24, 72, 169, 209, true},
    {"Panel2", "TBevelPanel", "Panel5", 208, 72, 225, 209, true},
    {"Button2", "QPushButton", "Panel5", 368, 288, 41, 33, true},
    {"Label14", "QLabel", "Panel2", 16, 32, 49, 20, true},
    {"Label6", "QLabel", "Panel2", 16, 72, 75, 20, true},
    {"Label10", "QLabel", "Panel2", 16, 112, 56, 20, true},
    {"Label12", "QLabel", "Panel2", 16, 157, 36, 20, true},
    {"Image2", "QLabel", "Panel2", 80, 176, 32, 32, true},
    {"Edit6", "QLineEdit", "Panel2", 112, 24, 97, 28, true},
    {"Edit7", "QLineEdit", "Panel2", 112, 64, 97, 28, true},
    {"Edit8", "QLineEdit", "Panel2", 112, 104, 97, 28, true},
    {"Edit9", "QLineEdit", "Panel2", 112, 144, 97, 28, true},
    {"Panel6", "TBevelPanel", "Form1", 168, 48, 497, 417, false},
    {"Image3", "QLabel", "Panel6", 224, 352, 54, 32, true},
    {"Memo1", "QPlainTextEdit", "Panel6", 24, 32, 449, 297, true},
    {"Button8", "QPushButton", "Panel6", 400, 352, 41, 33, true},
    {"Calendar1", "TMonthCalendar", "Form1", 576, 8, 185, 225, true},
    {"MediaPlayer1", "TMediaPlayerControl", "Form1", 16, 272, 253, 41, false},
};

TEST_F(Form1Layout, EveryControlHasItsKindParentPlaceSizeAndVisibility) {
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
        EXPECT_EQ(control->geometry().translated(-origin),
                  QRect(row.x, row.y, row.width, row.height));
        EXPECT_EQ(!control->isHidden(), row.visible);
    }
    // The prompt's place is free, so long as the whole of it can be read inside the box.
    const QLabel* prompt = form->findChild<QLabel*>("Label9");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(QRect(0, 0, 337, 169).contains(prompt->geometry()));
    for (const char* text :
         {"Dati prenumele persoanei cautate: ", "Dati numele persoanei cautate: "}) {
        EXPECT_LE(prompt->fontMetrics().horizontalAdvance(text), prompt->width()) << text;
    }
}

TEST_F(Form1Layout, TextsOfTheControls) {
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

struct MenuRow {
    const char* name;
    const char* caption;
    const char* parent;
    const char* handler;  // nullptr for a submenu
};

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
    std::function<void(const QList<QAction*>&, const QString&)> walk =
        [&](const QList<QAction*>& actions, const QString& parent) {
            for (QAction* action : actions) {
                EXPECT_TRUE(action->shortcut().isEmpty());
                EXPECT_FALSE(action->isCheckable());
                EXPECT_FALSE(action->isSeparator());
                EXPECT_TRUE(action->isEnabled());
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
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    closer.start(20);
    for (const MenuRow& row : kMenu) {
        if (row.handler == nullptr) {
            continue;
        }
        auto* action = form->findChild<QAction*>(row.name);
        ASSERT_NE(action, nullptr) << row.name;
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
    form->panel1->show();
    form->Edit2->setFocus();
    QApplication::processEvents();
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
    QStringList withTips;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty()) {
            withTips << widget->objectName();
        }
    }
    withTips.sort();
    QStringList expected = {"Calendar1",    "SpeedButton1", "SpeedButton10", "SpeedButton2",
                            "SpeedButton3", "SpeedButton4", "SpeedButton5",  "SpeedButton7"};
    EXPECT_EQ(withTips, expected);
    EXPECT_EQ(form->Calendar1->toolTip(), "Calendar");
    EXPECT_TRUE(form->toolTip().isEmpty());
}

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
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
}

TEST_F(Form1Layout, ShowingAPanelMovesNoFocusAndTheCalendarHasItAtLoad) {
    QApplication::setActiveWindow(form.get());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Calendar1));
    for (const char* panel : {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"}) {
        Widget(panel)->show();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->Calendar1)) << panel;
    }
}

TEST_F(Form1Layout, TabOrderFollowsThePanelsAndEndsAtTheCalendar) {
    const QList<QWidget*> expected = {
        form->Edit1,    form->Edit2,    form->Edit3,    form->Edit4,    form->Button1,
        form->Button3,  form->Button4,  form->Edit5,    form->Button7,  form->Button9,
        form->Button10, form->Button11, form->Button12, form->Button13, form->Edit6,
        form->Edit7,    form->Edit8,    form->Edit9,    form->Button2,  form->Memo1,
        form->Button8,  form->Calendar1};
    QList<QWidget*> chain;
    QWidget* at = form->Edit1;
    do {
        if (expected.contains(at) && !chain.contains(at)) {
            chain << at;
        }
        at = at->nextInFocusChain();
    } while (at != form->Edit1);
    EXPECT_EQ(chain, expected);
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

TEST_F(Form1Layout, TimersRunFromCreationWithTheirIntervals) {
    struct TimerRow {
        const char* name;
        int interval;
        const char* handler;
    };
    const TimerRow timers[] = {
        {"Timer1", 1000, "y"}, {"Timer2", 30000, "x"}, {"Timer3", 32000, "Timer3Timer"}};
    QList<QTimer*> all;
    for (const TimerRow& row : timers) {
        auto* timer = form->findChild<QTimer*>(row.name);
        ASSERT_NE(timer, nullptr) << row.name;
        EXPECT_TRUE(timer->isActive()) << row.name;
        EXPECT_FALSE(timer->isSingleShot()) << row.name;
        EXPECT_EQ(timer->interval(), row.interval) << row.name;
        all << timer;
    }
    // Each timer, hurried on its own, runs its handler.
    for (int i = 0; i < all.size(); ++i) {
        for (QTimer* timer : all) {
            timer->stop();
        }
        QStringList ran = HandlersRunBy([&] {
            all[i]->start(1);
            QTest::qWait(30);
            all[i]->stop();
        });
        ran.removeAll("init");  // the start-up, if the window became active meanwhile
        ASSERT_FALSE(ran.isEmpty()) << timers[i].name;
        EXPECT_EQ(ran.front(), timers[i].handler);
        EXPECT_EQ(ran.count(timers[i].handler), ran.size());
    }
}

TEST_F(Form1Layout, ClosingWithTheCloseBoxEndsTheProgramWithoutAQuestion) {
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
    for (const RecordedBox& box : m_boxes->boxes) {
        EXPECT_NE(box.kind, "confirm");
        EXPECT_NE(box.kind, "inform");
    }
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
