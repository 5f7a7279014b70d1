// Cues played through SDL: its dummy driver for the player's bookkeeping and SDL's own error
// texts, its disk driver to hear what was really played.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CueFiles.h"
#include "CueSounds.h"
#include "MCIDeviceError.h"
#include "MediaPlayer.h"
#include "SdlAudioDevice.h"
#include "TempFolder.h"
#include "WaveFile.h"

namespace {

using namespace std::chrono_literals;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string CueWave(std::string_view cue) {
    return EncodeWave(SynthesiseCue(cue), kCueSampleRate);
}

// A sound of one constant sample value, easy to find again in what was played.
std::string ConstantWave(std::int16_t value, double seconds) {
    const std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kCueSampleRate),
                                            value);
    return EncodeWave(samples, kCueSampleRate);
}

// Waits, up to a limit, until the player's sound has been handed to the driver in full.
bool WaitForEnd(TMediaPlayer& player) {
    for (auto waited = 0ms; waited < 5000ms; waited += 10ms) {
        player.CheckPlayEnded();
        if (player.PlayOutcome() == TPlayOutcome::Successful) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(SdlAudioDeviceTest, files_that_cannot_be_opened_raise_sdls_text) {
    struct Case {
        const char* Name;
        std::optional<std::string> Contents;  // none: no file at all
        bool AsFolder;
        std::string Expected;
    };
    const Case cases[] = {
        {"missing_file", std::nullopt, false, "Couldn't open wavfiles/glass.wav"},
        {"text_file", "Persons: see the database folder.\r\n", false,
         "Could not find RIFF or WAVE identifiers (not a Waveform file)"},
        {"empty_file", "", false, "Could not read RIFF header"},
        {"header_only", std::string("RIFF\x04\x00\x00\x00WAVE", 12), false,
         "Missing fmt chunk in WAVE file"},
        {"folder_of_that_name", std::nullopt, true, "Could not read RIFF header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        if (c.Contents) {
            folder.Write(std::string(kCueGlass), *c.Contents);
        } else if (c.AsFolder) {
            std::filesystem::create_directories(folder.Path() / kCueGlass);
        }
        folder.Write(std::string(kCueRicochet), CueWave(kCueRicochet));
        TMediaPlayer player;
        player.PlayCue(kCueRicochet);  // a cue that works first, so that a device is open
        try {
            player.PlayCue(kCueGlass);
            ADD_FAILURE() << "no error raised";
        } catch (const EMCIDeviceError& error) {
            EXPECT_EQ(std::string(error.what()), c.Expected);
        }
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.DeviceId(), 0u);
        EXPECT_EQ(player.LastError(), kAudioErrorFile);
    }
}

TEST(SdlAudioDeviceTest, a_cue_plays_and_the_next_one_replaces_it) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    folder.Write(std::string(kCueFall2), CueWave(kCueFall2));

    TMediaPlayer player;
    player.PlayCue(kCueGlass);
    EXPECT_TRUE(player.IsOpen());
    const AudioDeviceId first = player.DeviceId();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(player.LastError(), 0);

    player.PlayCue(kCueFall2);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_NE(player.DeviceId(), first);
    EXPECT_EQ(player.LastError(), 0);
    EXPECT_EQ(player.PlayOutcome(), TPlayOutcome::Aborted) << "the glass was still ringing";

    EXPECT_TRUE(WaitForEnd(player)) << "the falling tone never ended";
}

// The program must stay stoppable from outside (Ctrl+C, the end signal): starting SDL's sound
// leaves the signal handlers as they were.
TEST(SdlAudioDeviceTest, starting_the_sound_system_leaves_the_signals_alone) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    auto handler = [](int signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    const auto termBefore = handler(SIGTERM);
    const auto intBefore = handler(SIGINT);
    TMediaPlayer player;
    player.PlayCue(kCueGlass);
    ASSERT_TRUE(player.IsOpen());
    EXPECT_EQ(handler(SIGTERM), termBefore);
    EXPECT_EQ(handler(SIGINT), intBefore);
}

