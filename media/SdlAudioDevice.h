#pragma once
// The sound system of the program: WAVE files played through SDL's audio output. SDL itself is
// loaded and its audio subsystem started by the first open, not before, so a program that plays
// no sound never loads SDL or touches the sound hardware; a missing SDL fails that open like any
// other audio failure. The last error text SDL reports is the text of a failed open.
//
// Stopping must be immediate and must not block the window's thread, and SDL can give neither
// when an output is closed: closing waits for the output's thread and its driver to finish up to
// three buffers. So one output stays open, with buffers of about 12 ms, and the devices this
// class hands out are sounds queued on that output: closing one pauses the output and drops what
// is still queued, which takes microseconds, and at most the one buffer already handed to the
// driver is still heard.
//
// The output takes the format of the sound it plays. For a sound of another format a new output
// is opened beside the old one, which then closes on a thread of its own; where the driver has
// room for one output only, the sound is converted to the format of the output there is instead.
// A sound whose rate is outside kMinOutputRate to kMaxOutputRate never gets an output of its own
// rate, since SDL's buffers would last too long (64 frames are a minute at 1 Hz, and a user may
// put any WAVE file in wavfiles/) or too short: it is converted to the output that is open, or
// to the program's own cue format when none is. The output is also replaced when SDL has lost it
// (a device unplugged).
//
// An output kept open costs SDL's output thread a wake-up for every buffer of silence, so once
// nothing has played for the quiet spell the output is closed, on the closing thread; the next
// sound opens one again, which takes well under a cue's 10 ms.
//
// Only one device is open at a time; opening another closes the one that was open. All calls
// come from one thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "media/AudioDevice.h"
#include "media/AudioOutputCloser.h"

struct SdlLibrary;

// SDL's shared library, as the Debian package libsdl2-2.0-0 installs it.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// The codes of this back end's failures; the text with them is SDL's.
inline constexpr int kAudioErrorSubsystem = 1;  // SDL's audio subsystem could not start
inline constexpr int kAudioErrorFile = 2;       // the file could not be read as a WAVE sound
inline constexpr int kAudioErrorOutput = 3;     // no audio output could be opened or fed
inline constexpr int kAudioErrorNotOpen = 4;    // the command named a device that is not open

class SdlAudioDevice : public AudioDevice {
  public:
    using CloseFunction = AudioOutputCloser::CloseFunction;

    // How long an output stays open with nothing playing before it is closed.
    static constexpr std::chrono::milliseconds kQuietSpell{3000};

    SdlAudioDevice();
    // The same, with outputs closed by `closeOutput` on the closing thread (SDL's own close when
    // empty), after another quiet spell, and SDL loaded from another library; for tests that
    // watch where and when SDL_CloseAudioDevice runs, or that do without SDL.
    explicit SdlAudioDevice(CloseFunction closeOutput,
                            std::chrono::milliseconds quietSpell = kQuietSpell,
                            std::string library = kSdlLibraryName);
    // Hands the output to the closing thread, waits at most kEndGrace for it to close, then
    // stops SDL's audio subsystem if this object started it. Should SDL take longer (a driver
    // that hangs), the output is left to close on its own and the subsystem stays started for
    // it, since stopping the subsystem would wait for that output all the same.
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
    // How long the open sound plays, from its size in the output's format; 0 when none is open.
    std::chrono::milliseconds SoundLength() const noexcept;

    // The rates that get an output of their own: from the lowest rate at which SDL's smallest
    // buffer still lasts under 12 ms to the highest that sound hardware offers.
    static constexpr int kMinOutputRate = 8000;
    static constexpr int kMaxOutputRate = 384000;
    // The format of the output for a sound of another rate when no output is open: that of the
    // program's own cue sounds.
    static constexpr int kDefaultRate = 22050;
    static constexpr std::uint8_t kDefaultChannels = 1;
    // A converted sound is cut after this long: a file of a very low rate would otherwise grow
    // without bound (at 1 Hz, every sample becomes 22050), and its conversion would keep the
    // window waiting. Nothing is lost that could be heard: the periodic cues, every 30 and 32
    // seconds, cut off any sound long before.
    static constexpr int kMaxConvertedSeconds = 60;

    // The buffer size this class asks SDL for at a sample rate: the largest power of two that
    // holds at most about 12 ms, so that a stopped sound falls silent well within 25 ms; never
    // fewer than 64 frames nor more than 4096, and never fewer for a higher rate.
    static std::uint16_t BufferFramesFor(int sampleRate) noexcept;

    // How long the end of this object waits for its output to close: many times what an output
    // with 12 ms buffers takes, too short to hold up the program's end noticeably.
    static constexpr std::chrono::milliseconds kEndGrace{250};

  private:
    struct OutputFormat {
        int SampleRate = 0;
        std::uint16_t SampleFormat = 0;
        std::uint8_t Channels = 0;
        bool operator==(const OutputFormat&) const = default;
    };

    static CloseFunction CloseThroughLibrary(const std::string& library);
    // The output is lent to the closer between commands (see the class comment).
    void TakeOutputBack() noexcept;
    void LendOutputWhileQuiet() noexcept;
    AudioOpenResult OpenSound(const std::string& fileName);
    AudioResult PlaySound(AudioDeviceId id);
    AudioResult CloseSound(AudioDeviceId id);

    bool StartSubsystem(AudioResult& failure);
    // Makes an output ready for a sound of the format, in that format where it can.
    bool PrepareOutput(const OutputFormat& format, AudioResult& failure);
    // SDL's identifier of a new output in the format, 0 when SDL refuses one.
    std::uint32_t OpenOutput(const OutputFormat& format);
    void UseOutput(std::uint32_t output, const OutputFormat& format);
    void CloseOutput() noexcept;
    // Pauses the output and drops what is queued on it: the sound stops at once.
    void Silence() noexcept;
    AudioDeviceId NextId() noexcept;

    AudioOutputCloser m_closer;
    std::chrono::milliseconds m_quietSpell;
    std::string m_libraryName;
    const SdlLibrary* m_sdl = nullptr;  // loaded by the first open
    bool m_subsystemStarted = false;
    std::uint32_t m_output = 0;  // SDL's identifier of the open output, 0 when none
    OutputFormat m_outputFormat;
    std::uint16_t m_outputFrames = 0;

    AudioDeviceId m_openId = 0;
    AudioDeviceId m_lastId = 0;
    std::vector<std::uint8_t> m_sound;  // the open device's samples, in the output's format
    OutputFormat m_soundFormat;         // ... which is this one
    bool m_started = false;             // Play has queued the sound since it was opened
    std::chrono::steady_clock::time_point m_soundEnds;  // when the last sound played ends
};
