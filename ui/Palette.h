#pragma once
// The sixteen colours of the standard VGA palette, under their HTML names: the colours the main
// window's controls are given and the only ones its 16-colour pictures use. Only values; it
// knows nothing of where a colour is shown.

#include <QList>
#include <QRgb>

namespace Vga {
inline constexpr QRgb Black = 0xff000000;
inline constexpr QRgb Maroon = 0xff800000;
inline constexpr QRgb Green = 0xff008000;
inline constexpr QRgb Olive = 0xff808000;
inline constexpr QRgb Navy = 0xff000080;
inline constexpr QRgb Purple = 0xff800080;
inline constexpr QRgb Teal = 0xff008080;
inline constexpr QRgb Silver = 0xffc0c0c0;
inline constexpr QRgb Gray = 0xff808080;
inline constexpr QRgb Red = 0xffff0000;
inline constexpr QRgb Lime = 0xff00ff00;
inline constexpr QRgb Yellow = 0xffffff00;
inline constexpr QRgb Blue = 0xff0000ff;
inline constexpr QRgb Fuchsia = 0xffff00ff;
inline constexpr QRgb Aqua = 0xff00ffff;
inline constexpr QRgb White = 0xffffffff;

// The sixteen in the palette's own order, as an indexed picture's colour table wants them.
inline const QList<QRgb> Table = {Black, Maroon, Green, Olive,  Navy, Purple,  Teal, Silver,
                                  Gray,  Red,    Lime,  Yellow, Blue, Fuchsia, Aqua, White};
}  // namespace Vga
