#pragma once
// The sound system of the program: WAVE files played through SDL's audio output. SDL's audio
// subsystem is started by the first open, not before, so a program that plays no sound never
// touches the sound hardware; the last error text SDL reports is the text of a failed open.
//
// Stopping must be immediate and must not block the window's thread, and SDL can give neither
// when an output is closed: closing waits for the output's thread and its driver to finish up to
// three buffers. So one output stays open, in the format of the sound it plays, with buffers of
// about 12 ms, and the devices this class hands out are sounds queued on that output: closing
// one pauses the output and drops what is still queued, which takes microseconds, and at most
// the one buffer already handed to the driver is still heard. The output is only closed and
// opened again for a sound of another format, or when SDL has lost it (a device unplugged).
//
// Only one device is open at a time; opening another closes the one that was open. All calls
// come from one thread.

#include <cstdint>
#include <string>
#include <vector>

#include "AudioDevice.h"

// The codes of this back end's failures; the text with them is SDL's.
inline constexpr int kAudioErrorSubsystem = 1;  // SDL's audio subsystem could not start
inline constexpr int kAudioErrorFile = 2;       // the file could not be read as a WAVE sound
inline constexpr int kAudioErrorOutput = 3;     // no audio output could be opened or fed
inline constexpr int kAudioErrorNotOpen = 4;    // the command named a device that is not open

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    // Closes the output and stops SDL's audio subsystem if this object started it. It may wait
    // a few buffers for SDL to finish, which only happens at the program's end.
    ~SdlAudioDevice() override;

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioOpenResult Open(const std::string& fileName) override;
    AudioResult Play(AudioDeviceId id) override;
    AudioResult Close(AudioDeviceId id) override;
    bool IsPlaying(AudioDeviceId id) override;

    // The length of one buffer of the open output, 0 when there is none: how long a closed
    // sound may still be heard, since the buffer that is already with the driver plays out.
    double BufferMilliseconds() const noexcept;

    // The buffer size this class asks SDL for at a sample rate: the largest power of two that
    // holds at most about 12 ms, so that a stopped sound falls silent well within 25 ms.
    static std::uint16_t BufferFramesFor(int sampleRate) noexcept;

  private:
    struct OutputFormat {
        int SampleRate = 0;
        std::uint16_t SampleFormat = 0;
        std::uint8_t Channels = 0;
        bool operator==(const OutputFormat&) const = default;
    };

    bool StartSubsystem(AudioResult& failure);
    bool PrepareOutput(const OutputFormat& format, AudioResult& failure);
    void CloseOutput() noexcept;
    // Pauses the output and drops what is queued on it: the sound stops at once.
    void Silence() noexcept;
    AudioDeviceId NextId() noexcept;

    bool m_subsystemStarted = false;
    std::uint32_t m_output = 0;  // SDL's identifier of the open output, 0 when none
    OutputFormat m_outputFormat;
    std::uint16_t m_outputFrames = 0;

    AudioDeviceId m_openId = 0;
    AudioDeviceId m_lastId = 0;
    std::vector<std::uint8_t> m_sound;  // the open device's samples, in the output's format
    bool m_started = false;             // Play has queued the sound since it was opened
};
