// Tests of the bevelled panel and the bevel: the edges each setting paints, children that stay
// where they were put, the panel's colour under its labels, and clicks that pass through a bevel.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/ControlsTesting.h"
#include "ui/controls/Bevel.h"
#include "ui/controls/BevelPanel.h"

namespace {

using ::PrintTo;

// The colours a painted edge shows, as letters: W window colour of the panel, L light, M
// midlight, D dark, S shadow.
std::string EdgeLetters(const QImage& image, const QPalette& palette, QPoint from, QPoint step,
                        int count) {
    // The first match wins, so if two roles share a colour the earlier letter is reported; with
    // Window first, an edge painted in the panel's own colour reads as W.
    const std::vector<std::pair<QPalette::ColorRole, char>> letters = {{QPalette::Window, 'W'},
                                                                       {QPalette::Light, 'L'},
                                                                       {QPalette::Midlight, 'M'},
                                                                       {QPalette::Dark, 'D'},
                                                                       {QPalette::Shadow, 'S'}};
    std::string result;
    for (int i = 0; i < count; ++i) {
        const QColor colour = PixelAt(image, from.x() + i * step.x(), from.y() + i * step.y());
        // A pixel that matches none of the five roles stays '?', so a failed comparison prints
        // where along the edge the stray colour lies.
        char letter = '?';
        for (const auto& [role, name] : letters) {
            // rgb() leaves alpha out, so only red, green and blue decide the match.
            if (palette.color(role).rgb() == colour.rgb()) {
                letter = name;
                break;
            }
        }
        result += letter;
    }
    return result;
}

// One row of the paint table. The name also becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct PanelCase {
    const char* name;
    TBevelCut outer;
    TBevelCut inner;
    int bevelWidth;
    int borderWidth;
    bool sunkenEdge;
    // From the left edge inwards and from the right edge inwards, along the middle row.
    const char* fromLeft;
    // The first letter is the outermost pixel, so this reads against the screen's left-to-right
    // order: "LMD" means light in the last column, midlight before it, then dark.
    const char* fromRight;
};

class BevelPanelPaintTest : public testing::TestWithParam<PanelCase> {};

TEST_P(BevelPanelPaintTest, PaintsEdgeBevelsAndGapFromTheOutside) {
    const PanelCase& settings = GetParam();
    TBevelPanel panel;
    panel.resize(120, 80);
    // Yellow becomes the colour that W stands for, because the palette is read from the panel
    // after this call.
    panel.SetColor(QColor(Qt::yellow));
    panel.SetBevelOuter(settings.outer);
    panel.SetBevelInner(settings.inner);
    panel.SetBevelWidth(settings.bevelWidth);
    panel.SetBorderWidth(settings.borderWidth);
    panel.SetSunkenEdge(settings.sunkenEdge);

    // grab() renders the panel without showing it. The coordinates below are widget coordinates,
    // which equal the image's pixels at a device pixel ratio of 1.
    const QImage image = panel.grab().toImage();
    // The length of the expected string sets how many pixels are read, so a row can look deeper
    // just by being longer. As std::string the texts are compared by content, not by pointer.
    const std::string fromLeft = settings.fromLeft;
    const std::string fromRight = settings.fromRight;
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {0, 40}, {1, 0}, int(fromLeft.size())), fromLeft);
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {119, 40}, {-1, 0}, int(fromRight.size())),
              fromRight);
    // The top edge follows the left one and the bottom edge the right one.
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {60, 0}, {0, 1}, int(fromLeft.size())), fromLeft);
    EXPECT_EQ(EdgeLetters(image, panel.palette(), {60, 79}, {0, -1}, int(fromRight.size())),
              fromRight);
    // The centre lies well inside the longest row of 16 letters, so it must show the plain panel
    // colour in each case.
    EXPECT_EQ(PixelAt(image, 60, 40), QColor(Qt::yellow));
}

