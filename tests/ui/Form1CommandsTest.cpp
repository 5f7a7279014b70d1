// The commands that drive the panels and dialogs, the exit question, the window colour and
// calendar settings, and adding and erasing persons, through the window with stand-ins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "store/RollbackJournal.h"
#include "tests/support/DriveControls.h"
#include "tests/support/PersonFiles.h"
#include "tests/ui/FormStandIns.h"
#include "ui/About.h"
#include "ui/SystemColors.h"
#include "ui/Unit1.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/StatusBar.h"

namespace {

namespace fs = std::filesystem;

// The names go to findChild, whose result is used at once without a null check, so each must match
// the object name of a widget in the window. The table test hides this whole list before each row,
// so a panel missing here would be neither reset nor reported.
const char* const kPanels[] = {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"};

class Form1Commands : public testing::Test, protected FormWithStandIns {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // window that did not start.
        ASSERT_TRUE(ShowAndStart());
        // Starting the window plays its opening cue, and both recordings are emptied so that a
        // test sees just what its own commands cause.
        m_audio.calls.clear();
        m_boxes->boxes.clear();
    }

    // A child widget counts as visible when its ancestors are shown too, so this needs the window
    // on screen. The result is a set, so the order in kPanels does not affect the comparisons.
    std::set<std::string> VisiblePanels() const {
        std::set<std::string> shown;
        for (const char* name : kPanels) {
            if (form->findChild<QWidget*>(name)->isVisible()) {
                shown.insert(name);
            }
        }
        return shown;
    }

    // The cue files opened since the last look.
    std::vector<std::string> Cues() {
        // The list is copied before the calls are wiped. A look therefore uses up what it returns:
        // a second one straight after gives an empty list, and a test can call this just to
        // discard earlier cues.
        std::vector<std::string> cues = m_audio.Opened();
        m_audio.calls.clear();
        return cues;
    }

    // The colour is read from the client area's palette and not the window's, because the client
    // area is the widget that carries the window colour.
    QColor ClientColor() const { return form->ClientArea()->palette().color(QPalette::Window); }
};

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

// A window of its own whose settings files are prepared before it starts.
class StartUpWindow : public FormWithStandIns {
  public:
    // The files are written in the constructor because the start-up handler reads them; changes
    // made after Start would come too late for it. The base class is constructed first, so the
    // temporary folder already exists here.
    StartUpWindow(const char* options, const char* calendar) {
        Prepare("database/options.txt", options);
        Prepare("database/vizualizeaza.txt", calendar);
    }
    bool Start() { return ShowAndStart(); }
    TForm1& Form() { return *form; }
    // The reference points into the fixture and must not outlive it.
    const std::vector<RecordedBox>& Boxes() const { return m_boxes->boxes; }
    std::vector<std::string> OpenedCues() const { return m_audio.Opened(); }
    const TempFolder& Folder() const { return m_folder; }

