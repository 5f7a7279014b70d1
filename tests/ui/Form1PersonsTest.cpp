// Adding and erasing persons through the main window with stand-ins: what the four boxes store,
// control characters pasted into them, failed adds, the limit on persons, and the erase question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/DriveControls.h"
#include "tests/support/PersonFiles.h"
#include "tests/ui/Form1CommandsTesting.h"
#include "tests/ui/FormStandIns.h"
#include "ui/Unit1.h"

namespace {

namespace fs = std::filesystem;

// Drives the add panel and the erase confirmation through their controls and then compares the
// person files, the recorded boxes and the cues with what is expected. A test first seeds the
// files with WritePersons, opens the panel and types through OpenAddPanelAndType, and clicks
// Button1 to add. One index runs through everything: field f of a person is typed into the f-th
// box and stored in the f-th file, and a person is the same line number in all four files.
// Recorded boxes pile up in m_boxes until a test clears them.
class Form1Persons : public Form1Commands {
  protected:
    // The fields must not outnumber the four boxes, as the index is used on both. The text is
    // decoded as UTF-8, so that "Ş", two bytes in the source, is typed as one character.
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
    EXPECT_EQ(AddBoxes(), (QStringList{QString::fromUtf8(" Ştefan "), "", "0744 12", "s@x.ro"}));
}

// A line break, a tab or a Ctrl-Z pasted into any box of the add panel is dropped: the person
// is stored without it, and the next person added stands on the next line of every file.
TEST_F(Form1Persons, ControlCharactersPastedIntoABoxAreDropped) {
    const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    const char* pastes[] = {"Given\r\nLine2", "Given\tLine2", "Given\x1ALine2", "Given\n"};
    for (std::size_t f = 0; f < std::size(boxes); ++f) {
        for (const char* paste : pastes) {
            SCOPED_TRACE(std::string(boxes[f]) + " / " + testing::PrintToString(paste));
            // Each of the 16 rounds starts again from one person, because the round before left
            // more in the files.
            fs::remove_all("database");
            WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"}});
            OpenAddPanelAndType({"Ion", "Dan", "1", "d@x.ro"});
            auto* box = form->findChild<QLineEdit*>(boxes[f]);
            box->clear();
            QApplication::clipboard()->setText(QString::fromLatin1(paste));
            box->setFocus();
            QTest::keySequence(box, QKeySequence::Paste);
            // Nothing takes the place of a dropped character, so "Given\r\nLine2" becomes
            // "GivenLine2" without a space, while "Given\n" has no second part.
            const std::string pasted = std::string(paste) == "Given\n" ? "Given" : "GivenLine2";
            EXPECT_EQ(box->text().toStdString(), pasted);
            Click(form.get(), "Button1");
            OpenAddPanelAndType({"Lup", "Eva", "2", "e@x.ro"});
            Click(form.get(), "Button1");

            std::vector<PersonFields> expected = {{"Pop", "Ana", "0722", "ana@x.ro"},
                                                  {"Ion", "Dan", "1", "d@x.ro"},
                                                  {"Lup", "Eva", "2", "e@x.ro"}};
            expected[1][f] = pasted;
            EXPECT_EQ(LoadPersons(), expected);
        }
    }
}

TEST_F(Form1Persons, AFailedAddKeepsThePanelAndTheFiles) {
    struct Row {
        const char* name;
        std::function<void()> spoil;
        const char* report;
    };
    // The spoilt file is the third, the fourth or all of them, so an add that wrote file by file
    // without undoing it would show up as changes in the earlier files. The first row needs a user
    // whom file permissions bind.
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
        // Taken after the spoiling, so the damage itself does not count as a change made by the
        // add.
        const PersonFileState before = ReadPersonFiles(m_folder);
        // Otherwise the error of the previous row would still be in the list and the comparison
        // would fail.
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
    // The files are filled directly to the limit of 500, so a single add through the window is the
    // one that goes over it.
    WritePersons(m_folder, std::vector<PersonFields>(500, {"Pop", "Ana", "0722", "a@x.ro"}));
    const PersonFileState before = ReadPersonFiles(m_folder);
    OpenAddPanelAndType({"Ion", "Dan", "1", "d@x.ro"});
    Click(form.get(), "Button1");
    // The refusal is recorded as a "message", not as an "error" like the failed adds, but the
    // panel and the files stay as they were in the same way.
    EXPECT_EQ(m_boxes->boxes,
              (std::vector<RecordedBox>{
                  {"message", "Baza de date este plina: cel mult 500 de persoane."}}));
    EXPECT_TRUE(form->panel1->isVisible());
    EXPECT_EQ(ReadPersonFiles(m_folder), before);
}

TEST_F(Form1Persons, DaErasesAllAndNuKeepsThem) {
    WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"}});
    const PersonFileState before = ReadPersonFiles(m_folder);
    // Button3 is the answer that keeps the persons, Button4 the one that erases them.
    Click(form.get(), "SpeedButton2");
    Click(form.get(), "Button3");
    EXPECT_EQ(ReadPersonFiles(m_folder), before);

    // A read-only file: nothing is emptied, the confirmation stays open, no cue.
    fs::permissions(kMailFile, fs::perms::owner_read);
    Trigger(form.get(), "Sterge2");
    // The result is dropped on purpose: cues from the steps so far are taken out here, so that the
    // check below concerns the click on Button4.
    Cues();
    Click(form.get(), "Button4");
    EXPECT_EQ(m_boxes->boxes, (std::vector<RecordedBox>{{"error", "File access denied."}}));
    // The locked file is the fourth, yet the first three must be intact too: the erase is all or
    // nothing.
    EXPECT_EQ(ReadPersonFiles(m_folder), before);
    EXPECT_TRUE(form->Panel3->isVisible());
    EXPECT_TRUE(Cues().empty());

    fs::permissions(kMailFile, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(kGivenNameFile);  // a missing file is made, empty
    m_boxes->boxes.clear();
    // The confirmation is still open from the failed try, so it is answered again without asking
    // anew.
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
}  // namespace
