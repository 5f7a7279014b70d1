// What a screen reader finds in the main window, read through Qt's own accessibility
// interfaces as the AT-SPI bridge reads them: the status bar's panels and the calendar's days
// as a sighted user reads them, each panel announced by its title when it appears (the erase
// question as an alert), presses that answer before the box they open runs, read-only boxes
// that no interface writes, and no focus stop without a role and a name.
#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "tests/support/ModalBoxCloser.h"
#include "tests/ui/FormStandIns.h"
#include "ui/Unit1.h"
#include "ui/accessible/Captions.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
};

std::vector<SeenEvent>* g_seen = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    if (g_seen != nullptr) {
        g_seen->push_back({event->type(), event->object(), event->child()});
    }
}

// The accessibility events raised while it lives, as a client of the bus would be told them.
// Qt raises none while no client listens, so it switches accessibility on, as a client does.
class AccessibleEvents {
  public:
    AccessibleEvents() {
        g_seen = &m_seen;
        m_previous = QAccessible::installUpdateHandler(&RecordEvent);
        Platform()->setActive(true);
    }
    ~AccessibleEvents() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        g_seen = nullptr;
    }
    bool Saw(QAccessible::Event type, QObject* object, int child = -1) const {
        return std::any_of(m_seen.begin(), m_seen.end(), [&](const SeenEvent& seen) {
            return seen.type == type && seen.object == object && seen.child == child;
        });
    }

  private:
    static QPlatformAccessibility* Platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    std::vector<SeenEvent> m_seen;
    QAccessible::UpdateHandler m_previous = nullptr;
};

QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QAccessibleInterface* face) {
    return face != nullptr ? face->text(QAccessible::Name) : QString("(none)");
}

class Accessibility : public testing::Test, protected FormWithStandIns {
  protected:
    Accessibility() { EXPECT_TRUE(ShowAndStart()); }

    // The menu entry of that action, as the menu's interface hands it to a client.
    QAccessibleInterface* MenuEntry(QMenu* menu, QAction* action) {
        QAccessibleInterface* face = Face(menu);
        return face->child(static_cast<int>(menu->actions().indexOf(action)));
    }
};

TEST_F(Accessibility, TheStatusBarReadsItsPanelsAndTellsWhenTheClockChanges) {
    QAccessibleInterface* bar = Face(form->StatusBar1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);

    form->StatusBar1->SetPanelText(1, QString());
    AccessibleEvents events;
    form->y(nullptr);
    const QString shownTime = form->StatusBar1->PanelText(1);
    ASSERT_FALSE(shownTime.isEmpty());
    EXPECT_TRUE(events.Saw(QAccessible::NameChanged, form->StatusBar1, 1));

    // The free panel, the clock, the program's name, then the size grip.
    ASSERT_EQ(bar->childCount(), 4);
    const QString expected[] = {QString(), shownTime, "Quillo 1.0"};
    for (int panel = 0; panel < 3; ++panel) {
        QAccessibleInterface* part = bar->child(panel);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->role(), QAccessible::StaticText);
        EXPECT_EQ(part->text(QAccessible::Name), expected[panel]);
        EXPECT_EQ(part->parent(), bar);
        EXPECT_EQ(bar->indexOfChild(part), panel);
        EXPECT_EQ(bar->child(panel), part) << "a part is made once";
        const QRect onScreen = part->rect();
        EXPECT_EQ(bar->childAt(onScreen.center().x(), onScreen.center().y()), part);
    }
    QAccessibleInterface* grip = bar->child(3);
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->role(), QAccessible::Grip);
    EXPECT_FALSE(grip->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(bar->indexOfChild(grip), 3);
}

