#pragma once
// Whether the main window's month calendar is shown, as the program stores it: one integer
// line in the flag file, 1 for shown and 0 for hidden. It reads the flag, says what a flag
// means, and flips the stored flag; it never creates the file, which comes with the database
// folder, and it does not show or hide anything itself.

#include <cstdint>

#include "store/FileSystem.h"

inline constexpr const char* kCalendarFlagFile = "database/vizualizeaza.txt";

// Opens the flag file for reading, reads its number and closes it. An empty file reads as 0.
// Raises EInOutError when the file or its folder is missing or it does not hold a number.
std::int32_t ReadCalendarFlag(FileSystem& fileSystem = FileSystem::Default());

// At start-up only 0 hides the calendar; every other value shows it.
constexpr bool CalendarShownAtStart(std::int32_t flag) {
    return flag != 0;
}

// The flag the calendar command writes for a stored flag: 1 minus its low 8 bits, in unsigned
// 8-bit arithmetic. So 0 and 1 alternate, while 2 and 255 alternate with the calendar shown.
constexpr std::uint8_t NextCalendarFlag(std::int32_t flag) {
    const auto low = static_cast<std::uint8_t>(static_cast<std::uint32_t>(flag) & 0xFFu);
    return static_cast<std::uint8_t>(1u - low);
}

// The calendar command's file work: reads the flag, then reopens the same handle for writing
// (which closes the read and empties the file) and writes NextCalendarFlag of what it read.
// Answers the flag written. Raises EInOutError at the failing step and does nothing after it:
// a missing or unreadable file is not written, and a read-only file keeps its content.
std::uint8_t FlipCalendarFlag(FileSystem& fileSystem = FileSystem::Default());
