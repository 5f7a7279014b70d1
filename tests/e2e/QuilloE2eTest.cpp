// The built program as a person meets it: started in a fresh folder under its own X server,
// driven with keys and clicks from outside, checked by its windows, pixels, boxes and files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/QuilloSession.h"
#include "ui/Form1Layout.h"
#include "ui/controls/Bevel.h"

namespace {

using namespace std::chrono_literals;

// Places in the client area, from the window's own table of controls.
struct Point {
    int x, y;
};
// The middle of a control.
Point MiddleOf(const char* control) {
    const TPlace place = PlaceInClientArea(control);
    return {place.x + place.width / 2, place.y + place.height / 2};
}
// A point at (dx, dy) from where a control's own area starts: inside the sunken edge of a
// panel that has one.
Point Inside(const char* control, int dx, int dy) {
    const TPlace place = PlaceInClientArea(control);
    const int edge = ControlRowOf(control)->look.sunkenEdge ? SunkenEdgeWidth : 0;
    return {place.x + edge + dx, place.y + edge + dy};
}

const Point kAddToolButton = MiddleOf("SpeedButton1");
const Point kEraseToolButton = MiddleOf("SpeedButton2");
const Point kSurnameToolButton = MiddleOf("SpeedButton3");
const Point kListToolButton = MiddleOf("SpeedButton7");
const Point kCalendarToolButton = MiddleOf("SpeedButton10");
const Point kExitToolButton = MiddleOf("SpeedButton4");
constexpr Point kEmptyClientArea{300, 300};
// The search box and the surname search's Ok.
const Point kSearchInput = MiddleOf("Edit5");
const Point kSearchOk = MiddleOf("Button7");
// The add panel's four boxes and its Ok.
const Point kAddBoxes[] = {MiddleOf("Edit1"), MiddleOf("Edit2"), MiddleOf("Edit3"),
                           MiddleOf("Edit4")};
const Point kAddOk = MiddleOf("Button1");
// "Da" and "Nu".
const Point kEraseYes = MiddleOf("Button4");
const Point kEraseNo = MiddleOf("Button3");
// The result boxes, the top entry of the result list (below its text field) and the Ok.
const Point kResultBoxes[] = {MiddleOf("Edit6"), MiddleOf("Edit7"), MiddleOf("Edit8"),
                              MiddleOf("Edit9")};
const Point kTopListEntry = Inside("ComboBox1", 50, 34);
const Point kResultsOk = MiddleOf("Button2");
const Point kReadmeOk = MiddleOf("Button8");
// A point of each panel's own surface that none of its controls covers.
const Point kAddPanelSurface = Inside("panel1", 40, 290);
const Point kErasePanelSurface = Inside("Panel3", 20, 130);
const Point kResultsPanelSurface = Inside("Panel5", 8, 300);
const Point kReadmePanelSurface = Inside("Panel6", 15, 200);
const TPlace kCalendar = PlaceInClientArea("Calendar1");
constexpr std::uint32_t kMaroon = 0x800000;

const char* const kPersonFiles[] = {"database/nume.txt", "database/prenume.txt",
                                    "database/numere.txt", "database/mail.txt"};

class QuilloE2e : public testing::Test {
  protected:
    // A failed scenario leaves a picture of the screen as it ended, named after the test.
    void TearDown() override {
        if (HasFailure()) {
            const auto* test = testing::UnitTest::GetInstance()->current_test_info();
            const auto file = std::filesystem::path(QUILLO_E2E_FAILURES_DIR) /
                              (std::string(test->name()) + ".ppm");
            session.SaveScreen(file);
            std::cerr << "The screen at the end: " << file.string() << "\n";
        }
    }

    // Two persons, the four files matched by line.
    void StoreTwoPersons() {
        session.WriteFile("database/nume.txt", "Ionescu\r\nPopescu\r\n");
        session.WriteFile("database/prenume.txt", "Ana\r\nDan\r\n");
        session.WriteFile("database/numere.txt", "0721 111\r\n0744 222\r\n");
        session.WriteFile("database/mail.txt", "ana@x.ro\r\ndan@y.ro\r\n");
    }

    std::uint32_t PixelAt(Point p) { return session.CaptureClient(p.x, p.y, 1, 1).At(0, 0); }

