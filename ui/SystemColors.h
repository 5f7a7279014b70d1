#pragma once
// How a stored TColor is painted: an RGB value as that colour, and a system colour in the
// desktop's current colour for its index, taken from the application's palette. It also turns
// a chosen colour back into the RGB value the program stores. It reads and writes no file.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <cstdint>

#include "settings/WindowColor.h"

// 0 to 16777215: that RGB colour, red in the low byte. A negative value: the palette's colour
// for the system colour index in the low 8 bits; an index the table does not know paints as
// button face. A non-negative value above 16777215 paints from its low 24 bits.
QColor PaintColor(TColor value, const QPalette& palette = QApplication::palette());

// The RGB value of a colour as the program stores it: 0x00BBGGRR, 0 to 16777215.
std::int32_t RgbValue(const QColor& color);
