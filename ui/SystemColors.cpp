#include "ui/SystemColors.h"

#include <array>

namespace {

// Where each system colour index finds its colour in a Qt palette. The indices are those of
// the window system the stored values come from; the nearest palette role stands in for each.
struct SystemColorRow {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr std::array<SystemColorRow, 31> kSystemColorRows = {{
    {QPalette::Active, QPalette::Midlight},           // 0 scroll bar
    {QPalette::Active, QPalette::Dark},               // 1 desktop background
    {QPalette::Active, QPalette::Highlight},          // 2 active caption
    {QPalette::Active, QPalette::Mid},                // 3 inactive caption
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::WindowText},         // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
    {QPalette::Active, QPalette::Window},             // 10 active border
    {QPalette::Active, QPalette::Window},             // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlight text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},       // 17 grey (disabled) text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tooltip background
    {QPalette::Active, QPalette::Button},             // 25 not in use
    {QPalette::Active, QPalette::Link},               // 26 hot-tracked item (links)
    {QPalette::Active, QPalette::Highlight},          // 27 active caption gradient
    {QPalette::Active, QPalette::Mid},                // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},          // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},             // 30 menu bar
}};

}  // namespace

QColor PaintColor(TColor value, const QPalette& palette) {
    if (IsSystemColor(value)) {
        const auto index = static_cast<std::size_t>(SystemColorIndex(value));
        if (index >= kSystemColorRows.size()) {
            return palette.color(QPalette::Active, QPalette::Button);
        }
        const SystemColorRow& row = kSystemColorRows[index];
        return palette.color(row.group, row.role);
    }
    // Values above the RGB range carry flags in their top byte that only a palette-based
    // display would use; their low 24 bits are still a colour.
    const std::uint32_t rgb = RgbOf(value);
    return QColor(static_cast<int>(rgb & 0xFFu), static_cast<int>((rgb >> 8) & 0xFFu),
                  static_cast<int>((rgb >> 16) & 0xFFu));
}

std::int32_t RgbValue(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                     (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                     (static_cast<std::uint32_t>(rgb.blue()) << 16));
}