    // Waits until a point of the client area shows another colour than it does now, after
    // `act` has run.
    template <typename Act>
    bool ChangesAt(Point p, Act act) {
        const std::uint32_t before = PixelAt(p);
        act();
        return QuilloSession::WaitUntil([&] { return PixelAt(p) != before; });
    }

    bool WaitForFile(const std::string& relative, const std::string& bytes) {
        return QuilloSession::WaitUntil([&] { return session.ReadFile(relative) == bytes; });
    }

    bool WaitForNoPopup() {
        return QuilloSession::WaitUntil([&] { return session.Eyes().ShownPopups().empty(); });
    }

    std::vector<TopWindow> WaitForPopups(std::size_t count) {
        std::vector<TopWindow> popups;
        QuilloSession::WaitUntil([&] {
            popups = session.Eyes().ShownPopups();
            return popups.size() == count;
        });
        return popups;
    }

    // Opens the menu with its access key and picks the item with its own.
    void PickMenuItem(const std::string& menuKey, const std::string& itemKey) {
        session.FocusMainWindow();
        session.Hands().Key(menuKey);
        ASSERT_EQ(WaitForPopups(1).size(), 1u) << session.Describe();
        session.Hands().Key(itemKey);
        ASSERT_TRUE(WaitForNoPopup()) << session.Describe();
    }

    // Waits for the box, checks its text in the log, and presses its button by clicking it.
    void AnswerBox(const std::string& caption, const std::string& text, int button = 0,
                   int buttons = 1) {
        const auto box = session.WaitForBox(caption);
        ASSERT_TRUE(box) << session.Describe();
        const std::vector<std::string> messages = session.Messages();
        ASSERT_FALSE(messages.empty()) << session.Describe();
        EXPECT_EQ(messages.back(), caption + " | " + text);
        session.ClickBoxButton(*box, button, buttons);
        EXPECT_TRUE(QuilloSession::WaitUntil([&] { return !session.FindBox(caption); }))
            << session.Describe();
    }

    std::vector<std::string> ResultBoxTexts() {
        std::vector<std::string> texts;
        for (const Point& box : kResultBoxes) {
            texts.push_back(session.CopyTextOf(box.x, box.y).value_or("<nothing copied>"));
        }
        return texts;
    }

    QuilloSession session;
};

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
    testing::Values(
        StartUpFailure{"ColourFileMissing",
                       [](QuilloSession& s) { s.RemoveFile("database/options.txt"); },
                       "File not found."},
        StartUpFailure{"ColourFileNotANumber",
                       [](QuilloSession& s) { s.WriteFile("database/options.txt", "rosu\r\n"); },
                       "Invalid numeric input."},
        StartUpFailure{"CalendarFileMissing",
                       [](QuilloSession& s) { s.RemoveFile("database/vizualizeaza.txt"); },
                       "File not found."},
        StartUpFailure{"DatabaseFolderMissing", [](QuilloSession& s) { s.RemoveFile("database"); },
                       "Invalid filename."}),
    [](const testing::TestParamInfo<StartUpFailure>& info) { return info.param.name; });