// The clock says 22 December 2026, a Tuesday; the sheet's first row starts on Sunday 29
// November, whose cell stays empty.
TEST_F(Accessibility, TheCalendarIsAReadOnlyTableOfDaysUnderTheDayNamesWithTodaySelected) {
    TMonthCalendar* calendar = form->Calendar1;
    QAccessibleInterface* face = Face(calendar);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Table);
    EXPECT_EQ(face->text(QAccessible::Name), "Calendar");
    const QLocale locale = calendar->locale();
    EXPECT_EQ(face->text(QAccessible::Description), locale.standaloneMonthName(12) + " 2026");
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_TRUE(face->state().focusable);

    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 7);
    ASSERT_EQ(table->rowCount(), 6);
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* heading = face->child(column);
        EXPECT_EQ(heading->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(heading->text(QAccessible::Name), calendar->HeadingText(column));
    }
    EXPECT_EQ(face->child(0)->text(QAccessible::Name),
              locale.dayName(Qt::Sunday, QLocale::ShortFormat));

    struct DayRow {
        int row, column;
        QDate date;  // invalid: an empty cell
    };
    const DayRow days[] = {
        {0, 0, {}},
        {0, 2, QDate(2026, 12, 1)},
        {3, 2, QDate(2026, 12, 22)},
        {4, 4, QDate(2026, 12, 31)},
        {5, 6, {}},
    };
    for (const DayRow& day : days) {
        QAccessibleInterface* cell = table->cellAt(day.row, day.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        const QString name =
            day.date.isValid() ? locale.toString(day.date, QLocale::LongFormat) : QString();
        EXPECT_EQ(cell->text(QAccessible::Name), name) << day.row << "," << day.column;
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), day.row);
        EXPECT_EQ(place->columnIndex(), day.column);
        EXPECT_EQ(NameOf(place->columnHeaderCells().value(0)), calendar->HeadingText(day.column));
        EXPECT_EQ(place->isSelected(), day.date == QDate(2026, 12, 22));
        EXPECT_EQ(cell->state().selected, day.date == QDate(2026, 12, 22));
        EXPECT_EQ(
            cell->rect(),
            QRect(calendar->mapToGlobal(calendar->CellRect(day.row + 1, day.column).topLeft()),
                  calendar->CellRect(day.row + 1, day.column).size()));
    }
    ASSERT_EQ(table->selectedCellCount(), 1);
    EXPECT_EQ(table->selectedCells().value(0), table->cellAt(3, 2));

    // Nothing a client asks selects another day.
    EXPECT_FALSE(table->selectRow(0));
    EXPECT_FALSE(table->selectColumn(0));
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->CellRect(2, 3).center());
    EXPECT_EQ(calendar->SelectedDate(), QDate(2026, 12, 22));
    EXPECT_EQ(table->selectedCells().value(0), table->cellAt(3, 2));
}

// Each panel a command shows is named by its title and announced as it appears; the keyboard
// focus stays where it was.
TEST_F(Accessibility, APanelThatAppearsIsAnnouncedByItsTitleAndKeepsTheFocusWhereItWas) {
    // The results panel shows only with a match.
    form->Sterge1Click(nullptr);
    form->Edit1->setText("Popescu");
    form->Button1Click(nullptr);
    ASSERT_FALSE(form->panel1->isVisible());

    struct PanelRow {
        const char* command;
        void (TForm1::*run)(QObject*);
        std::function<QWidget*()> panel;
        QAccessible::Role role;
        QString name;
        QString description;
    };
    const PanelRow rows[] = {
        {"add", &TForm1::Sterge1Click, [this] { return form->panel1; }, QAccessible::Pane,
         "Adauga o persoana in baza da date.", ""},
        {"erase", &TForm1::Sterge2Click, [this] { return form->Panel3; }, QAccessible::AlertMessage,
         "Atentie!", "Sigur vrei sa stergi baza de date ?"},
        {"search", &TForm1::Nume1Click, [this] { return form->GroupBox1; }, QAccessible::Grouping,
         "Cauta persoana", ""},
        {"results", &TForm1::Tot1Click, [this] { return form->Panel5; }, QAccessible::Pane,
         "Rezultatele cautarii...", ""},
        {"read-me", &TForm1::Readme1Click, [this] { return form->Panel6; }, QAccessible::Pane,
         "Readme", ""},
    };
    for (const PanelRow& row : rows) {
        SCOPED_TRACE(row.command);
        QWidget* focused = QApplication::focusWidget();
        AccessibleEvents events;
        (form.get()->*row.run)(nullptr);
        QWidget* panel = row.panel();
        ASSERT_TRUE(panel->isVisible());
        EXPECT_TRUE(events.Saw(QAccessible::ObjectShow, panel));
        EXPECT_EQ(events.Saw(QAccessible::Alert, panel), row.role == QAccessible::AlertMessage);
        QAccessibleInterface* face = Face(panel);
        EXPECT_EQ(face->role(), row.role);
        EXPECT_EQ(face->text(QAccessible::Name), row.name);
        EXPECT_EQ(face->text(QAccessible::Description), row.description);
        EXPECT_EQ(QApplication::focusWidget(), focused);
        panel->hide();
    }
}

