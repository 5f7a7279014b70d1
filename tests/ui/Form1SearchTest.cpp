// The searches and listings through the window: arming the search box, the order of an
// operation's visible steps, the result list with its newest match on top, the no-match
// messages, the failure states, browsing the results and closing them.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DriveControls.h"
#include "tests/support/PaintWatch.h"
#include "tests/support/PersonFiles.h"
#include "tests/ui/FormStandIns.h"
#include "ui/Unit1.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"

namespace {

const char* const kOkButtons[] = {"Button7",  "Button9",  "Button10",
                                  "Button11", "Button12", "Button13"};

class Form1Search : public testing::Test, protected FormWithStandIns {
  protected:
    void SetUp() override {
        WritePersons(m_folder, {{"Pop", "Ana", "0722", "ana@x.ro"},
                                {"Ionescu", "Dan", "0723", ""},
                                {"Pop", "Ion", "0744", "ion@x.ro"},
                                {"Pop", "", "", ""}});
        ASSERT_TRUE(ShowAndStart());
        m_audio.calls.clear();
        m_boxes->boxes.clear();
    }

    // Arms a search from its menu item, types the input and presses the armed Ok button.
    void Search(const char* menuItem, const char* ok, const QString& input) {
        Trigger(form.get(), menuItem);
        TypeInto(form.get(), "Edit5", input);
        Click(form.get(), ok);
    }

    std::vector<std::string> OpenedCues() const { return m_audio.Opened(); }

    QStringList Entries() const {
        QStringList labels;
        for (int i = 0; i < form->ComboBox1->Count(); ++i) {
            labels << form->ComboBox1->Item(i);
        }
        return labels;
    }

    QStringList ResultBoxes() const {
        return {form->Edit6->text(), form->Edit7->text(), form->Edit8->text(), form->Edit9->text()};
    }

