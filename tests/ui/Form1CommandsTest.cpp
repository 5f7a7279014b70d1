// The commands that drive the panels and dialogs, the exit question, and the window colour and
// calendar settings, through the window with stand-ins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/DriveControls.h"
#include "tests/ui/Form1CommandsTesting.h"
#include "tests/ui/FormStandIns.h"
#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/StatusBar.h"

namespace {

namespace fs = std::filesystem;

// Table of commands run on one window. Each row sets the panels itself, gives the command and
// compares the whole set of visible panels, so a command that touches a panel it should leave
// alone fails as well.
TEST_F(Form1Commands, EachCommandShowsAndHidesItsPanelsAndPlaysItsCue) {
    struct Row {
        const char* source;               // menu item or button clicked
        std::vector<const char*> before;  // panels open before
        std::set<std::string> after;
        std::vector<std::string> cues;  // each with the add panel as the player's display
    };
    // Rows start with unrelated panels open where that matters. Button2, for example, starts with
    // Panel5, GroupBox1 and Panel6 open and must end with Panel6 alone, so it closes two panels
    // and leaves the third.
    const Row rows[] = {
        {"Sterge1", {}, {"panel1"}, {}},
        {"SpeedButton1", {"Panel6"}, {"panel1", "Panel6"}, {}},
        {"Sterge2", {}, {"Panel3"}, {"wavfiles/ricochet.wav"}},
        {"SpeedButton2", {"Panel3"}, {"Panel3"}, {"wavfiles/ricochet.wav"}},
        {"Button3", {"Panel3", "panel1"}, {"panel1"}, {"wavfiles/projctor.wav"}},
        {"Readme1", {"Panel5"}, {"Panel5", "Panel6"}, {}},
        {"Button8", {"Panel6", "panel1"}, {"panel1"}, {}},
        {"Nume1", {"Panel5"}, {"Panel5", "GroupBox1"}, {}},
        {"Button2", {"Panel5", "GroupBox1", "Panel6"}, {"Panel6"}, {}},
    };
    for (const Row& row : rows) {
        // The window is shared by the rows, so what the previous command left open is hidden
        // before this row's own panels are shown.
        for (const char* name : kPanels) {
            form->findChild<QWidget*>(name)->hide();
        }
        for (const char* name : row.before) {
            form->findChild<QWidget*>(name)->show();
        }
        m_audio.calls.clear();
        // A source is either a menu action or a button. If no action has that name it is taken for
        // a button and clicked.
        if (form->findChild<QAction*>(row.source) != nullptr) {
            Trigger(form.get(), row.source);
        } else {
            Click(form.get(), row.source);
        }
        EXPECT_EQ(VisiblePanels(), row.after) << row.source;
        // The display is checked just for rows that play a cue, since the player may still hold
        // the display set by an earlier row.
        const bool played = !row.cues.empty();
        EXPECT_EQ(Cues(), row.cues) << row.source;
        if (played) {
            EXPECT_EQ(form->Player().Display(), form->panel1) << row.source;
        }
    }
    // The boxes are not cleared between rows, so this one check covers all the commands above.
    EXPECT_TRUE(m_boxes->boxes.empty());
}

TEST_F(Form1Commands, TheAddCommandOpensAFreshPanel) {
    // The calendar has the focus before the panel opens and must have it at the end, although text
    // was typed into one of the panel's boxes in between.
    form->Calendar1->setFocus();
    Trigger(form.get(), "Sterge1");
    TypeInto(form.get(), "Edit1", "typed");
    // One label is hidden by hand, so the visibility check below passes only if the second command
    // shows the labels again.
    form->Label4->hide();
    Trigger(form.get(), "Sterge1");  // a second time: the typed text is lost
    EXPECT_EQ(form->label1->text(), "Adauga o persoana in baza da date.");
    EXPECT_TRUE(form->label1->isVisible());
    for (QLabel* label : {form->Label2, form->Label3, form->Label4, form->Label5}) {
        EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
    }
    EXPECT_EQ(form->Label5->text(), "Mail");
    for (QLineEdit* box : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    }
    EXPECT_TRUE(form->Calendar1->hasFocus());
}

// A cue that cannot be opened raises an error that leaves the handler, so steps before the cue
// have taken effect and steps after it have not. Each command here places its cue differently,
// which makes the stopping point visible.
TEST_F(Form1Commands, AFailingCueEndsTheCommandAtThatStep) {
    m_audio.missing = {"wavfiles/ricochet.wav", "wavfiles/projctor.wav", "wavfiles/musicacl.wav"};
    Trigger(form.get(), "Sterge2");
    EXPECT_TRUE(form->Panel3->isVisible());  // shown before the cue
    Click(form.get(), "Button3");
    EXPECT_FALSE(form->Panel3->isVisible());  // hidden before the cue
    Trigger(form.get(), "Despre1");           // the about box does not open
    Trigger(form.get(), "Add1");              // nothing is asked
    // Four commands give four reports. As each is of kind "error", the exit command did not get as
    // far as its "confirm" question.
    ASSERT_EQ(m_boxes->boxes.size(), 4u);
    for (const RecordedBox& box : m_boxes->boxes) {
        EXPECT_EQ(box.kind, "error");
    }
    EXPECT_EQ(m_boxes->boxes[3].text, "Couldn't open wavfiles/musicacl.wav.");

    // The second cue of the exit fails: no parting message, the program goes on.
    m_audio.missing = {"wavfiles/glass.wav"};
    // With the list of missing files replaced, the first exit cue opens again and the question is
    // answered yes. The run then stops at glass.wav, so the boxes are the question and the error,
    // with no "inform" and the window still open.
    m_boxes->boxes.clear();
    m_boxes->confirmAnswer = true;
    Click(form.get(), "SpeedButton4");
    ASSERT_EQ(m_boxes->boxes.size(), 2u);
    EXPECT_EQ(m_boxes->boxes[0].kind, "confirm");
    EXPECT_EQ(m_boxes->boxes[1].kind, "error");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Form1Commands, TheExitQuestion) {
    Trigger(form.get(), "Add1");
    EXPECT_EQ(m_boxes->boxes,
              (std::vector<RecordedBox>{
                  {"confirm", "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?"}}));
    EXPECT_EQ(Cues(), std::vector<std::string>{"wavfiles/musicacl.wav"});
    EXPECT_TRUE(form->isVisible());

    m_boxes->boxes.clear();
    m_boxes->confirmAnswer = true;
    Trigger(form.get(), "Add1");
    EXPECT_EQ(m_boxes->boxes,
              (std::vector<RecordedBox>{
                  {"confirm", "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?"},
                  {"inform", "Iti multumesc ca mi-ai folosit programul !"}}));
    // The look at the cues in the first round emptied the recording, so both files listed here
    // belong to the second round.
    EXPECT_EQ(Cues(), (std::vector<std::string>{"wavfiles/musicacl.wav", "wavfiles/glass.wav"}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Commands, TheAboutBoxOpensAfterItsCueAndLeavesTheWindowAsItWas) {
    bool opened = false;
    // The timer is set before the command because a modal box keeps control until it is closed.
    // The timer then fires inside the box's own event loop, where it can inspect and close it.
    QTimer::singleShot(50, [&] {
        QWidget* box = QApplication::activeModalWidget();
        opened = qobject_cast<TAboutBox*>(box) != nullptr;
        // Whatever box is open gets Escape, even one of the wrong type, so that a failure shows in
        // the expectation below and does not leave the test waiting on a modal box.
        if (box) {
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    Trigger(form.get(), "Despre1");
    EXPECT_TRUE(opened);
    EXPECT_EQ(Cues(), std::vector<std::string>{"wavfiles/ricochet.wav"});
    EXPECT_TRUE(VisiblePanels().empty());
    EXPECT_TRUE(m_boxes->boxes.empty());
    EXPECT_EQ(form->findChildren<TAboutBox*>().size(), 0);  // freed once closed
}

// The settings

TEST_F(Form1Commands, TheColourCommandAppliesAndSavesTheColour) {
    // The rows run in order on one window and build on each other: the colour confirmed in one row
    // is the one the next starts from.
    struct Row {
        const char* name;
        const char* fileBefore;  // what the settings file holds as the command starts
        StandInColorChooser::Answer answer;
        QColor chosen;
        std::string saved;
        std::vector<RecordedBox> boxes;
    };
    // Each row starts from a file that differs from what it must save, so that a command that
    // saves nothing fails its row.
    const Row rows[] = {
        {"cancel_saves_the_button_face",
         "garbage kept until the first save",
         StandInColorChooser::Answer::Cancel,
         {},
         "-2147483633\r\n",
         {}},
        {"confirm_blue",
         "-2147483633\r\n",
         StandInColorChooser::Answer::Confirm,
         QColor(0, 0, 255),
         "16711680\r\n",
         {}},
        {"failure_keeps_and_saves",
         "255\r\n",
         StandInColorChooser::Answer::Fail,
         {},
         "16711680\r\n",
         {{"message", "Color selection dialog failed to load."}}},
        {"confirm_red",
         "16711680\r\n",
         StandInColorChooser::Answer::Confirm,
         QColor(255, 0, 0),
         "255\r\n",
         {}},
    };
    // The saved number comes from the window, not from the file. In the failure row the file holds
    // 255, which is red, yet 16711680 is written, because the window is still blue from the row
    // before. Blue sits in the third byte: 255 * 65536 = 16711680. Red sits in the lowest, so it
    // is 255.
    for (const Row& row : rows) {
        m_folder.Write("database/options.txt", row.fileBefore);
        m_boxes->boxes.clear();
        m_chooser->answer = row.answer;
        m_chooser->chosen = row.chosen;
        Trigger(form.get(), "Culoarebk1");
        EXPECT_EQ(m_folder.Read("database/options.txt"), row.saved) << row.name;
        EXPECT_EQ(m_boxes->boxes, row.boxes) << row.name;
    }
    // The chooser opened on the window's colour each time, a system colour as its RGB value.
    ASSERT_EQ(m_chooser->openedWith.size(), 4u);
    // One entry is recorded per row. Entry 2 belongs to the failure row, which opened on the blue
    // confirmed in row 1.
    EXPECT_EQ(m_chooser->openedWith[0], QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(m_chooser->openedWith[2], QColor(0, 0, 255));
    EXPECT_EQ(ClientColor(), QColor(255, 0, 0));
    EXPECT_TRUE(Cues().empty());

    // A folder that cannot be written: the colour stays on the window but is not saved.
    fs::remove_all("database");
    // The colour is applied before it is saved, so a failing save still leaves the window green. A
    // missing folder is reported as "Invalid filename.", unlike a missing file in a folder that
    // exists.
    m_chooser->answer = StandInColorChooser::Answer::Confirm;
    m_chooser->chosen = QColor(0, 255, 0);
    m_boxes->boxes.clear();
    Trigger(form.get(), "Culoarebk1");
    EXPECT_EQ(m_boxes->boxes, (std::vector<RecordedBox>{{"error", "Invalid filename."}}));
    EXPECT_EQ(ClientColor(), QColor(0, 255, 0));
}

// The window's colour is the client area's; the status bar keeps its own button face.
TEST_F(Form1Commands, TheWindowColourLeavesTheStatusBarAlone) {
    form->SetColor(255);
    // Rendered pixels are compared, not palettes, because a widget could hold the right palette
    // and still be painted in another colour.
    const QImage window = form->ClientArea()->grab().toImage();
    const QImage bar = form->StatusBar1->grab().toImage();
    EXPECT_EQ(QColor(window.pixel(400, 300)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(bar.pixel(250, bar.height() / 2)),
              QApplication::palette().color(QPalette::Button));
}

// The command reads the flag, flips it, writes it back and shows the calendar if the new value is
// not zero.
TEST_F(Form1Commands, TheCalendarCommandFlipsTheStoredFlag) {
    struct Row {
        std::string stored;
        std::string written;
        bool shown;
    };
    // The results fit one minus the flag, with both kept to a single byte: 1 gives 0, 2 gives 255,
    // and 256 counts as 0 and so gives 1. An empty file also counts as 0. In the last row blanks
    // around the number are ignored and the second line has no effect.
    const Row rows[] = {
        {"1\r\n", "0\r\n", false},  {"0\r\n", "1\r\n", true}, {"", "1\r\n", true},
        {"2\r\n", "255\r\n", true}, {"256", "1\r\n", true},   {" 1 \r\n0\r\n", "0\r\n", false},
    };
    for (const Row& row : rows) {
        m_folder.Write("database/vizualizeaza.txt", row.stored);
        Click(form.get(), "SpeedButton10");
        EXPECT_EQ(m_folder.Read("database/vizualizeaza.txt"), row.written) << row.stored;
        EXPECT_EQ(form->Calendar1->isVisible(), row.shown) << row.stored;
    }
    // The file, not the screen, decides: shown calendar, flag 0 written by hand.
    form->Calendar1->show();
    // Flipping what is on screen would hide the calendar here. Flipping the stored 0 gives 1, so
    // it stays shown.
    m_folder.Write("database/vizualizeaza.txt", "0\r\n");
    Trigger(form.get(), "Calendar2");
    EXPECT_TRUE(form->Calendar1->isVisible());
    EXPECT_EQ(m_folder.Read("database/vizualizeaza.txt"), "1\r\n");
    // A missing file: nothing written, the calendar as it was.
    fs::remove("database/vizualizeaza.txt");
    Trigger(form.get(), "Calendar2");
    // The list is compared whole and was not cleared since the start, so this also confirms that
    // none of the earlier rows raised a box.
    EXPECT_EQ(m_boxes->boxes, (std::vector<RecordedBox>{{"error", "File not found."}}));
    EXPECT_TRUE(form->Calendar1->isVisible());
    EXPECT_FALSE(fs::exists("database/vizualizeaza.txt"));
}

}  // namespace