// A press through the action interface returns before the handler runs, and the handler then
// runs from the event loop as after a click; a click runs it at once, as it always did.
TEST_F(Accessibility, APressByTheActionInterfaceAnswersBeforeTheBoxItOpens) {
    struct PressRow {
        const char* control;
        std::function<QAccessibleInterface*()> face;
        QAccessible::Role role;
        QString name;
        const char* handler;
    };
    const PressRow rows[] = {
        {"exit tool button", [this] { return Face(form->SpeedButton4); }, QAccessible::PushButton,
         "Iesi din program", "Add1Click"},
        {"exit menu entry", [this] { return MenuEntry(form->File1, form->Add1); },
         QAccessible::MenuItem, "Iesi", "Add1Click"},
        {"colour menu entry", [this] { return MenuEntry(form->Ajutor1, form->Culoarebk1); },
         QAccessible::MenuItem, "Culoare fundal", "Culoarebk1Click"},
        {"add panel's Ok", [this] { return Face(form->Button1); }, QAccessible::PushButton, "Ok",
         "Button1Click"},
    };
    BuildPanels();
    for (const PressRow& row : rows) {
        SCOPED_TRACE(row.control);
        QAccessibleInterface* face = row.face();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), row.role);
        EXPECT_EQ(face->text(QAccessible::Name), row.name);
        QAccessibleActionInterface* action = face->actionInterface();
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));

        QSignalSpy started(form.get(), &TForm1::HandlerStarted);
        const std::size_t boxesBefore = m_boxes->boxes.size() + m_chooser->openedWith.size();
        action->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(started.count(), 0) << "the handler ran inside the client's call";
        EXPECT_EQ(m_boxes->boxes.size() + m_chooser->openedWith.size(), boxesBefore);
        QTRY_COMPARE(started.count(), 1);
        EXPECT_EQ(started.at(0).at(0).toString(), row.handler);
        EXPECT_EQ(m_boxes->boxes.size() + m_chooser->openedWith.size(), boxesBefore + 1)
            << "the box did not open";
    }

    QSignalSpy started(form.get(), &TForm1::HandlerStarted);
    form->SpeedButton4->click();
    EXPECT_EQ(started.count(), 1);
}

// Every button and menu entry of the window's tables that runs a handler: a press through its
// interface runs no handler inside the call, and then runs the row's own handler once.
TEST_F(Accessibility, EveryButtonAndMenuEntryAnswersAPressBeforeItsHandlerRuns) {
    BuildPanels();
    struct Pressable {
        QString name;
        QAccessibleInterface* face;
        const char* handler;
    };
    std::vector<Pressable> pressables;
    for (const TControlRow& row : Form1Controls()) {
        if (row.handler.handler != nullptr &&
            (row.kind == TControlKind::Button || row.kind == TControlKind::ToolButton)) {
            pressables.push_back(
                {row.name, Face(form->findChild<QWidget*>(row.name)), row.handler.name});
        }
    }
    for (const TMenuRow& row : Form1Menu()) {
        if (row.handler.handler != nullptr) {
            auto* action = form->findChild<QAction*>(row.name);
            auto* menu = qobject_cast<QMenu*>(action->parent());
            pressables.push_back({row.name, MenuEntry(menu, action), row.handler.name});
        }
    }
    // The about box is the one real modal box of the window; it is closed as soon as it opens.
    const ModalBoxCloser closer;
    for (const Pressable& pressable : pressables) {
        SCOPED_TRACE(pressable.name.toStdString());
        ASSERT_NE(pressable.face, nullptr);
        QAccessibleActionInterface* action = pressable.face->actionInterface();
        ASSERT_NE(action, nullptr);
        QSignalSpy started(form.get(), &TForm1::HandlerStarted);
        action->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(started.count(), 0);
        QTRY_COMPARE(started.count(), 1);
        EXPECT_EQ(started.at(0).at(0).toString(), pressable.handler);
    }
}