  private:
    void Prepare(const char* file, const char* bytes) {
        // A null pointer stands for a missing file and "" for an empty one. The difference
        // matters: an empty settings file reads as 0, while a missing one is an error.
        if (bytes == nullptr) {
            fs::remove(file);
        } else {
            m_folder.Write(file, bytes);
        }
    }
};

// Start-up applies the colour, then the calendar flag, then plays the cue, and an error ends the
// sequence at that step. A bad options file thus leaves the calendar shown although its flag is 0,
// and a bad calendar file leaves the new colour in place but plays no cue.
TEST(Form1StartUp, StartUpAppliesTheStoredSettingsThenPlaysTheOpeningCue) {
    struct Row {
        const char* name;
        const char* options;   // nullptr: missing
        const char* calendar;  // nullptr: missing
        QColor color;          // invalid: the button face
        bool calendarShown;
        std::vector<RecordedBox> boxes;
        bool cue;
    };
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // Numbers may be decimal or, after a dollar sign, hexadecimal, so $FF and 255 give the same
    // red. 65280 is 255 * 256, which is green, and a flag of 7 shows the calendar just as 1 does.
    const Row rows[] = {
        {"red_and_hidden", "255\r\n", "0\r\n", QColor(255, 0, 0), false, {}, true},
        {"hexadecimal_red", "$FF\r\n", "1\r\n", QColor(255, 0, 0), true, {}, true},
        {"empty_options_is_black", "", "", QColor(0, 0, 0), false, {}, true},
        {"system_colour", "-2147483633\r\n", "7\r\n", buttonFace, true, {}, true},
        {"options_missing",
         nullptr,
         "0\r\n",
         buttonFace,
         true,
         {{"error", "File not found."}},
         false},
        {"options_not_a_number",
         "red\r\n",
         "0\r\n",
         buttonFace,
         true,
         {{"error", "Invalid numeric input."}},
         false},
        {"calendar_missing",
         "65280\r\n",
         nullptr,
         QColor(0, 255, 0),
         true,
         {{"error", "File not found."}},
         false},
        {"calendar_not_a_number",
         "65280\r\n",
         "yes\r\n",
         QColor(0, 255, 0),
         true,
         {{"error", "Invalid numeric input."}},
         false},
    };
    for (const Row& row : rows) {
        // Each row needs a window of its own, since the start-up handler runs once per window. The
        // fixture is destroyed at the end of the row, before the next one is built.
        StartUpWindow fixture(row.options, row.calendar);
        ASSERT_TRUE(fixture.Start()) << row.name;
        TForm1& form = fixture.Form();
        EXPECT_EQ(form.ClientArea()->palette().color(QPalette::Window), row.color) << row.name;
        EXPECT_EQ(form.Calendar1->isVisible(), row.calendarShown) << row.name;
        EXPECT_EQ(fixture.Boxes(), row.boxes) << row.name;
        EXPECT_EQ(fixture.OpenedCues(), row.cue ? std::vector<std::string>{"wavfiles/musicaop.wav"}
                                                : std::vector<std::string>{})
            << row.name;
    }
}

// A crash that stopped an add left a surname without its other fields, and the journal that
// undoes it: the start puts the files back before anything reads them.
TEST(Form1StartUp, AChangeACrashStoppedIsRolledBackAtTheStart) {
    StartUpWindow fixture("65280\r\n", "1\r\n");
    WritePersons(fixture.Folder(), {{"Pop", "Ana", "0722", "a"}});
    // The state is taken before the files are spoiled, as this is what the roll-back has to
    // restore.
    const PersonFileState before = ReadPersonFiles(fixture.Folder());
    fixture.Folder().Write(kSurnameFile, "Pop\r\nGhost\r\n");
    // The 5 is the length of the surname file before the add: "Pop" and its line end, 3 + 2 bytes.
    // Cutting the file back to that length removes the Ghost line.
    fixture.Folder().Write(kJournalFile, EncodeJournal({{0, false, 5, ""}}));
    ASSERT_TRUE(fixture.Start());
    EXPECT_EQ(fixture.Boxes(), std::vector<RecordedBox>{});
    EXPECT_EQ(ReadPersonFiles(fixture.Folder()), before);
    // The journal has to go once it is applied, because a later start that found it would undo
    // changes made since.
    EXPECT_FALSE(fs::exists(kJournalFile));
}

// Adding and erasing persons

class Form1Persons : public Form1Commands {
  protected:
    // Opening the panel empties its boxes, so what is typed becomes their whole content. The
    // fields follow the order of the box names and are given as UTF-8.
    void OpenAddPanelAndType(const PersonFields& fields) {
        Trigger(form.get(), "Sterge1");
        const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
        for (std::size_t f = 0; f < fields.size(); ++f) {
            TypeInto(form.get(), boxes[f], QString::fromUtf8(fields[f].c_str()));
        }
    }