// In results_panel the left side reads two pixels of sunken edge (DS), five of raised outer bevel
// (L), three of border (W), five of lowered inner bevel (D), then one W that proves the painting
// stops there: 2 + 5 + 3 + 5 + 1 = 16 letters. Without an inner bevel the border can't be told
// from the face, so add_panel's border of 1 appears only as its closing W.
INSTANTIATE_TEST_SUITE_P(
    Settings, BevelPanelPaintTest,
    testing::Values(
        PanelCase{"raised_one_pixel", TBevelCut::Raised, TBevelCut::None, 1, 0, false, "LW", "DW"},
        PanelCase{"lowered_one_pixel", TBevelCut::Lowered, TBevelCut::None, 1, 0, false, "DW",
                  "LW"},
        PanelCase{"no_bevel", TBevelCut::None, TBevelCut::None, 1, 0, false, "WW", "WW"},
        PanelCase{"add_panel", TBevelCut::Raised, TBevelCut::None, 5, 1, true, "DSLLLLLW",
                  "LMDDDDDW"},
        PanelCase{"results_panel", TBevelCut::Raised, TBevelCut::Lowered, 5, 3, true,
                  "DSLLLLLWWWDDDDDW", "LMDDDDDWWWLLLLLW"},
        PanelCase{"read_me_panel", TBevelCut::Raised, TBevelCut::None, 7, 0, true, "DSLLLLLLLW",
                  "LMDDDDDDDW"}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// Children are placed relative to the panel's outer corner, and neither a new edge, bevel or
// border nor a hide, resize and show may move them.
TEST(BevelPanelTest, ChildrenStayWherePut) {
    QWidget window;
    window.resize(600, 400);
    auto* panel = new TBevelPanel(&window);
    panel->setGeometry(144, 96, 465, 345);
    auto* label = new QLabel("Nume", panel);
    label->setGeometry(24, 16, 192, 22);
    auto* inner = new TBevelPanel(panel);
    inner->setGeometry(208, 72, 225, 209);
    auto* button = new QPushButton("Ok", panel);
    button->setGeometry(368, 288, 41, 33);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    panel->SetSunkenEdge(true);
    panel->SetBevelInner(TBevelCut::Lowered);
    panel->SetBevelWidth(5);
    panel->SetBorderWidth(3);
    panel->hide();
    // The button starts at x = 368, outside the new width of 300, and must still keep its
    // geometry.
    panel->resize(300, 200);
    panel->show();
    panel->repaint();

    EXPECT_EQ(label->geometry(), QRect(24, 16, 192, 22));
    EXPECT_EQ(inner->geometry(), QRect(208, 72, 225, 209));
    EXPECT_EQ(button->geometry(), QRect(368, 288, 41, 33));
    // The origin counts only the two pixels of the sunken edge, not the bevel width of 5 or the
    // border of 3.
    EXPECT_EQ(panel->ClientOrigin(), QPoint(2, 2));
    panel->SetSunkenEdge(false);
    EXPECT_EQ(panel->ClientOrigin(), QPoint(0, 0));
}

TEST(BevelPanelTest, LabelsWithoutBackgroundShowThePanelColour) {
    TBevelPanel panel;
    panel.resize(100, 60);
    panel.SetColor(QColor(Qt::blue));
    auto* label = new QLabel(&panel);
    label->setGeometry(10, 10, 40, 20);
    // The label fills its own background, so the pixel at (20, 20) is blue only if the panel's
    // colour reaches the child's palette. Without the fill, the panel would merely show through.
    label->setAutoFillBackground(true);
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(panel.Color(), QColor(Qt::blue));
    EXPECT_EQ(PixelAt(image, 20, 20), QColor(Qt::blue));
}

struct BevelCase {
    const char* name;
    TBevelShape shape;
    TBevelStyle style;
    // From the left edge inwards along the middle row, and from the top edge down the middle
    // column, then the same from the right and bottom edges.
    const char* fromLeft;
    const char* fromTop;
    const char* fromRight;
    const char* fromBottom;
};

class BevelPaintTest : public testing::TestWithParam<BevelCase> {};

TEST_P(BevelPaintTest, PaintsItsShape) {
    const BevelCase& settings = GetParam();
    // The bevel covers its parent exactly and the parent is grabbed, so pixels the bevel leaves
    // unpainted show the parent's window colour and read as W.
    QWidget parent;
    parent.resize(80, 40);
    auto* bevel = new TBevel(&parent);
    bevel->setGeometry(0, 0, 80, 40);
    bevel->SetShape(settings.shape);
    bevel->SetStyle(settings.style);
    const QImage image = parent.grab().toImage();
    const QPalette& palette = bevel->palette();
    const auto letters = [&](QPoint from, QPoint step, const std::string& expected) {
        return EdgeLetters(image, palette, from, step, int(expected.size()));
    };
    EXPECT_EQ(letters({0, 20}, {1, 0}, settings.fromLeft), std::string(settings.fromLeft));
    EXPECT_EQ(letters({40, 0}, {0, 1}, settings.fromTop), std::string(settings.fromTop));
    EXPECT_EQ(letters({79, 20}, {-1, 0}, settings.fromRight), std::string(settings.fromRight));
    EXPECT_EQ(letters({40, 39}, {0, -1}, settings.fromBottom), std::string(settings.fromBottom));
}

// A frame is a two-pixel groove or ridge: lowered_frame has D, L in columns 0 and 1 and again D, L
// in columns 78 and 79, which reads "LDW" from the right. A horizontal line paints only rows 0 and
// 1, so its left, right and bottom readings are plain W.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BevelPaintTest,
    testing::Values(
        BevelCase{"lowered_box", TBevelShape::Box, TBevelStyle::Lowered, "DW", "DW", "LW", "LW"},
        BevelCase{"raised_box", TBevelShape::Box, TBevelStyle::Raised, "LW", "LW", "DW", "DW"},
        BevelCase{"lowered_frame", TBevelShape::Frame, TBevelStyle::Lowered, "DLW", "DLW", "LDW",
                  "LDW"},
        BevelCase{"raised_frame", TBevelShape::Frame, TBevelStyle::Raised, "LDW", "LDW", "DLW",
                  "DLW"},
        BevelCase{"lowered_line", TBevelShape::HorizontalLine, TBevelStyle::Lowered, "W", "DLW",
                  "W", "WW"},
        BevelCase{"raised_line", TBevelShape::HorizontalLine, TBevelStyle::Raised, "W", "LDW", "W",
                  "WW"}),
    [](const testing::TestParamInfo<BevelCase>& info) { return std::string(info.param.name); });

TEST(BevelTest, ClicksPassThroughToWhatLiesBeneath) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton("Ok", &window);
    button->setGeometry(20, 20, 80, 40);
    auto* bevel = new TBevel(&window);  // Made later, so it lies on top of the button.
    bevel->setGeometry(0, 0, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    // QTest::mouseClick delivers to whichever widget it is given, so childAt must do the hit test
    // first; it passes over widgets that are transparent for mouse events. The window has to be
    // shown by now, as childAt finds only visible children.
    QWidget* hit = window.childAt(60, 40);
    ASSERT_NE(hit, nullptr);
    // The click position must be in the hit widget's coordinates: for the button at (20, 20),
    // window point (60, 40) becomes (40, 20).
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, QPoint(60, 40)));

    EXPECT_EQ(hit, button);
    EXPECT_EQ(clicks, 1);
    // Testing the TabFocus bit also catches StrongFocus and WheelFocus, which include it.
    EXPECT_FALSE(bevel->focusPolicy() & Qt::TabFocus);
}

}  // namespace