TEST_F(Accessibility, ReadOnlyBoxesRefuseEveryWriteAndEditableBoxesStayEditable) {
    BuildPanels();
    form->Edit6->setText("Popescu");
    struct BoxRow {
        QWidget* box;
        std::function<QString()> text;
        bool readOnly;
    };
    const BoxRow rows[] = {
        {form->Edit6, [this] { return form->Edit6->text(); }, true},
        {form->Memo1, [this] { return form->Memo1->toPlainText(); }, true},
        {form->Edit1, [this] { return form->Edit1->text(); }, false},
    };
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.box->objectName().toStdString());
        QAccessibleInterface* face = Face(row.box);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->state().readOnly, row.readOnly);
        EXPECT_EQ(face->state().editable, !row.readOnly);
        ASSERT_NE(face->textInterface(), nullptr);
        const QString before = row.text();
        EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()), before);
        EXPECT_EQ(face->editableTextInterface() == nullptr, row.readOnly);
        if (!row.readOnly) {
            continue;
        }
        face->setText(QAccessible::Value, "X");
        EXPECT_EQ(row.text(), before);
        // Selecting and moving the caret, which the keyboard may do too, still work.
        face->textInterface()->setSelection(0, 0, 3);
        int start = -1, end = -1;
        face->textInterface()->selection(0, &start, &end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 3));
        face->textInterface()->setCursorPosition(2);
        EXPECT_EQ(face->textInterface()->cursorPosition(), 2);
        EXPECT_EQ(row.text(), before);
    }
}

// Every control the focus can reach, hidden panels' included, says what it is and what it is
// called; the results' combo box is one combo box named by the list's title.
TEST_F(Accessibility, EveryFocusStopHasARoleAndAName) {
    BuildPanels();
    QStringList nameless;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || control->isWindow()) {
            continue;
        }
        QAccessibleInterface* face = Face(control);
        const QString what =
            control->objectName() + " (" + control->metaObject()->className() + ")";
        if (face == nullptr || face->role() == QAccessible::Client ||
            face->role() == QAccessible::NoRole || face->text(QAccessible::Name).isEmpty()) {
            nameless << what;
        }
    }
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(", ").toStdString();
    EXPECT_EQ(Face(form->ComboBox1)->role(), QAccessible::ComboBox);
    EXPECT_EQ(NameOf(Face(form->ComboBox1)), "Rezultatele cautarii...");
}

// A caption is said without the marks of its access key, which is said apart.
TEST(AccessibleCaptions, AreSaidWithoutTheirAccessKeyMarks) {
    struct CaptionRow {
        const char* name;
        QString caption, said, key;
    };
    const CaptionRow rows[] = {
        {"marked_first_letter", "&Fisier", "Fisier", "Alt+F"},
        {"marked_inner_letter", "Cale&ndar", "Calendar", "Alt+N"},
        {"doubled_mark_is_one_ampersand", "Ana && Dan", "Ana & Dan", ""},
        {"mark_at_the_end_is_dropped", "Ok&", "Ok", ""},
        {"no_mark", "Ok", "Ok", ""},
    };
    for (const CaptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WithoutAccessKeys(row.caption), row.said);
        EXPECT_EQ(AccessKeyOf(row.caption), row.key);
    }
}

}  // namespace