    QStringList AddBoxes() const {
        return {form->Edit1->text(), form->Edit2->text(), form->Edit3->text(), form->Edit4->text()};
    }
};

TEST_F(Form1Persons, AddingStoresTheFourBoxesAndSaysSo) {
    WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"}});
    OpenAddPanelAndType({" Ştefan ", "", "0744 12", "s@x.ro"});
    Click(form.get(), "Button1");
    const PersonFileState expected = {"Pop\r\n \xAAtefan \r\n", "Ana\r\n\r\n",
                                      "0722\r\n0744 12\r\n", "ana@x.ro\r\ns@x.ro\r\n"};
    EXPECT_EQ(ReadPersonFiles(m_folder), expected);
    EXPECT_FALSE(form->panel1->isVisible());
    EXPECT_EQ(m_boxes->boxes,
              (std::vector<RecordedBox>{
                  {"message", "Persoana a fost adaugata cu succes in baza de date."}}));
    EXPECT_TRUE(Cues().empty());
    // Hiding the panel does not clear its boxes; that happens when it is next opened.
    EXPECT_EQ(AddBoxes(), (QStringList{QString::fromUtf8(" Ştefan "), "", "0744 12", "s@x.ro"}));
}

// A line break, a tab or a Ctrl-Z pasted into any box of the add panel is dropped: the person
// is stored without it, and the next person added stands on the next line of every file.
TEST_F(Form1Persons, ControlCharactersPastedIntoABoxAreDropped) {
    const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    const char* pastes[] = {"Given\r\nLine2", "Given\tLine2", "Given\x1ALine2", "Given\n"};
    // Each of the four boxes gets each of the four pastes. The index f picks both the box and the
    // field expected to differ.
    for (std::size_t f = 0; f < std::size(boxes); ++f) {
        for (const char* paste : pastes) {
            SCOPED_TRACE(std::string(boxes[f]) + " / " + testing::PrintToString(paste));
            // Fresh files for each round, so line positions do not depend on the rounds before.
            fs::remove_all("database");
            WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"}});
            OpenAddPanelAndType({"Ion", "Dan", "1", "d@x.ro"});
            auto* box = form->findChild<QLineEdit*>(boxes[f]);
            // The panel was filled with normal values first, so the other three fields are valid.
            // This box is emptied again so that the paste is all it holds.
            box->clear();
            QApplication::clipboard()->setText(QString::fromLatin1(paste));
            box->setFocus();
            QTest::keySequence(box, QKeySequence::Paste);
            const std::string pasted = std::string(paste) == "Given\n" ? "Given" : "GivenLine2";
            EXPECT_EQ(box->text().toStdString(), pasted);
            Click(form.get(), "Button1");
            // A second person is added because a stray line break would show up here: it would
            // push this person one line down in that one file and mix the fields of different
            // persons.
            OpenAddPanelAndType({"Lup", "Eva", "2", "e@x.ro"});
            Click(form.get(), "Button1");

            std::vector<PersonFields> expected = {{"Pop", "Ana", "0722", "ana@x.ro"},
                                                  {"Ion", "Dan", "1", "d@x.ro"},
                                                  {"Lup", "Eva", "2", "e@x.ro"}};
            // Person 1 is Ion, the one whose field f was replaced by the paste.
            expected[1][f] = pasted;
            EXPECT_EQ(LoadPersons(), expected);
        }
    }
}

// Storing a person touches four files, and a failure at one of them must leave none of the others
// with a part of the person. The panel stays open with its text, so the user can try again.
TEST_F(Form1Persons, AFailedAddKeepsThePanelAndTheFiles) {
    struct Row {
        const char* name;
        std::function<void()> spoil;
        const char* report;
    };
    const Row rows[] = {
        {"read_only_phone_file",
         [] { fs::permissions(kPhoneFile, fs::perms::owner_read | fs::perms::group_read); },
         "File access denied."},
        {"missing_mail_file", [] { fs::remove(kMailFile); }, "File not found."},
        {"missing_folder", [] { fs::remove_all("database"); }, "Invalid filename."},
    };
    for (const Row& row : rows) {
        fs::remove_all("database");
        WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"}});
        row.spoil();
        // The snapshot is taken after the spoiling, which may itself have removed a file; what is
        // compared is the effect of the add alone.
        const PersonFileState before = ReadPersonFiles(m_folder);
        m_boxes->boxes.clear();
        OpenAddPanelAndType({"Ion", "Dan", "1", "d@x.ro"});
        Click(form.get(), "Button1");
        EXPECT_EQ(m_boxes->boxes, (std::vector<RecordedBox>{{"error", row.report}})) << row.name;
        EXPECT_TRUE(form->panel1->isVisible()) << row.name;
        EXPECT_EQ(AddBoxes(), (QStringList{"Ion", "Dan", "1", "d@x.ro"})) << row.name;
        EXPECT_EQ(ReadPersonFiles(m_folder), before) << row.name;
        EXPECT_TRUE(Cues().empty()) << row.name;
    }
}

TEST_F(Form1Persons, TheFiveHundredAndFirstPersonIsRefused) {
    // The 500 persons are identical, so the limit counts entries and not distinct names. The
    // refusal comes as a plain "message", not as an error.
    WritePersons(m_folder, std::vector<PersonFields>(500, {"Pop", "Ana", "0722", "a@x.ro"}));
    const PersonFileState before = ReadPersonFiles(m_folder);
    OpenAddPanelAndType({"Ion", "Dan", "1", "d@x.ro"});
    Click(form.get(), "Button1");
    EXPECT_EQ(m_boxes->boxes,
              (std::vector<RecordedBox>{
                  {"message", "Baza de date este plina: cel mult 500 de persoane."}}));
    EXPECT_TRUE(form->panel1->isVisible());
    EXPECT_EQ(ReadPersonFiles(m_folder), before);
}

TEST_F(Form1Persons, DaErasesAllAndNuKeepsThem) {
    WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"}});
    const PersonFileState before = ReadPersonFiles(m_folder);
    // This button opens the confirmation and Button3 declines it, which leaves the files as they
    // were.
    Click(form.get(), "SpeedButton2");
    Click(form.get(), "Button3");
    EXPECT_EQ(ReadPersonFiles(m_folder), before);

    // A read-only file: nothing is emptied, the confirmation stays open, no cue.
    fs::permissions(kMailFile, fs::perms::owner_read);
    Trigger(form.get(), "Sterge2");
    // Opening the confirmation plays a cue of its own. It is discarded here so that the check
    // below sees just what Button4 did.
    Cues();
    Click(form.get(), "Button4");
    EXPECT_EQ(m_boxes->boxes, (std::vector<RecordedBox>{{"error", "File access denied."}}));
    // One file of the four cannot be written, yet the other three must keep their content too, or
    // the lines of the files would no longer belong together.
    EXPECT_EQ(ReadPersonFiles(m_folder), before);
    EXPECT_TRUE(form->Panel3->isVisible());
    EXPECT_TRUE(Cues().empty());

    fs::permissions(kMailFile, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(kGivenNameFile);  // a missing file is made, empty
    m_boxes->boxes.clear();
    // The confirmation is still open after the failed attempt, so the same button can be clicked
    // again without reopening it.
    Click(form.get(), "Button4");
    EXPECT_EQ(ReadPersonFiles(m_folder), (PersonFileState{"", "", "", ""}));
    EXPECT_FALSE(form->Panel3->isVisible());
    EXPECT_EQ(Cues(), std::vector<std::string>{"wavfiles/glass.wav"});
    EXPECT_EQ(form->Player().Display(), form->panel1);
    EXPECT_TRUE(m_boxes->boxes.empty());

    // The next person is line 1 of every file.
    OpenAddPanelAndType({"Ion", "Dan", "1", "d@x.ro"});
    Click(form.get(), "Button1");
    EXPECT_EQ(ReadPersonFiles(m_folder),
              (PersonFileState{"Ion\r\n", "Dan\r\n", "1\r\n", "d@x.ro\r\n"}));
}

// A colour read in any form the files allow is saved back in decimal, and reads back again.
TEST(Form1StartUp, AStoredColourSavesBackAndReadsBack) {
    struct Row {
        const char* stored;
        const char* saved;
    };
    // $80000000 does not fit a positive 32-bit number and is saved as -2147483648. $01FF0000 keeps
    // its top byte: 16777216 + 16711680 = 33488896.
    const Row rows[] = {{"$FF\r\n", "255\r\n"},
                        {"$80000000\r\n", "-2147483648\r\n"},
                        {"$01FF0000\r\n", "33488896\r\n"}};
    for (const Row& row : rows) {
        StartUpWindow first(row.stored, "1\r\n");
        ASSERT_TRUE(first.Start());
        Trigger(&first.Form(), "Culoarebk1");  // the stand-in chooser cancels
        EXPECT_TRUE(first.Boxes().empty()) << row.stored;
        EXPECT_EQ(first.Form().Color(),
                  static_cast<std::int32_t>(std::strtoll(row.saved, nullptr, 10)))
            << row.stored;
        // The file is read before the second window is made, because that window's constructor
        // writes an options file itself. Binary mode keeps the line end exactly as it was saved.
        const std::string saved = [] {
            std::ifstream in("database/options.txt", std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        EXPECT_EQ(saved, row.saved) << row.stored;
        // Starting from the saved bytes closes the circle: the decimal form must be accepted
        // without a report and give the same colour value as the original form.
        StartUpWindow second(saved.c_str(), "1\r\n");
        ASSERT_TRUE(second.Start());
        EXPECT_TRUE(second.Boxes().empty()) << row.stored;
        EXPECT_EQ(second.Form().Color(), first.Form().Color()) << row.stored;
    }
}

}  // namespace
