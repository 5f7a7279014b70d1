#pragma once
// The sound system as the media player sees it: open a sound file by name, start it playing,
// and close it again, each command answering a result code and the sound system's text. The
// kind of device is chosen from the file itself; the player never names one. It knows nothing
// of cues, displays or error reports: those are the player's business.

#include <cstdint>
#include <string>

using AudioDeviceId = std::uint32_t;

// What one command of the sound system answered: code 0 for success, else a code of the back
// end together with its own words for the failure, which may be empty.
struct AudioResult {
    int Code = 0;
    std::string Text;

    bool Ok() const noexcept { return Code == 0; }
};

// An open also names the device it opened; the identifier is never 0.
struct AudioOpenResult : AudioResult {
    AudioDeviceId Id = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Opens a device for the sound file, relative to the current directory, and waits until it
    // is open. The sound does not start yet.
    virtual AudioOpenResult Open(const std::string& fileName) = 0;
    // Starts the sound from its beginning and returns at once; it plays on in the background.
    virtual AudioResult Play(AudioDeviceId id) = 0;
    // Stops the sound at once and releases the device. It must not keep the caller waiting for
    // the sound system: it runs on the thread that draws the window.
    virtual AudioResult Close(AudioDeviceId id) = 0;
    // Whether the sound started by Play is still playing; false once it has played to its end.
    virtual bool IsPlaying(AudioDeviceId id) = 0;
};
