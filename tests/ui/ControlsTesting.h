#pragma once
// What the tests of the controls Qt lacks share: the colour of one pixel of a painted control,
// and a printer that shows a table case by its name. For the control tests only.

#include <QColor>
#include <QImage>
#include <ostream>

inline QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Test cases print as their names. A test file brings this into its own namespace with a using
// declaration, so that GoogleTest finds it for the cases declared there.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& testCase, std::ostream* out) {
    *out << testCase.name;
}