    QStringList VisibleOkButtons() const {
        QStringList names;
        for (const char* name : kOkButtons) {
            if (form->findChild<QPushButton*>(name)->isVisibleTo(form->GroupBox1)) {
                names << name;
            }
        }
        return names;
    }
};

// A listing fills the result list whole before the list is drawn, so that the list is drawn
// once, with its entries and its scroll bar, and not once more when its layout catches up.
TEST_F(Form1Search, AListingOfManyPersonsPaintsTheListOnce) {
    std::vector<PersonFields> persons;
    for (int i = 0; i < 500; ++i) {
        persons.push_back({"Nume" + std::to_string(i), "P", "07", "m"});
    }
    WritePersons(m_folder, persons);
    // The first listing also builds the results panel.
    for (int listing = 0; listing < 2; ++listing) {
        SCOPED_TRACE("listing " + std::to_string(listing + 1));
        QApplication::processEvents();
        PaintWatch watch;
        Trigger(form.get(), "Tot1");
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        const QWidget* list = form->ComboBox1->listWidget()->viewport();
        EXPECT_EQ(form->ComboBox1->Count(), 500);
        EXPECT_EQ(watch.CountFor(list), 1);
        EXPECT_TRUE(form->ComboBox1->listWidget()->verticalScrollBar()->isVisible());
        Click(form.get(), "Button2");
    }
}

TEST_F(Form1Search, EachPromptArmsTheBoxWithItsOwnOkButton) {
    struct Row {
        const char* item;
        const char* prompt;
        const char* ok;
    };
    const Row rows[] = {
        {"Nume1", "Dati numele persoanei cautate: ", "Button7"},
        {"Prenume1", "Dati prenumele persoanei cautate: ", "Button9"},
        {"Numar1", "Dati numarul persoanei cautate: ", "Button10"},
        {"Mail1", "Dati mailul persoanei cautate: ", "Button11"},
        {"Primalitera1", "Dati litera: ", "Button12"},
        {"Prefix1", "Dati prefixul: ", "Button13"},
    };
    form->Calendar1->setFocus();
    form->BuildPanel(form->GroupBox1);
    for (const Row& row : rows) {
        form->Edit5->setText("left over");
        Trigger(form.get(), row.item);
        EXPECT_TRUE(form->GroupBox1->isVisible()) << row.item;
        EXPECT_EQ(form->Label9->text(), row.prompt) << row.item;
        EXPECT_EQ(VisibleOkButtons(), QStringList{row.ok}) << row.item;
        EXPECT_EQ(form->Edit5->text(), "") << row.item;
    }
    // No cue, the focus stays, the results panel is left alone.
    EXPECT_TRUE(m_audio.calls.empty());
    EXPECT_TRUE(form->Calendar1->hasFocus());
    EXPECT_FALSE(form->Panel5->isVisible());
    // The two tool buttons arm their searches too.
    Click(form.get(), "SpeedButton3");
    EXPECT_EQ(VisibleOkButtons(), QStringList{"Button7"});
    Click(form.get(), "SpeedButton5");
    EXPECT_EQ(VisibleOkButtons(), QStringList{"Button9"});
}

TEST_F(Form1Search, AMatchListsTheNewestOnTopAndShowsTheFirst) {
    // What the user sees as the cue starts: the search box still armed, no results yet.
    Trigger(form.get(), "Tot1");
    form->Button2->click();
    Trigger(form.get(), "Nume1");
    std::vector<std::string> atCue;
    m_audio.onOpen = [&](const std::string&) {
        atCue.push_back(std::string(form->Panel5->isVisible() ? "results " : "") +
                        (form->GroupBox1->isVisible() ? "box " : "") +
                        std::to_string(form->ComboBox1->Count()));
    };
    m_audio.calls.clear();
    TypeInto(form.get(), "Edit5", "Pop");
    Click(form.get(), "Button7");
    m_audio.onOpen = nullptr;
    EXPECT_EQ(atCue, std::vector<std::string>{"box 0"});
    EXPECT_EQ(OpenedCues(), std::vector<std::string>{"wavfiles/glass.wav"});
    EXPECT_EQ(form->Player().Display(), form->panel1);
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_FALSE(form->GroupBox1->isVisible());
    EXPECT_EQ(Entries(), (QStringList{"Pop ", "Pop Ion", "Pop Ana"}));
    EXPECT_EQ(ResultBoxes(), (QStringList{"Pop", "Ana", "0722", "ana@x.ro"}));
    EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(form->ComboBox1->Text(), "");
    EXPECT_EQ(form->Results().ResultCount(), 3);
    EXPECT_TRUE(m_boxes->boxes.empty());
    // The input stays for the next search.
    EXPECT_EQ(form->Edit5->text(), "Pop");
}

TEST_F(Form1Search, TheCueComesBeforeThePanelAndThePanelBeforeTheLoad) {
    // The person files vanish: the load fails after the results panel has been shown.
    Search("Nume1", "Button7", "Ionescu");
    ASSERT_EQ(Entries(), QStringList{"Ionescu Dan"});
    form->Button2->click();
    Trigger(form.get(), "Prenume1");
    TypeInto(form.get(), "Edit5", "Ana");
    std::filesystem::remove(kSurnameFile);
    m_audio.calls.clear();
    Click(form.get(), "Button9");
    ASSERT_EQ(m_boxes->boxes.size(), 1u);
    EXPECT_EQ(m_boxes->boxes[0], (RecordedBox{"error", "File not found."}));
    EXPECT_EQ(OpenedCues(), std::vector<std::string>{"wavfiles/glass.wav"});
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_TRUE(form->GroupBox1->isVisible());  // as it was: the operation ended before hiding it
    EXPECT_EQ(form->Results().ResultCount(), 1);

    // A failing cue ends the operation before anything changes.
    m_boxes->boxes.clear();
    form->Panel5->hide();
    m_audio.missing = {"wavfiles/glass.wav"};
    Click(form.get(), "Button9");
    ASSERT_EQ(m_boxes->boxes.size(), 1u);
    EXPECT_EQ(m_boxes->boxes[0].kind, "error");
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_TRUE(form->GroupBox1->isVisible());
}

TEST_F(Form1Search, ALoadFailureKeepsTheFormerResults) {
    Trigger(form.get(), "Tot1");
    ASSERT_EQ(Entries().size(), 4);
    std::filesystem::remove(kMailFile);
    Trigger(form.get(), "Tot1");
    ASSERT_EQ(m_boxes->boxes.size(), 1u);
    EXPECT_EQ(m_boxes->boxes[0].text, "File not found.");
    EXPECT_EQ(Entries().size(), 4);
    EXPECT_EQ(ResultBoxes(), (QStringList{"Pop", "Ana", "0722", "ana@x.ro"}));
    EXPECT_EQ(form->Results().ResultCount(), 4);
}

TEST_F(Form1Search, NothingMatchedClosesTheResultsAndSaysSo) {
    struct Row {
        const char* item;
        const char* ok;
        const char* input;
        const char* message;
    };
    const Row rows[] = {
        {"Nume1", "Button7", "pop", "Nici o persoana nu poseda acest nume"},
        {"Prenume1", "Button9", "ana", "Nici o persoana cu acest prenume"},
        {"Numar1", "Button10", "0722 ", "Numar inexistent !"},
        {"Mail1", "Button11", "x", "nici o persoana cu aceste mail"},
        {"Primalitera1", "Button12", "Po", "Rezultatul cautarii=mult.vida"},
        {"Prefix1", "Button13", "", "Acest prefix nu apare in baza de date."},
    };
    for (const Row& row : rows) {
        // Each no-match run while earlier results are open closes them.
        Trigger(form.get(), "Tot1");
        ASSERT_TRUE(form->Panel5->isVisible());
        m_boxes->boxes.clear();
        Search(row.item, row.ok, row.input);
        ASSERT_EQ(m_boxes->boxes.size(), 1u) << row.item;
        EXPECT_EQ(m_boxes->boxes[0], (RecordedBox{"message", row.message})) << row.item;
        EXPECT_FALSE(form->Panel5->isVisible()) << row.item;
        EXPECT_FALSE(form->GroupBox1->isVisible()) << row.item;
        EXPECT_EQ(form->ComboBox1->Count(), 0) << row.item;
        EXPECT_EQ(form->Results().ResultCount(), 0) << row.item;
    }
    // The full listing of an empty address book, from its tool button, without a display.
    WritePersons(m_folder, {});
    m_boxes->boxes.clear();
    form->Player().PlayCue("wavfiles/flame8.wav", nullptr);
    Click(form.get(), "SpeedButton7");
    ASSERT_EQ(m_boxes->boxes.size(), 1u);
    EXPECT_EQ(m_boxes->boxes[0], (RecordedBox{"message", "Nici o persoana in baza de date"}));
    EXPECT_FALSE(form->Panel5->isVisible());
}

TEST_F(Form1Search, TheListingsFindByFirstLetterAndPrefix) {
    Search("Primalitera1", "Button12", "I");
    EXPECT_EQ(Entries(), QStringList{"Ionescu Dan"});
    Search("Prefix1", "Button13", "072");
    EXPECT_EQ(Entries(), (QStringList{"Ionescu Dan", "Pop Ana"}));
    Search("Mail1", "Button11", "");
    EXPECT_EQ(Entries(), (QStringList{"Pop ", "Ionescu Dan"}));
    Search("Numar1", "Button10", "0744");
    EXPECT_EQ(Entries(), QStringList{"Pop Ion"});
}

TEST_F(Form1Search, TheFullListingTwiceListsEachPersonOnceAndHidesAnArmedBox) {
    Trigger(form.get(), "Tot1");
    Trigger(form.get(), "Nume1");
    ASSERT_TRUE(form->GroupBox1->isVisible());
    Trigger(form.get(), "Tot1");
    EXPECT_FALSE(form->GroupBox1->isVisible());
    EXPECT_EQ(Entries(), (QStringList{"Pop ", "Pop Ion", "Ionescu Dan", "Pop Ana"}));
    // The full listing leaves the player's display as an earlier cue left it.
    EXPECT_EQ(form->Player().Display(), nullptr);
    // Every entry shows the person whose label it bears.
    for (int i = 0; i < 4; ++i) {
        PickEntry(form->ComboBox1, i);
        EXPECT_EQ(form->Edit6->text() + " " + form->Edit7->text(), Entries()[i]);
    }
}

TEST_F(Form1Search, PickingAnEntryShowsItsPerson) {
    Search("Nume1", "Button7", "Pop");
    struct Pick {
        int index;
        QStringList shown;
    };
    const Pick picks[] = {
        {0, {"Pop", "", "", ""}},
        {1, {"Pop", "Ion", "0744", "ion@x.ro"}},
        {2, {"Pop", "Ana", "0722", "ana@x.ro"}},
    };
    for (const Pick& pick : picks) {
        PickEntry(form->ComboBox1, pick.index);
        EXPECT_EQ(ResultBoxes(), pick.shown) << pick.index;
        EXPECT_EQ(form->ComboBox1->Text(), Entries()[pick.index]) << pick.index;
    }
    // Typing into the list's text field so that nothing is selected keeps the person shown.
    TypeText(form->ComboBox1->lineEdit(), "x");
    EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(ResultBoxes(), picks[2].shown);
    EXPECT_EQ(OpenedCues(), std::vector<std::string>{"wavfiles/glass.wav"});  // none for browsing
}

// Values as long as a field holds are wider than the result boxes: each box shows its value
// from the start, with the cursor there, after the search and after a pick, and the list's own
// text field shows the picked label from its start, still selected whole.
TEST_F(Form1Search, LongValuesAreShownFromTheirStart) {
    const std::vector<PersonFields> persons = {
        {"Popescu-Ionescu-Vasilescu", "Alexandra-Maria-Elisabeta", "0722123456789012345678901",
         "ana.maria.popescu@mail.ro"},
        {"Popescu-Ionescu-Vasilescu", "Constantin-Gheorghe-Mihai", "0744987654321098765432109",
         "constantin.gheorghe@xy.ro"},
    };
    WritePersons(m_folder, persons);
    form->BuildPanel(form->Panel5);
    QLineEdit* const boxes[] = {form->Edit6, form->Edit7, form->Edit8, form->Edit9};
    auto expectShownFromTheStart = [&](const char* when, const PersonFields& person) {
        for (std::size_t f = 0; f < person.size(); ++f) {
            ASSERT_EQ(person[f].size(), 25u);
            EXPECT_EQ(boxes[f]->text().toStdString(), person[f]) << when;
            EXPECT_EQ(boxes[f]->cursorPosition(), 0) << when << ": " << person[f];
        }
    };

    Search("Nume1", "Button7", "Popescu-Ionescu-Vasilescu");
    expectShownFromTheStart("after the search", persons[0]);
    PickEntry(form->ComboBox1, 0);  // the newest match, on top
    expectShownFromTheStart("after a pick", persons[1]);
    const QLineEdit* listText = form->ComboBox1->lineEdit();
    EXPECT_EQ(listText->text(), "Popescu-Ionescu-Vasilescu Constantin-Gheorghe-Mihai");
    EXPECT_EQ(listText->cursorPosition(), 0);
    EXPECT_EQ(listText->selectedText(), listText->text());
}

TEST_F(Form1Search, OkOfTheResultsClosesEverythingAndKeepsTheCount) {
    Search("Nume1", "Button7", "Pop");
    Trigger(form.get(), "Prefix1");  // armed beneath the results panel
    Click(form.get(), "Button2");
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_FALSE(form->GroupBox1->isVisible());
    EXPECT_EQ(form->ComboBox1->Count(), 0);
    EXPECT_EQ(form->ComboBox1->Text(), "");
    EXPECT_EQ(ResultBoxes(), (QStringList{"", "", "", ""}));
    EXPECT_EQ(VisibleOkButtons(), QStringList{});
    EXPECT_EQ(form->Results().ResultCount(), 3);
    EXPECT_EQ(form->Label9->text(), "Dati prefixul: ");
    Trigger(form.get(), "Mail1");
    EXPECT_EQ(VisibleOkButtons(), QStringList{"Button11"});
}

TEST_F(Form1Search, RomanianLettersAreFoundAndShownThroughTheCodePage) {
    // The files hold Windows-1250 bytes: "Ştefănescu" and "Ţăran".
    WritePersons(m_folder, {{"\xAAtef\xE3nescu", "\xDE\xE3ran", "1", ""}});
    Search("Nume1", "Button7", QString::fromUtf8("Ştefănescu"));
    EXPECT_EQ(Entries(), QStringList{QString::fromUtf8("Ştefănescu Ţăran")});
    EXPECT_EQ(form->Edit6->text(), QString::fromUtf8("Ştefănescu"));
    // The comma-below letter a Linux keyboard types is the same stored letter.
    Search("Nume1", "Button7", QString::fromUtf8("Ștefănescu"));
    EXPECT_EQ(Entries().size(), 1);
}

}  // namespace
