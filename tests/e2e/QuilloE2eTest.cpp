// The built program as a person meets it at start and at the end: started in a fresh folder
// under its own X server, with the window in its place, a command line that changes nothing and
// the files it cannot read reported; ended with the close box or with the exit command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/CalendarFlag.h"
#include "settings/WindowColor.h"
#include "tests/e2e/QuilloE2eTesting.h"
#include "tests/e2e/QuilloSession.h"

namespace {

TEST_F(QuilloE2e, StartUpShowsTheMainWindowCentred) {
    session.Start();
    const TopWindow window = session.MainWindow();
    EXPECT_EQ(window.name, "Varnel Quillo");
    EXPECT_EQ(window.width, QuilloSession::kClientWidth);
    // The menu bar lies inside the window, above the client area.
    EXPECT_GT(session.MenuBarHeight(), 10);
    EXPECT_LT(session.MenuBarHeight(), 40);
    EXPECT_EQ(window.x, (XServer::kScreenWidth - window.width) / 2);
    EXPECT_EQ(window.y, (XServer::kScreenHeight - window.height) / 2);
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
    EXPECT_TRUE(session.Program().Running());
}

// On a desktop scaled to twice the size the window (1540 pixels wide, taller than the screen)
// does not fit the 1280 x 1024 screen: its top-left corner stays on it, so the menu bar and the
// tool buttons can be used, while the about box, which fits, is centred.
TEST_F(QuilloE2e, ADesktopScaledTwiceKeepsTheMenuAndToolButtonsOnTheScreen) {
    constexpr int kScale = 2;
    session.UseDesktopSetting("QT_SCALE_FACTOR", std::to_string(kScale));
    StoreTwoPersons();
    session.Start();
    const TopWindow window = session.MainWindow();
    ASSERT_EQ(window.width, kScale * QuilloSession::kClientWidth) << session.Describe();
    EXPECT_GT(window.height, XServer::kScreenHeight);
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.y, 0);
    const int menuBar = window.height - kScale * QuilloSession::kClientHeight;
    auto onScreen = [&](Point client) {
        return Point{window.x + kScale * client.x, window.y + menuBar + kScale * client.y};
    };

    // "&Fisier", the first caption of the menu bar, opens its menu on a click.
    session.Hands().Click(window.x + kScale * 16, window.y + menuBar / 2);
    ASSERT_EQ(WaitForPopups(1).size(), 1u) << session.Describe();
    session.Hands().Key("Escape");
    ASSERT_TRUE(WaitForNoPopup()) << session.Describe();

    // The list tool button lists everybody: the results panel appears.
    const Point surface = onScreen(kResultsPanelSurface);
    auto surfaceColour = [&] {
        return session.Eyes().Capture(surface.x, surface.y, 1, 1).At(0, 0);
    };
    const std::uint32_t before = surfaceColour();
    const Point button = onScreen(kListToolButton);
    session.Hands().Click(button.x, button.y);
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return surfaceColour() != before; }))
        << session.Describe();

    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+j", "d"));
    const auto box = session.WaitForBox("About Quillo 1.0");
    ASSERT_TRUE(box) << session.Describe();
    EXPECT_EQ(box->width, kScale * 375);
    // Centred in the program's own coordinates, so up to one scaled pixel off in the screen's.
    EXPECT_NEAR(box->x, (XServer::kScreenWidth - box->width) / 2, kScale);
    EXPECT_NEAR(box->y, (XServer::kScreenHeight - box->height) / 2, kScale);
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

