#pragma once
// What the end-to-end scenarios of the main window share: the places they click, taken from the
// window's own table of controls, the person files, and the fixture with its session and the
// steps a person takes (menus, boxes, waits for a colour or a file). For the e2e tests only.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "store/PersonRecord.h"
#include "tests/e2e/QuilloSession.h"
#include "ui/Form1Layout.h"
#include "ui/controls/Bevel.h"

using namespace std::chrono_literals;

// Places in the client area, from the window's own table of controls.
struct Point {
    int x, y;
};
// The middle of a control.
inline Point MiddleOf(const char* control) {
    const TPlace place = PlaceInClientArea(control);
    return {place.x + place.width / 2, place.y + place.height / 2};
}
// A point at (dx, dy) from where a control's own area starts: inside the sunken edge of a
// panel that has one.
inline Point Inside(const char* control, int dx, int dy) {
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
        session.WriteFile(kSurnameFile, "Ionescu\r\nPopescu\r\n");
        session.WriteFile(kGivenNameFile, "Ana\r\nDan\r\n");
        session.WriteFile(kPhoneFile, "0721 111\r\n0744 222\r\n");
        session.WriteFile(kMailFile, "ana@x.ro\r\ndan@y.ro\r\n");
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

    // Wait until a point of the client area shows `colour`, and until it shows any other.
    bool WaitForColourAt(Point p, std::uint32_t colour) {
        return QuilloSession::WaitUntil([&] { return PixelAt(p) == colour; });
    }
    bool WaitForColourGoneAt(Point p, std::uint32_t colour) {
        return QuilloSession::WaitUntil([&] { return PixelAt(p) != colour; });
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

    // Types the four fields into the open add panel's boxes, presses its Ok and answers the box
    // that says the person was added.
    void AddPersonThroughThePanel(const char* const (&fields)[kPersonFileCount]) {
        for (std::size_t i = 0; i < kPersonFileCount; ++i) {
            session.ClickClient(kAddBoxes[i].x, kAddBoxes[i].y);
            session.Hands().Type(fields[i]);
        }
        session.ClickClient(kAddOk.x, kAddOk.y);
        ASSERT_NO_FATAL_FAILURE(
            AnswerBox("quillo", "Persoana a fost adaugata cu succes in baza de date."));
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
