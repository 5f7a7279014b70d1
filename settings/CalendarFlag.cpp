#include "settings/CalendarFlag.h"

#include "store/LineFile.h"

std::int32_t ReadCalendarFlag(FileSystem& fileSystem) {
    TLineFile file(kCalendarFlagFile, fileSystem);
    file.OpenRead();
    const std::int32_t flag = file.ReadIntegerLine();
    file.Close();
    return flag;
}

std::uint8_t FlipCalendarFlag(FileSystem& fileSystem) {
    TLineFile file(kCalendarFlagFile, fileSystem);
    file.OpenRead();
    const std::uint8_t next = NextCalendarFlag(file.ReadIntegerLine());
    // The file is rewritten through the handle that read it: the opening closes the read first.
    // The number must have been read by then, because the opening empties the file.
    file.OpenWrite();
    file.WriteIntegerLine(next);
    file.Close();
    return next;
}
