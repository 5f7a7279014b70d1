// The built program's persons under its own X server: searches from the menu and the tool
// button, adding a person, erasing the files after the question, and a person found again
// after the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/QuilloE2eTesting.h"
#include "tests/e2e/QuilloSession.h"

namespace {

TEST_F(QuilloE2e, SearchBySurnameFromTheMenuShowsThePerson) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+c", "n"));
    session.ClickClient(kSearchInput.x, kSearchInput.y);
    session.Hands().Type("Popescu");
    // ChangesAt reads the pixel before it runs the click, so the click has to stay inside the
    // lambda. Made earlier, it could open the panel before the first reading, and the wait would
    // then run out.
    ASSERT_TRUE(ChangesAt(kResultsPanelSurface, [&] {
        session.ClickClient(kSearchOk.x, kSearchOk.y);
    })) << session.Describe();
    // The inner parentheses keep the commas of the braced list from splitting it into several
    // macro arguments.
    EXPECT_EQ(ResultBoxTexts(),
              (std::vector<std::string>{"Popescu", "Dan", "0744 222", "dan@y.ro"}));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, ASearchThatFindsNobodySaysSo) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+c", "n"));
    session.ClickClient(kSearchInput.x, kSearchInput.y);
    // Differs from the stored "Popescu" only in its first letter, so finding nobody shows that the
    // search minds upper and lower case.
    session.Hands().Type("popescu");
    session.ClickClient(kSearchOk.x, kSearchOk.y);
    ASSERT_NO_FATAL_FAILURE(AnswerBox("quillo", "Nici o persoana nu poseda acest nume"));
}

TEST_F(QuilloE2e, TheListToolButtonListsEverybody) {
    StoreTwoPersons();
    session.Start();
    // PickMenuItem gives the window the focus itself; a test that begins with a tool button has to
    // do it here.
    session.FocusMainWindow();
    ASSERT_TRUE(ChangesAt(kResultsPanelSurface, [&] {
        session.ClickClient(kListToolButton.x, kListToolButton.y);
    })) << session.Describe();
    // The first person of the files shows; the last one is on top of the list.
    EXPECT_EQ(ResultBoxTexts(),
              (std::vector<std::string>{"Ionescu", "Ana", "0721 111", "ana@x.ro"}));
    session.ClickClient(kTopListEntry.x, kTopListEntry.y);
    EXPECT_EQ(ResultBoxTexts(),
              (std::vector<std::string>{"Popescu", "Dan", "0744 222", "dan@y.ro"}));
    // Its Ok closes the results panel.
    const std::uint32_t open = PixelAt(kResultsPanelSurface);
    // The colour was read while the panel stood open, so the wait ends once the point shows any
    // other.
    session.ClickClient(kResultsOk.x, kResultsOk.y);
    EXPECT_TRUE(WaitForColourGoneAt(kResultsPanelSurface, open));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, AddingAPersonAppendsOneLineToEachFile) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+p", "g"));
    // The boxes can be clicked and typed into only once the panel is drawn, which its blue surface
    // shows.
    ASSERT_TRUE(WaitForColourAt(kAddPanelSurface, 0x0000FF)) << session.Describe();
    // "Ş" and "ă" are one byte each in the files' code page.
    const char* const typed[] = {"Marin",
                                 "\xC5\x9E"
                                 "tefan",
                                 "0755 3\xC4\x83", "sm@z.ro"};
    ASSERT_NO_FATAL_FAILURE(AddPersonThroughThePanel(typed));
    EXPECT_EQ(session.ReadFile(kSurnameFile), "Ionescu\r\nPopescu\r\nMarin\r\n");
    // The letter typed as the two UTF-8 bytes C5 9E is stored as the single byte AA; in the phone,
    // C4 83 becomes E3.
    EXPECT_EQ(session.ReadFile(kGivenNameFile), "Ana\r\nDan\r\n\xAAtefan\r\n");
    EXPECT_EQ(session.ReadFile(kPhoneFile), "0721 111\r\n0744 222\r\n0755 3\xE3\r\n");
    EXPECT_EQ(session.ReadFile(kMailFile), "ana@x.ro\r\ndan@y.ro\r\nsm@z.ro\r\n");
    // The panel has closed.
    EXPECT_NE(PixelAt(kAddPanelSurface), 0x0000FFu);
}

TEST_F(QuilloE2e, EraseAsksFirstAndDaEmptiesTheFourFiles) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+p", "s"));
    ASSERT_TRUE(WaitForColourAt(kErasePanelSurface, 0xFF00FF)) << session.Describe();
    // "Nu" closes the question and keeps the persons.
    session.ClickClient(kEraseNo.x, kEraseNo.y);
    ASSERT_TRUE(WaitForColourGoneAt(kErasePanelSurface, 0xFF00FF)) << session.Describe();
    EXPECT_EQ(session.ReadFile(kSurnameFile), "Ionescu\r\nPopescu\r\n");

    session.ClickClient(kEraseToolButton.x, kEraseToolButton.y);
    ASSERT_TRUE(WaitForColourAt(kErasePanelSurface, 0xFF00FF)) << session.Describe();
    session.ClickClient(kEraseYes.x, kEraseYes.y);
    // Polled, because no message box tells when the erasing is done.
    for (const char* file : kPersonFiles) {
        EXPECT_TRUE(WaitForFile(file, "")) << file;
    }
    EXPECT_TRUE(WaitForColourGoneAt(kErasePanelSurface, 0xFF00FF));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

// Added with the tool button, kept across runs, found with the tool button.
TEST_F(QuilloE2e, APersonAddedIsFoundAfterTheNextStart) {
    session.Start();
    session.FocusMainWindow();
    session.ClickClient(kAddToolButton.x, kAddToolButton.y);
    ASSERT_TRUE(WaitForColourAt(kAddPanelSurface, 0x0000FF)) << session.Describe();
    ASSERT_NO_FATAL_FAILURE(AddPersonThroughThePanel({"Vasile", "Ion", "0700", "vi@a.ro"}));
    session.ClickClient(kExitToolButton.x, kExitToolButton.y);
    ASSERT_NO_FATAL_FAILURE(
        AnswerBox("Confirm", "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?", 0, 2));
    ASSERT_NO_FATAL_FAILURE(AnswerBox("Information", "Iti multumesc ca mi-ai folosit programul !"));
    // The first run must have ended by itself, with status 0, before the next start, which would
    // otherwise stop it.
    ASSERT_EQ(session.Program().WaitForExit(5s), 0) << session.Describe();

    // The new run shares only the working folder with the first, so the person found below must
    // come from the files.
    session.Start();
    session.FocusMainWindow();
    session.ClickClient(kSurnameToolButton.x, kSurnameToolButton.y);
    session.ClickClient(kSearchInput.x, kSearchInput.y);
    session.Hands().Type("Vasile");
    ASSERT_TRUE(ChangesAt(kResultsPanelSurface, [&] {
        session.ClickClient(kSearchOk.x, kSearchOk.y);
    })) << session.Describe();
    EXPECT_EQ(ResultBoxTexts(), (std::vector<std::string>{"Vasile", "Ion", "0700", "vi@a.ro"}));
}

}  // namespace