// The program takes no command line: options that Qt would act on (a mirrored layout, another
// caption, another place and size) change nothing.
TEST_F(QuilloE2e, TheCommandLineChangesNothing) {
    session.Start({"-reverse", "-qwindowtitle", "Other", "-qwindowgeometry", "300x200+0+0"});
    const TopWindow window = session.MainWindow();
    EXPECT_EQ(window.name, "Varnel Quillo");
    EXPECT_EQ(window.width, QuilloSession::kClientWidth);
    EXPECT_EQ(window.x, (XServer::kScreenWidth - window.width) / 2);
    // Not mirrored: the calendar's maroon day cells are still at the right, none at the left.
    constexpr std::uint32_t kMaroon = 0x800000;
    EXPECT_EQ(session.CaptureClient(8, 60, 25, 25).Count(kMaroon), 0);
    EXPECT_GT(session.CaptureClient(770 - 8 - 25, 60, 25, 25).Count(kMaroon), 0);
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

// Nobody gives the window the focus here: the program takes it when first shown, and its
// start-up handler then fails on the missing opening cue.
TEST_F(QuilloE2e, AMissingOpeningCueIsReportedAtStartUp) {
    session.RemoveFile("wavfiles/musicaop.wav");
    session.Start();
    ASSERT_NO_FATAL_FAILURE(AnswerBox("quillo", "Couldn't open wavfiles/musicaop.wav."));
    EXPECT_EQ(session.Messages().size(), 1u) << session.Describe();
    EXPECT_TRUE(session.Program().Running());
}

// A settings file the start-up cannot read is reported once, in the error box, and the program
// goes on.
struct StartUpFailure {
    const char* name;
    std::function<void(QuilloSession&)> spoil;
    const char* report;
};

void PrintTo(const StartUpFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class QuilloStartUpFailure : public testing::TestWithParam<StartUpFailure> {
  protected:
    QuilloSession session;
};

TEST_P(QuilloStartUpFailure, IsReportedAndTheProgramGoesOn) {
    GetParam().spoil(session);
    session.Start();
    const auto box = session.WaitForBox("quillo");
    ASSERT_TRUE(box) << session.Describe();
    EXPECT_EQ(session.Messages(),
              std::vector<std::string>{std::string("quillo | ") + GetParam().report});
    session.ClickBoxButton(*box, 0, 1);
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return !session.FindBox("quillo"); }));
    EXPECT_TRUE(session.Program().Running());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, QuilloStartUpFailure,
    testing::Values(StartUpFailure{"ColourFileMissing",
                                   [](QuilloSession& s) { s.RemoveFile(kOptionsFile); },
                                   "File not found."},
                    StartUpFailure{"ColourFileNotANumber",
                                   [](QuilloSession& s) { s.WriteFile(kOptionsFile, "rosu\r\n"); },
                                   "Invalid numeric input."},
                    StartUpFailure{"CalendarFileMissing",
                                   [](QuilloSession& s) { s.RemoveFile(kCalendarFlagFile); },
                                   "File not found."},
                    StartUpFailure{"DatabaseFolderMissing",
                                   [](QuilloSession& s) { s.RemoveFile("database"); },
                                   "Invalid filename."}),
    [](const testing::TestParamInfo<StartUpFailure>& info) { return info.param.name; });

TEST_F(QuilloE2e, TheCloseBoxEndsTheProgramWithoutAQuestion) {
    session.Start();
    session.Eyes().AskToClose(session.MainWindow().id);
    EXPECT_EQ(session.Program().WaitForExit(5s), 0) << session.Describe();
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, ExitAsksThenThanksAndEndsTheProgram) {
    session.Start();
    // "&No" keeps the program running.
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+f", "i"));
    ASSERT_NO_FATAL_FAILURE(
        AnswerBox("Confirm", "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?", 1, 2));
    EXPECT_FALSE(session.Program().WaitForExit(300ms));

    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+f", "i"));
    ASSERT_NO_FATAL_FAILURE(
        AnswerBox("Confirm", "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?", 0, 2));
    ASSERT_NO_FATAL_FAILURE(AnswerBox("Information", "Iti multumesc ca mi-ai folosit programul !"));
    EXPECT_EQ(session.Program().WaitForExit(5s), 0) << session.Describe();
}

}  // namespace
