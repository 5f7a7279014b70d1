// The main window's start-up: the stored colour and calendar settings applied before the opening
// cue, a change a crash stopped rolled back, and a stored colour that saves back and reads back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/RollbackJournal.h"
#include "tests/support/DriveControls.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/FormStandIns.h"
#include "ui/Unit1.h"
#include "ui/controls/MonthCalendar.h"

namespace {

namespace fs = std::filesystem;

// A window of its own whose settings files are prepared before it starts.
class StartUpWindow : public FormWithStandIns {
  public:
    // The base constructor has already built the window and copied the shipped database into the
    // new current folder, so these writes replace shipped files. They still count because the
    // window reads its settings in the start-up handler that Start() waits for. A null argument
    // means the file is absent, an empty string that it exists with no bytes.
    StartUpWindow(const char* options, const char* calendar) {
        Prepare("database/options.txt", options);
        Prepare("database/vizualizeaza.txt", calendar);
    }
    // False when the window is not exposed or its start-up handler has not run within five
    // seconds, so callers assert on it before looking at the form.
    bool Start() { return ShowAndStart(); }
    TForm1& Form() { return *form; }
    const std::vector<RecordedBox>& Boxes() const { return m_boxes->boxes; }
    std::vector<std::string> OpenedCues() const { return m_audio.Opened(); }
    const TempFolder& Folder() const { return m_folder; }

  private:
    // The removal resolves the path against the current folder and the write goes through
    // m_folder; both reach the same file only while this fixture's folder is the current one.
    void Prepare(const char* file, const char* bytes) {
        if (bytes == nullptr) {
            fs::remove(file);
        } else {
            m_folder.Write(file, bytes);
        }
    }
};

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
    // Taken from the running application's palette, so the expectation follows whatever style the
    // tests run under.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // The low byte is red: 255 gives pure red and 65280, which is 0xFF00, pure green. The colour
    // is applied before the calendar file is read, so a bad options file leaves the calendar shown
    // despite its stored 0, while a bad calendar file still leaves the window green. Either
    // failure ends the start before the cue.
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
        // Each row gets a new folder, window and set of recorders, so boxes and cues cannot carry
        // over from the row before.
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
    // Taken before the surname file is overwritten, as this is the state the rollback has to
    // reproduce.
    const PersonFileState before = ReadPersonFiles(fixture.Folder());
    fixture.Folder().Write(kSurnameFile, "Pop\r\nGhost\r\n");
    // The 5 is the length of "Pop\r\n", the surname file before the interrupted add; cutting back
    // to it drops "Ghost".
    fixture.Folder().Write(kJournalFile, EncodeJournal({{0, false, 5, ""}}));
    ASSERT_TRUE(fixture.Start());
    EXPECT_EQ(fixture.Boxes(), std::vector<RecordedBox>{});
    EXPECT_EQ(ReadPersonFiles(fixture.Folder()), before);
    // A journal left behind would be applied again at the next start, over changes made since.
    EXPECT_FALSE(fs::exists(kJournalFile));
}

TEST(Form1StartUp, AStoredColourSavesBackAndReadsBack) {
    struct Row {
        const char* stored;
        const char* saved;
    };
    // The values are signed 32-bit: $80000000 becomes -2147483648, and $01FF0000 is 16777216 +
    // 16711680 = 33488896, so the top byte has to survive the save.
    const Row rows[] = {{"$FF\r\n", "255\r\n"},
                        {"$80000000\r\n", "-2147483648\r\n"},
                        {"$01FF0000\r\n", "33488896\r\n"}};
    for (const Row& row : rows) {
        StartUpWindow first(row.stored, "1\r\n");
        ASSERT_TRUE(first.Start());
        // Cancelling keeps the colour but still writes it out, in decimal, which is what turns
        // "$FF" into "255".
        Trigger(&first.Form(), "Culoarebk1");  // the stand-in chooser cancels
        EXPECT_TRUE(first.Boxes().empty()) << row.stored;
        EXPECT_EQ(first.Form().Color(),
                  static_cast<std::int32_t>(std::strtoll(row.saved, nullptr, 10)))
            << row.stored;
        // Read before the second window exists, because that one brings its own current folder and
        // the relative path would then lead there. Binary mode keeps the "\r\n" for the
        // comparison.
        const std::string saved = [] {
            std::ifstream in("database/options.txt", std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        EXPECT_EQ(saved, row.saved) << row.stored;
        StartUpWindow second(saved.c_str(), "1\r\n");
        ASSERT_TRUE(second.Start());
        EXPECT_TRUE(second.Boxes().empty()) << row.stored;
        EXPECT_EQ(second.Form().Color(), first.Form().Color()) << row.stored;
    }
}

}  // namespace
