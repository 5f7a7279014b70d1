/*
 * Moves the colour between memory and the single integer line of the options file, using a new
 * TLineFile for each call.
 */
#include "settings/WindowColor.h"

#include "store/LineFile.h"

TColor ReadWindowColor(FileSystem& fileSystem) {
    TLineFile file(kOptionsFile, fileSystem);
    file.OpenRead();
    const TColor value = file.ReadIntegerLine();
    file.Close();
    return value;
}

void SaveWindowColor(TColor value, FileSystem& fileSystem) {
    TLineFile file(kOptionsFile, fileSystem);
    file.OpenWrite();
    file.WriteIntegerLine(value);
    file.Close();
}
