// Where a window goes on a screen: centred when its frame fits the screen's free area, with its
// top-left corner on that area when it does not. A desktop scaled by a factor gives the program
// a screen of its size in pixels divided by the factor (rounded down), in which the window
// keeps its size, so the cases give the screen in pixels and the factor.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>
#include <ostream>

#include "ui/controls/Placement.h"

namespace {

// The main window's frame without a window manager's decoration (the client area, the menu bar
// above it) and with a title bar and borders; the about box's frame.
constexpr QSize kMainWindow{770, 560};
constexpr QSize kDecoratedMainWindow{780, 590};
constexpr QSize kAboutBox{375, 216};

struct PlacementCase {
    const char* name;
    QRect screenPixels;  // the screen's free area in pixels
    double scale;
    QSize frame;
    QPoint expected;  // in the program's coordinates
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

QRect Scaled(const QRect& pixels, double scale) {
    return {static_cast<int>(std::floor(pixels.x() / scale)),
            static_cast<int>(std::floor(pixels.y() / scale)),
            static_cast<int>(std::floor(pixels.width() / scale)),
            static_cast<int>(std::floor(pixels.height() / scale))};
}

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CentresWhatFitsAndKeepsTheTopLeftCornerOnTheScreen) {
    const PlacementCase& c = GetParam();
    const QRect available = Scaled(c.screenPixels, c.scale);
    const QPoint placed = PlacedTopLeft(c.frame, available);
    EXPECT_EQ(placed, c.expected);
    // Whatever the case, the corner with the title bar and the menu is on the screen.
    EXPECT_TRUE(available.contains(placed))
        << "free area " << available.x() << "," << available.y() << " " << available.width() << "x"
        << available.height();
}

const QRect k1280x1024{0, 0, 1280, 1024};

INSTANTIATE_TEST_SUITE_P(
    ScreensAndScales, Placement,
    testing::Values(
        PlacementCase{
            "MainWindowCentredOnAnUnscaledScreen", k1280x1024, 1, kMainWindow, {255, 232}},
        PlacementCase{
            "DecoratedMainWindowCentred", k1280x1024, 1, kDecoratedMainWindow, {250, 217}},
        PlacementCase{
            "FrameExactlyAsLargeAsTheScreenFillsIt", {0, 0, 770, 560}, 1, kMainWindow, {0, 0}},
        PlacementCase{"TooWideOnlyKeepsTheLeftEdgeAndCentresUpright",
                      {0, 0, 700, 1024},
                      1,
                      kMainWindow,
                      {0, 232}},
        PlacementCase{"ScaledTwiceTooLargeBothWays", k1280x1024, 2, kMainWindow, {0, 0}},
        PlacementCase{"ScaledThreeTimesTooLargeBothWays", k1280x1024, 3, kMainWindow, {0, 0}},
        PlacementCase{"ScaledAQuarterStillFits", k1280x1024, 1.25, kMainWindow, {127, 130}},
        PlacementCase{
            "WideScreenScaledTwiceIsTooLowOnly", {0, 0, 1920, 1080}, 2, kMainWindow, {95, 0}},
        PlacementCase{
            "LaptopScaledByAHalfIsTooLowOnly", {0, 0, 1366, 768}, 1.5, kMainWindow, {70, 0}},
        PlacementCase{"PanelAboveTheFreeAreaKeepsTheTitleBarBelowIt",
                      {0, 40, 1280, 984},
                      2,
                      kMainWindow,
                      {0, 20}},
        PlacementCase{"SecondScreenToTheRightKeepsItsOwnLeftEdge",
                      {1280, 0, 1280, 1024},
                      2,
                      kMainWindow,
                      {640, 0}},
        PlacementCase{"AboutBoxScaledTwiceFitsAndIsCentred", k1280x1024, 2, kAboutBox, {132, 148}},
        PlacementCase{
            "AboutBoxOnATinyScreenKeepsItsTopLeftCorner", {0, 0, 640, 400}, 2, kAboutBox, {0, 0}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
