#pragma once
// The window's hidden media player: the state of its one sound device and PlayCue, which cuts
// off the sound still playing, opens the cue's file and starts it without waiting for it to
// end. A file that cannot be opened raises EMCIDeviceError; every other failure is only
// recorded. It shows nothing and reports nothing itself, and it never waits for a sound.

#include <memory>
#include <string>
#include <string_view>

#include "media/AudioDevice.h"

// How the last sound whose end the player has seen ended; a new sound leaves it unchanged
// until it ends in its turn.
enum class TPlayOutcome {
    None,        // no sound has ended yet
    Successful,  // it played to its end
    Aborted,     // it was cut off by the next cue or by the player's end
};

class TMediaPlayer {
  public:
    explicit TMediaPlayer(std::unique_ptr<AudioDevice> device);
    // Closes the open device, which cuts off a sound still playing.
    ~TMediaPlayer();

    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    // Plays the file, a path relative to the current directory such as "wavfiles/glass.wav".
    // The display, where a medium with a picture would be shown, is kept for later cues; a
    // null display leaves the one an earlier cue set. Raises EMCIDeviceError with the sound
    // system's text when the file cannot be opened; no device is open afterwards then.
    void PlayCue(std::string_view fileName, const void* display = nullptr);

    // Records that the sound has played to its end, if it has. The window may call it whenever
    // it likes; nothing else depends on it.
    void CheckPlayEnded();

    const std::string& FileName() const noexcept { return m_fileName; }
    const void* Display() const noexcept { return m_display; }
    bool IsOpen() const noexcept { return m_open; }
    AudioDeviceId DeviceId() const noexcept { return m_deviceId; }
    // The result code of the player's last command to the sound system; 0 for success.
    int LastError() const noexcept { return m_lastError; }
    TPlayOutcome PlayOutcome() const noexcept { return m_playOutcome; }

  private:
    void CloseDevice();
    void OpenDevice();
    void PlayDevice();

    std::unique_ptr<AudioDevice> m_device;
    std::string m_fileName;
    const void* m_display = nullptr;
    bool m_open = false;
    AudioDeviceId m_deviceId = 0;
    int m_lastError = 0;
    bool m_playing = false;  // a sound was started and its end has not been seen yet
    TPlayOutcome m_playOutcome = TPlayOutcome::None;
};