TEST(SdlAudioDeviceTest, the_device_answers_commands_only_for_the_sound_that_is_open) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    SdlAudioDevice device;
    const AudioOpenResult opened = device.Open(std::string(kCueGlass));
    ASSERT_TRUE(opened.Ok()) << opened.Text;
    EXPECT_FALSE(device.IsPlaying(opened.Id)) << "opening does not start the sound";
    EXPECT_EQ(device.Play(opened.Id).Code, 0);
    EXPECT_TRUE(device.IsPlaying(opened.Id));
    EXPECT_GT(device.BufferMilliseconds(), 0.0);
    EXPECT_LE(device.BufferMilliseconds(), 12.0);

    EXPECT_EQ(device.Close(opened.Id).Code, 0);
    EXPECT_FALSE(device.IsPlaying(opened.Id));
    EXPECT_EQ(device.Close(opened.Id).Code, kAudioErrorNotOpen);
    EXPECT_EQ(device.Play(opened.Id).Code, kAudioErrorNotOpen);
}

TEST(SdlAudioDeviceTest, a_sound_system_that_cannot_start_fails_the_open_with_its_text) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TMediaPlayer player;
    try {
        player.PlayCue(kCueGlass);
        ADD_FAILURE() << "no error raised";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(std::string(error.what()), "Audio target 'no-such-driver' not available");
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.LastError(), kAudioErrorSubsystem);
}

TEST(SdlAudioDeviceTest, buffers_hold_about_twelve_milliseconds_at_any_rate) {
    struct Case {
        int Rate;
        std::uint16_t Frames;
    };
    const Case cases[] = {{8000, 64},   {11025, 128},  {22050, 256}, {44100, 512},
                          {48000, 512}, {96000, 1024}, {1000, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(SdlAudioDevice::BufferFramesFor(c.Rate), c.Frames) << c.Rate << " Hz";
    }
}

// SDL's disk driver writes what it plays into a file, at the pace of a real sound card.
TEST(SdlAudioDeviceTest, a_new_cue_cuts_the_sound_still_playing_and_plays_in_full) {
    TempFolder folder;
    constexpr std::int16_t kFirst = 8000, kSecond = -8000;
    constexpr double kFirstSeconds = 2.0, kSecondSeconds = 0.2;
    folder.Write(std::string(kCueFlame8), ConstantWave(kFirst, kFirstSeconds));
    folder.Write(std::string(kCueFall2), ConstantWave(kSecond, kSecondSeconds));
    const auto played = folder.Path() / "played.raw";
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv file("SDL_DISKAUDIOFILE", played.string());
        TMediaPlayer player;
        player.PlayCue(kCueFlame8);
        std::this_thread::sleep_for(150ms);
        player.PlayCue(kCueFall2);
        ASSERT_TRUE(WaitForEnd(player)) << "the second sound never ended";
        // The last buffer is written as it is taken from the queue; closing joins the writer.
        std::this_thread::sleep_for(50ms);
    }

    std::ifstream in(played, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> output(bytes.size() / 2);
    std::memcpy(output.data(), bytes.data(), output.size() * 2);

    std::size_t firstCount = 0, secondCount = 0, lastFirst = 0, firstSecond = output.size();
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == kFirst) {
            ++firstCount;
            lastFirst = i;
        } else if (output[i] == kSecond) {
            ++secondCount;
            firstSecond = std::min(firstSecond, i);
        }
    }
    EXPECT_GT(firstCount, 0u) << "the first sound never started";
    EXPECT_LT(firstCount, static_cast<std::size_t>(kCueSampleRate * kFirstSeconds / 2))
        << "the first sound was not cut off";
    EXPECT_EQ(secondCount, static_cast<std::size_t>(kCueSampleRate * kSecondSeconds));
    EXPECT_LT(lastFirst, firstSecond) << "the first sound went on under the second";
}

}  // namespace
