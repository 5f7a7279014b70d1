// The built program's menus and help under its own X server: every menu opened with its access
// key, a tool button's hint on hover, and the about box and the readme panel opened from the
// help menu and closed with Ok.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/QuilloE2eTesting.h"
#include "tests/e2e/QuilloSession.h"

namespace {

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
    EXPECT_TRUE(WaitForColourAt(kReadmePanelSurface, 0x0000FF)) << session.Describe();
    session.ClickClient(kReadmeOk.x, kReadmeOk.y);
    EXPECT_TRUE(WaitForColourGoneAt(kReadmePanelSurface, 0x0000FF)) << session.Describe();
}

}  // namespace
