// The built program's colour and calendar under its own X server: the stored settings applied
// at start-up, the colour chooser saving the colour, and the calendar tool button hiding and
// showing the calendar.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "settings/CalendarFlag.h"
#include "settings/WindowColor.h"
#include "tests/e2e/QuilloE2eTesting.h"
#include "tests/e2e/QuilloSession.h"

namespace {

TEST_F(QuilloE2e, TheStoredColourAndCalendarFlagAreAppliedAtStartUp) {
    session.WriteFile(kOptionsFile, "255\r\n");
    session.WriteFile(kCalendarFlagFile, "0\r\n");
    session.Start();
    EXPECT_TRUE(WaitForColourAt(kEmptyClientArea, 0xFF0000)) << session.Describe();
    // Where the calendar would be, inside the bevel frame, only the window's colour shows.
    const Picture calendar =
        session.CaptureClient(kCalendar.x, kCalendar.y + 4, kCalendar.width, kCalendar.height - 4);
    EXPECT_EQ(calendar.Count(0xFF0000), calendar.width * calendar.height);
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

// The hexadecimal form reads as 255; every save writes the decimal number.
TEST_F(QuilloE2e, TheColourChooserSavesTheColourCancelledOrChosen) {
    session.WriteFile(kOptionsFile, "$FF\r\n");
    session.Start();
    ASSERT_TRUE(WaitForColourAt(kEmptyClientArea, 0xFF0000)) << session.Describe();

    // The chooser is Qt's, with its title in Romanian like the rest of its texts.
    auto openChooser = [&] {
        PickMenuItem("alt+o", "l");
        const auto chooser = session.WaitForBox("Alege culoarea");
        ASSERT_TRUE(chooser) << session.Describe();
        session.Hands().Focus(chooser->id);
    };
    ASSERT_NO_FATAL_FAILURE(openChooser());
    session.Hands().Key("Escape");
    EXPECT_TRUE(WaitForFile(kOptionsFile, "255\r\n"));
    EXPECT_FALSE(session.FindBox("Alege culoarea"));
    EXPECT_EQ(PixelAt(kEmptyClientArea), 0xFF0000u);

    // The chooser's "HTML:" box takes a colour's hexadecimal name.
    ASSERT_NO_FATAL_FAILURE(openChooser());
    session.Hands().Key("alt+h");
    session.Hands().Key("ctrl+a");
    session.Hands().Type("#0000ff");
    session.Hands().Key("Return");
    EXPECT_TRUE(WaitForFile(kOptionsFile, "16711680\r\n"));
    EXPECT_TRUE(WaitForColourAt(kEmptyClientArea, 0x0000FF)) << session.Describe();
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

TEST_F(QuilloE2e, TheCalendarToolButtonHidesAndShowsTheCalendar) {
    session.WriteFile(kCalendarFlagFile, "1\r\n");
    session.Start();
    session.FocusMainWindow();
    auto maroon = [&] {
        return session.CaptureClient(kCalendar.x, kCalendar.y, kCalendar.width, kCalendar.height)
            .Count(kMaroon);
    };
    ASSERT_TRUE(QuilloSession::WaitUntil([&] { return maroon() > 1000; })) << session.Describe();

    session.ClickClient(kCalendarToolButton.x, kCalendarToolButton.y);
    EXPECT_TRUE(WaitForFile(kCalendarFlagFile, "0\r\n"));
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return maroon() == 0; }));

    session.ClickClient(kCalendarToolButton.x, kCalendarToolButton.y);
    EXPECT_TRUE(WaitForFile(kCalendarFlagFile, "1\r\n"));
    EXPECT_TRUE(QuilloSession::WaitUntil([&] { return maroon() > 1000; }));
    EXPECT_TRUE(session.Messages().empty()) << session.Describe();
}

}  // namespace
