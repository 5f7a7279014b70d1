#pragma once
// What the main window works through and a test may replace: the sound device, the message
// boxes, the colour chooser, where the clock's time settings come from, the clock itself and
// the file layer under the person and settings files. It holds them and fills in the real ones;
// it uses none of them itself.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "clock/LongTimeFormat.h"
#include "media/AudioDevice.h"
#include "store/FileSystem.h"
#include "ui/ColorChooser.h"
#include "ui/MessageBoxes.h"

class QWidget;

struct TFormServices {
    std::unique_ptr<AudioDevice> Audio;
    std::unique_ptr<TMessageBoxes> Boxes;
    std::unique_ptr<TColorChooser> ColorChooser;
    // The time settings of the user's locale, read at start and whenever the system says they
    // changed.
    std::function<TLongTimeFormat()> TimeFormat;
    // The local date and time: the status clock's time and the calendar's day.
    std::function<QDateTime()> Clock;
    FileSystem* Files = nullptr;
    // A file to which every message box shown appends "caption | text", for tests that drive
    // the program from outside and cannot read a box off the screen; empty for none.
    QString MessageLog;
};

// Fills whatever was left empty with the real service: SDL's audio output, modal boxes over
// `window`, Qt's colour chooser, the C library's time locale, the system clock and the real
// files. A message log set wraps the boxes, whichever they are.
TFormServices WithRealServices(TFormServices services, QWidget* window);