TEST_F(QuilloE2e, EveryMenuOpensWithItsAccessKeyAndShowsItsItems) {
    struct Menu {
        const char* caption;
        const char* key;
        int items;
    };
    const Menu menus[] = {{"&Fisier", "alt+f", 1},  {"&Prelucreaza", "alt+p", 2},
                          {"&Cauta", "alt+c", 4},   {"&Afiseaza", "alt+a", 3},
                          {"&Optiuni", "alt+o", 2}, {"A&jutor", "alt+j", 2}};
    session.Start();
    const TopWindow window = session.MainWindow();
    std::vector<TopWindow> opened;
    for (const Menu& menu : menus) {
        session.FocusMainWindow();
        session.Hands().Key(menu.key);
        const std::vector<TopWindow> popups = WaitForPopups(1);
        ASSERT_EQ(popups.size(), 1u) << menu.caption << "\n" << session.Describe();
        opened.push_back(popups[0]);
        // Each menu drops down from its place on the bar, right under it.
        EXPECT_NEAR(popups[0].y, window.y + session.MenuBarHeight(), 2) << menu.caption;
        EXPECT_TRUE(window.Contains(popups[0].x, window.y)) << menu.caption;
        if (opened.size() > 1) {
            EXPECT_GT(popups[0].x, opened[opened.size() - 2].x) << menu.caption;
        }
        if (std::string(menu.caption) == "&Optiuni") {
            // "&Vizualizeaza" opens its submenu beside the menu.
            session.Hands().Key("v");
            const std::vector<TopWindow> both = WaitForPopups(2);
            ASSERT_EQ(both.size(), 2u) << session.Describe();
            const TopWindow& submenu = both[0].id == popups[0].id ? both[1] : both[0];
            EXPECT_GE(submenu.x, popups[0].x + popups[0].width - 8);
            EXPECT_EQ(submenu.height, opened[0].height) << "one item, as in &Fisier";
            session.Hands().Key("Escape");
        }
        session.Hands().Key("Escape");
        session.Hands().Key("Escape");
        ASSERT_TRUE(WaitForNoPopup()) << menu.caption << "\n" << session.Describe();
    }
    // Every item adds the same height: the menus hold 1, 2, 4, 3, 2 and 2 items.
    const int itemHeight = (opened[2].height - opened[0].height) / 3;
    EXPECT_GT(itemHeight, 10);
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].height, opened[0].height + (menus[i].items - 1) * itemHeight)
            << menus[i].caption;
    }
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, AToolButtonShowsItsHintOnHover) {
    session.Start();
    session.FocusMainWindow();
    // The window itself shows no tooltip.
    session.Hands().MoveTo(session.ScreenX(kEmptyClientArea.x),
                           session.ScreenY(kEmptyClientArea.y));
    EXPECT_FALSE(
        QuilloSession::WaitUntil([&] { return !session.Eyes().ShownPopups().empty(); }, 1500ms));

    auto hover = [&](Point button) {
        const int x = session.ScreenX(button.x), y = session.ScreenY(button.y);
        session.Hands().MoveTo(x, y);
        const std::vector<TopWindow> tips = WaitForPopups(1);
        if (tips.size() != 1) {
            ADD_FAILURE() << "no tooltip\n" << session.Describe();
            return TopWindow{};
        }
        // The tip lies near the pointer and, once drawn, shows dark text on a light ground.
        EXPECT_LT(std::abs(tips[0].x - x), 40);
        EXPECT_LT(std::abs(tips[0].y - y), 40);
        const bool drawn = QuilloSession::WaitUntil([&] {
            const Picture tip =
                session.Eyes().Capture(tips[0].x, tips[0].y, tips[0].width, tips[0].height);
            const std::uint32_t ground = tip.At(tip.width / 2, 2);
            return (ground & 0xFF) > 0xC0 && tip.Count(ground) > tip.width * tip.height / 2 &&
                   tip.Count(0x000000) > 20;
        });
        EXPECT_TRUE(drawn) << session.Describe();
        return tips[0];
    };
    // "Adauga un numar in baza de date" is longer than "Sterge baza de date".
    const TopWindow add = hover(kAddToolButton);
    session.Hands().MoveTo(session.ScreenX(kEmptyClientArea.x),
                           session.ScreenY(kEmptyClientArea.y));
    ASSERT_TRUE(WaitForNoPopup()) << session.Describe();
    const TopWindow erase = hover(kEraseToolButton);
    EXPECT_GT(add.width, erase.width + 30);
    EXPECT_GT(add.width, 100);
}

TEST_F(QuilloE2e, SearchBySurnameFromTheMenuShowsThePerson) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+c", "n"));
    session.ClickClient(kSearchInput.x, kSearchInput.y);
    session.Hands().Type("Popescu");
    ASSERT_TRUE(ChangesAt(kResultsPanelSurface, [&] {
        session.ClickClient(kSearchOk.x, kSearchOk.y);
    })) << session.Describe();
    EXPECT_EQ(ResultBoxTexts(),
              (std::vector<std::string>{"Popescu", "Dan", "0744 222", "dan@y.ro"}));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, ASearchThatFindsNobodySaysSo) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+c", "n"));
    session.ClickClient(kSearchInput.x, kSearchInput.y);
    session.Hands().Type("popescu");
    session.ClickClient(kSearchOk.x, kSearchOk.y);
    ASSERT_NO_FATAL_FAILURE(AnswerBox("quillo", "Nici o persoana nu poseda acest nume"));
}

