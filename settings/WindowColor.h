#pragma once
// The main window's colour as the program stores it: a TColor value, either an RGB colour or
// the index of one of the desktop's system colours, kept as one integer line in the options
// file. It reads and writes that file and takes the value apart; it does not paint anything
// and refuses no value: whatever integer the file holds is the colour.

#include <cstdint>

#include "store/FileSystem.h"

// 0 to 0x00FFFFFF: an RGB colour, red in the low byte, then green, then blue. A negative value
// (top bit set) names a system colour by its index in the low 8 bits.
using TColor = std::int32_t;

// The colour the main window starts with: the system's button-face colour, index 15. The file
// holds it as -2147483633.
inline constexpr TColor kButtonFaceColor = static_cast<TColor>(0x8000000F);

inline constexpr const char* kOptionsFile = "database/options.txt";

// True for a system colour: the top bit is set.
constexpr bool IsSystemColor(TColor value) {
    return value < 0;
}

// The system colour's index, from the low 8 bits.
constexpr int SystemColorIndex(TColor value) {
    return static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFu);
}

// The low 24 bits, 0x00BBGGRR; for an RGB colour that is the colour itself.
constexpr std::uint32_t RgbOf(TColor value) {
    return static_cast<std::uint32_t>(value) & 0x00FFFFFFu;
}

// Opens the options file for reading, reads its number and closes it. An empty file, or one of
// blanks and line ends only, reads as 0 (black). Raises EInOutError when the file or its folder
// is missing or the first token is not a number.
TColor ReadWindowColor(FileSystem& fileSystem = FileSystem::Default());

// Creates or empties the options file and writes the value as its one line. Raises EInOutError
// for a read-only file or a missing folder; the file is then left as it was.
void SaveWindowColor(TColor value, FileSystem& fileSystem = FileSystem::Default());
