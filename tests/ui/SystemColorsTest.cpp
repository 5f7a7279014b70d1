// Painting stored colours: RGB values as themselves, system colours from the palette by their
// index, and the chosen colour back into the value the program stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <cstdint>
#include <string>

#include "ui/SystemColors.h"

namespace {

// A palette in which every role has a colour of its own, so a wrong role shows.
QPalette DistinctPalette() {
    QPalette palette;
    int shade = 10;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::All, colorRole, QColor(shade, 255 - shade, (shade * 7) % 256));
        shade += 11;
    }
    return palette;
}

TEST(PaintColor, RgbValuesPaintAsThemselves) {
    struct Case {
        const char* name;
        TColor value;
        QColor expected;
    };
    const Case cases[] = {
        {"black", 0, QColor(0, 0, 0)},
        {"pure_red", 255, QColor(255, 0, 0)},
        {"pure_green", 65280, QColor(0, 255, 0)},
        {"pure_blue", 16711680, QColor(0, 0, 255)},
        {"white", 16777215, QColor(255, 255, 255)},
        {"mixed", 0x00336699, QColor(0x99, 0x66, 0x33)},
        {"above_rgb_range_uses_low_bits", 0x01FF0000, QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaintColor(c.value).name().toStdString(), c.expected.name().toStdString());
        if (c.value <= 0x00FFFFFF) {
            EXPECT_EQ(RgbValue(PaintColor(c.value)), c.value);
        }
    }
}

TEST(PaintColor, SystemColoursComeFromThePalette) {
    struct Case {
        const char* name;
        TColor value;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {"button_face", kButtonFaceColor, QPalette::Button},
        {"window", static_cast<TColor>(0x80000005), QPalette::Base},
        {"window_text", static_cast<TColor>(0x80000008), QPalette::WindowText},
        {"highlight", static_cast<TColor>(0x8000000D), QPalette::Highlight},
        {"highlight_text", static_cast<TColor>(0x8000000E), QPalette::HighlightedText},
        {"button_text", static_cast<TColor>(0x80000012), QPalette::ButtonText},
        {"tooltip_background", static_cast<TColor>(0x80000018), QPalette::ToolTipBase},
        {"unused_index_is_button_face", static_cast<TColor>(0x80000019), QPalette::Button},
        {"unknown_index_is_button_face", static_cast<TColor>(0x800000FF), QPalette::Button},
        {"only_the_low_byte_names_the_index", static_cast<TColor>(0x80FF0005), QPalette::Base},
    };
    const QPalette palette = DistinctPalette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaintColor(c.value, palette).name().toStdString(),
                  palette.color(QPalette::Active, c.role).name().toStdString());
    }
    // Without a palette of its own, the application's is used.
    EXPECT_EQ(PaintColor(kButtonFaceColor).name().toStdString(),
              QApplication::palette().color(QPalette::Button).name().toStdString());
}

TEST(RgbValue, StoresRedInTheLowByte) {
    EXPECT_EQ(RgbValue(Qt::red), 255);
    EXPECT_EQ(RgbValue(Qt::blue), 16711680);
    EXPECT_EQ(RgbValue(Qt::white), 16777215);
    // A colour given in another model is stored by its RGB value; its alpha is dropped.
    EXPECT_EQ(RgbValue(QColor::fromHsv(120, 255, 255)), 65280);
    EXPECT_EQ(RgbValue(QColor(1, 2, 3, 0)), 0x030201);
}

}  // namespace