TEST_F(QuilloE2e, TheListToolButtonListsEverybody) {
    StoreTwoPersons();
    session.Start();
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
    session.ClickClient(kResultsOk.x, kResultsOk.y);
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kResultsPanelSurface) != open; }));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, TheStoredColourAndCalendarFlagAreAppliedAtStartUp) {
    session.WriteFile("database/options.txt", "255\r\n");
    session.WriteFile("database/vizualizeaza.txt", "0\r\n");
    session.Start();
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kEmptyClientArea) == 0xFF0000; }))
        << session.Describe();
    // Where the calendar would be, inside the bevel frame, only the window's colour shows.
    const Picture calendar =
        session.CaptureClient(kCalendar.x, kCalendar.y + 4, kCalendar.width, kCalendar.height - 4);
    EXPECT_EQ(calendar.Count(0xFF0000), calendar.width * calendar.height);
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

// The hexadecimal form reads as 255; every save writes the decimal number.
TEST_F(QuilloE2e, TheColourChooserSavesTheColourCancelledOrChosen) {
    session.WriteFile("database/options.txt", "$FF\r\n");
    session.Start();
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kEmptyClientArea) == 0xFF0000; }))
        << session.Describe();

    // The chooser is Qt's, with its title in Romanian like the rest of its texts.
    auto openChooser = [&] {
        PickMenuItem("alt+o", "l");
        const auto chooser = session.WaitForBox("Alege culoarea");
        ASSERT_TRUE(chooser) << session.Describe();
        session.Hands().Focus(chooser->id);
    };
    ASSERT_NO_FATAL_FAILURE(openChooser());
    session.Hands().Key("Escape");
    EXPECT_TRUE(WaitForFile("database/options.txt", "255\r\n"));
    EXPECT_FALSE(session.FindBox("Alege culoarea"));
    EXPECT_EQ(PixelAt(kEmptyClientArea), 0xFF0000u);

    // The chooser's "HTML:" box takes a colour's hexadecimal name.
    ASSERT_NO_FATAL_FAILURE(openChooser());
    session.Hands().Key("alt+h");
    session.Hands().Key("ctrl+a");
    session.Hands().Type("#0000ff");
    session.Hands().Key("Return");
    EXPECT_TRUE(WaitForFile("database/options.txt", "16711680\r\n"));
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kEmptyClientArea) == 0x0000FF; }))
        << session.Describe();
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, TheAboutBoxOpensFromTheHelpMenuAndClosesWithOk) {
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+j", "d"));
    const auto box = session.WaitForBox("About Quillo 1.0");
    ASSERT_TRUE(box) << session.Describe();
    EXPECT_EQ(box->width, 375);
    EXPECT_EQ(box->height, 216);
    EXPECT_EQ(box->x, (XServer::kScreenWidth - box->width) / 2);
    EXPECT_EQ(box->y, (XServer::kScreenHeight - box->height) / 2);
    // OKButton lies at 248,151, 75 x 25.
    session.Hands().Click(box->x + 248 + 37, box->y + 151 + 12);
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return !session.FindBox("About Quillo 1.0"); }))
        << session.Describe();
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
    EXPECT_TRUE(session.Program().Running());
}

TEST_F(QuilloE2e, TheReadmePanelOpensFromTheHelpMenuAndClosesWithOk) {
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+j", "r"));
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kReadmePanelSurface) == 0x0000FF; }))
        << session.Describe();
    session.ClickClient(kReadmeOk.x, kReadmeOk.y);
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kReadmePanelSurface) != 0x0000FF; }))
        << session.Describe();
}

TEST_F(QuilloE2e, AddingAPersonAppendsOneLineToEachFile) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+p", "g"));
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kAddPanelSurface) == 0x0000FF; }))
        << session.Describe();
    // "Ş" and "ă" are one byte each in the files' code page.
    const char* const typed[] = {"Marin",
                                 "\xC5\x9E"
                                 "tefan",
                                 "0755 3\xC4\x83", "sm@z.ro"};
    for (int i = 0; i < 4; ++i) {
        session.ClickClient(kAddBoxes[i].x, kAddBoxes[i].y);
        session.Hands().Type(typed[i]);
    }
    session.ClickClient(kAddOk.x, kAddOk.y);
    ASSERT_NO_FATAL_FAILURE(
        AnswerBox("quillo", "Persoana a fost adaugata cu succes in baza de date."));
    EXPECT_EQ(session.ReadFile("database/nume.txt"), "Ionescu\r\nPopescu\r\nMarin\r\n");
    EXPECT_EQ(session.ReadFile("database/prenume.txt"), "Ana\r\nDan\r\n\xAAtefan\r\n");
    EXPECT_EQ(session.ReadFile("database/numere.txt"), "0721 111\r\n0744 222\r\n0755 3\xE3\r\n");
    EXPECT_EQ(session.ReadFile("database/mail.txt"), "ana@x.ro\r\ndan@y.ro\r\nsm@z.ro\r\n");
    // The panel has closed.
    EXPECT_NE(PixelAt(kAddPanelSurface), 0x0000FFu);
}

TEST_F(QuilloE2e, EraseAsksFirstAndDaEmptiesTheFourFiles) {
    StoreTwoPersons();
    session.Start();
    ASSERT_NO_FATAL_FAILURE(PickMenuItem("alt+p", "s"));
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kErasePanelSurface) == 0xFF00FF; }))
        << session.Describe();
    // "Nu" closes the question and keeps the persons.
    session.ClickClient(kEraseNo.x, kEraseNo.y);
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kErasePanelSurface) != 0xFF00FF; }))
        << session.Describe();
    EXPECT_EQ(session.ReadFile("database/nume.txt"), "Ionescu\r\nPopescu\r\n");

    session.ClickClient(kEraseToolButton.x, kEraseToolButton.y);
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kErasePanelSurface) == 0xFF00FF; }))
        << session.Describe();
    session.ClickClient(kEraseYes.x, kEraseYes.y);
    for (const char* file : kPersonFiles) {
        EXPECT_TRUE(WaitForFile(file, "")) << file;
    }
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kErasePanelSurface) != 0xFF00FF; }));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, TheCalendarToolButtonHidesAndShowsTheCalendar) {
    session.WriteFile("database/vizualizeaza.txt", "1\r\n");
    session.Start();
    session.FocusMainWindow();
    auto maroon = [&] {
        return session.CaptureClient(kCalendar.x, kCalendar.y, kCalendar.width, kCalendar.height)
            .Count(kMaroon);
    };
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return maroon() > 1000; })) << session.Describe();

    session.ClickClient(kCalendarToolButton.x, kCalendarToolButton.y);
    EXPECT_TRUE(WaitForFile("database/vizualizeaza.txt", "0\r\n"));
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return maroon() == 0; }));

    session.ClickClient(kCalendarToolButton.x, kCalendarToolButton.y);
    EXPECT_TRUE(WaitForFile("database/vizualizeaza.txt", "1\r\n"));
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return maroon() > 1000; }));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, TheCloseBoxEndsTheProgramWithoutAQuestion) {
    session.Start();
    session.Eyes().AskToClose(session.MainWindow().id);
    EXPECT_EQ(session.Program().WaitForExit(5s), 0) << session.Describe();
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

// Added with the tool button, kept across runs, found with the tool button.
TEST_F(QuilloE2e, APersonAddedIsFoundAfterTheNextStart) {
    session.Start();
    session.FocusMainWindow();
    session.ClickClient(kAddToolButton.x, kAddToolButton.y);
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return PixelAt(kAddPanelSurface) == 0x0000FF; }))
        << session.Describe();
    const char* const typed[] = {"Vasile", "Ion", "0700", "vi@a.ro"};
    for (int i = 0; i < 4; ++i) {
        session.ClickClient(kAddBoxes[i].x, kAddBoxes[i].y);
        session.Hands().Type(typed[i]);
    }
    session.ClickClient(kAddOk.x, kAddOk.y);
    ASSERT_NO_FATAL_FAILURE(
        AnswerBox("quillo", "Persoana a fost adaugata cu succes in baza de date."));
    session.ClickClient(kExitToolButton.x, kExitToolButton.y);
    ASSERT_NO_FATAL_FAILURE(
        AnswerBox("Confirm", "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?", 0, 2));
    ASSERT_NO_FATAL_FAILURE(AnswerBox("Information", "Iti multumesc ca mi-ai folosit programul !"));
    ASSERT_EQ(session.Program().WaitForExit(5s), 0) << session.Describe();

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
