// Cues played through SDL: its dummy driver for the player's bookkeeping and SDL's own error
// texts, its disk driver to hear what was really played.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/MCIDeviceError.h"
#include "media/MediaPlayer.h"
#include "media/SdlAudioDevice.h"
#include "media/WaveFile.h"
#include "tests/support/TempFolder.h"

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

TEST(SdlAudioDeviceTest, FilesThatCannotBeOpenedRaiseSdlsText) {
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
        TMediaPlayer player(std::make_unique<SdlAudioDevice>());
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

TEST(SdlAudioDeviceTest, ACuePlaysAndTheNextOneReplacesIt) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    folder.Write(std::string(kCueFall2), CueWave(kCueFall2));

    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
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
TEST(SdlAudioDeviceTest, StartingTheSoundSystemLeavesTheSignalsAlone) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    auto handler = [](int signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    const auto termBefore = handler(SIGTERM);
    const auto intBefore = handler(SIGINT);
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    player.PlayCue(kCueGlass);
    ASSERT_TRUE(player.IsOpen());
    EXPECT_EQ(handler(SIGTERM), termBefore);
    EXPECT_EQ(handler(SIGINT), intBefore);
}

TEST(SdlAudioDeviceTest, TheDeviceAnswersCommandsOnlyForTheSoundThatIsOpen) {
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

TEST(SdlAudioDeviceTest, ASoundSystemThatCannotStartFailsTheOpenWithItsText) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    try {
        player.PlayCue(kCueGlass);
        ADD_FAILURE() << "no error raised";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(std::string(error.what()), "Audio target 'no-such-driver' not available");
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.LastError(), kAudioErrorSubsystem);
}

TEST(SdlAudioDeviceTest, BuffersHoldAboutTwelveMillisecondsAtAnyRate) {
    struct Case {
        const char* Name;
        int Rate;
        std::uint16_t Frames;
    };
    const Case cases[] = {
        {"telephone", 8000, 64},
        {"quarter_cd", 11025, 128},
        {"half_cd", 22050, 256},
        {"cd", 44100, 512},
        {"dat", 48000, 512},
        {"studio", 96000, 1024},
        {"low_rate_keeps_the_floor", 1000, 64},
        {"one_hertz", 1, 64},
        {"zero_rate", 0, 64},
        {"negative_rate", -44100, 64},
        {"largest_rate_whose_budget_fits_an_int", 178956970, 4096},
        {"smallest_rate_whose_budget_overflows_an_int", 178956971, 4096},
        {"largest_int_rate", std::numeric_limits<int>::max(), 4096},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlAudioDevice::BufferFramesFor(c.Rate), c.Frames) << c.Name;
    }
}

TEST(SdlAudioDeviceTest, AHigherRateNeverGetsASmallerBuffer) {
    std::vector<int> rates;
    for (std::int64_t rate = 1; rate <= std::numeric_limits<int>::max(); rate = rate * 5 / 4 + 1) {
        rates.push_back(static_cast<int>(rate));
    }
    for (int rate = 178956960; rate <= 178956980; ++rate) {
        rates.push_back(rate);
    }
    rates.push_back(std::numeric_limits<int>::max());
    std::sort(rates.begin(), rates.end());
    for (std::size_t i = 1; i < rates.size(); ++i) {
        EXPECT_LE(SdlAudioDevice::BufferFramesFor(rates[i - 1]),
                  SdlAudioDevice::BufferFramesFor(rates[i]))
            << rates[i - 1] << " Hz against " << rates[i] << " Hz";
    }
}

// Where and how often the device had SDL close an output. A close may be held back until the
// test lets it go, to show that nobody waits for it.
class CloseWatch {
  public:
    explicit CloseWatch(bool holdCloses = false) : m_held(holdCloses) {}

    void Record(std::uint32_t output) {
        std::unique_lock lock(m_lock);
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
        m_changed.wait_for(lock, 5s, [&] { return !m_held; });
        lock.unlock();
        SDL_CloseAudioDevice(output);
        lock.lock();
        ++m_closed;
        m_changed.notify_all();
    }
    void Release() {
        const std::lock_guard lock(m_lock);
        m_held = false;
        m_changed.notify_all();
    }
    std::vector<std::thread::id> Threads() {
        const std::lock_guard lock(m_lock);
        return m_threads;
    }
    // Whether `count` closes have been done, waiting at most 5 s for them.
    bool WaitClosed(std::size_t count) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 5s, [&] { return m_closed >= count; });
    }
    // The threads of the first `count` closes, once there are that many, waiting at most 5 s.
    std::vector<std::thread::id> WaitFor(std::size_t count) {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, 5s, [&] { return m_threads.size() >= count; });
        return m_threads;
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_held;
    std::size_t m_closed = 0;
    std::vector<std::thread::id> m_threads;
};

// SDL's close waits for the output's thread, so an output of another format is replaced by
// opening the new one beside it and closing the old one elsewhere. The disk driver has room for
// several outputs, like the usual sound servers.
TEST(SdlAudioDeviceTest, AnOutputOfAnotherFormatIsClosedOffTheCallingThread) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), EncodeWave(SynthesiseCue(kCueGlass), 8000));
    folder.Write(std::string(kCueFall2), CueWave(kCueFall2));
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", (folder.Path() / "played.raw").string());
    CloseWatch watch(/*holdCloses=*/true);
    {
        SdlAudioDevice device([&watch](std::uint32_t output) { watch.Record(output); });
        const AudioOpenResult first = device.Open(std::string(kCueGlass));
        ASSERT_TRUE(first.Ok()) << first.Text;
        ASSERT_TRUE(device.Play(first.Id).Ok());
        const double firstBuffer = device.BufferMilliseconds();

        const auto start = std::chrono::steady_clock::now();
        const AudioOpenResult second = device.Open(std::string(kCueFall2));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the open waited for the close";
        ASSERT_TRUE(second.Ok()) << second.Text;
        EXPECT_TRUE(device.Play(second.Id).Ok());
        EXPECT_TRUE(device.IsPlaying(second.Id)) << "the new output plays at once";
        EXPECT_NE(device.BufferMilliseconds(), firstBuffer) << "no output of the new format";

        const auto threads = watch.WaitFor(1);
        ASSERT_EQ(threads.size(), 1u) << "the 8000 Hz output was never closed";
        EXPECT_NE(threads[0], std::this_thread::get_id());
        watch.Release();
    }
    const auto threads = watch.WaitFor(2);
    ASSERT_EQ(threads.size(), 2u) << "the last output was not closed with the device";
    EXPECT_NE(threads[1], std::this_thread::get_id());
}

// At the program's end the device waits a little for its output to close, and no longer: a
// close that hangs in SDL is left to finish on the closing thread.
TEST(SdlAudioDeviceTest, ACloseThatHangsDoesNotHoldUpTheDevicesEnd) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    // Shared with the closing thread, which outlives the device here.
    const auto watch = std::make_shared<CloseWatch>(/*holdCloses=*/true);
    const auto start = std::chrono::steady_clock::now();
    {
        SdlAudioDevice device([watch](std::uint32_t output) { watch->Record(output); });
        const AudioOpenResult opened = device.Open(std::string(kCueGlass));
        ASSERT_TRUE(opened.Ok()) << opened.Text;
        EXPECT_TRUE(device.Play(opened.Id).Ok());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, SdlAudioDevice::kEndGrace + 1s);
    EXPECT_EQ(watch->WaitFor(1).size(), 1u) << "no close was asked for";
    watch->Release();
    EXPECT_TRUE(watch->WaitClosed(1)) << "the held close never finished";
    // The device left SDL's audio started for the close; later tests choose their own driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL's dummy driver has room for one output only: sounds of every rate then play on it,
// converted, and it is never closed for a sound of another format. Rates too low or too high
// for an output of their own start it in the cues' format.
TEST(SdlAudioDeviceTest, WithRoomForOneOutputSoundsOfAnyRateAreConvertedToIt) {
    struct Case {
        const char* Name;
        int Rate;
    };
    const Case cases[] = {
        {"one_hertz", 1},        {"fifty_hertz", 50}, {"telephone", 8000},
        {"the_cues_own", 22050}, {"cd", 44100},       {"beyond_hardware", 1000000},
        {"one_hertz_again", 1},
    };
    TempFolder folder;
    CloseWatch watch;
    {
        SdlAudioDevice device([&watch](std::uint32_t output) { watch.Record(output); });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            folder.Write(std::string(kCueGlass), EncodeWave(SynthesiseCue(kCueGlass), c.Rate));
            const AudioOpenResult opened = device.Open(std::string(kCueGlass));
            ASSERT_TRUE(opened.Ok()) << opened.Text;
            EXPECT_TRUE(device.Play(opened.Id).Ok());
            EXPECT_TRUE(device.IsPlaying(opened.Id));
            EXPECT_DOUBLE_EQ(device.BufferMilliseconds(), 1000.0 * 256 / 22050);
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(watch.Threads().empty()) << "the output was closed for another format";
    }
    const auto threads = watch.WaitFor(1);
    ASSERT_EQ(threads.size(), 1u) << "the output was not closed with the device";
    EXPECT_NE(threads[0], std::this_thread::get_id()) << "the close ran on the caller's thread";
}

// At 1 Hz SDL's smallest buffer lasts 64 seconds, and closing an output waits for it; an output
// opened at the file's own rate held up the next cue of another format that long.
TEST(SdlAudioDeviceTest, AVeryLowRateFileDoesNotHoldUpTheNextCueOrTheEnd) {
    TempFolder folder;
    const std::vector<std::int16_t> fourSamples(4, 1000);
    folder.Write(std::string(kCueFlame8), EncodeWave(fourSamples, 1));
    folder.Write(std::string(kCueFall2), CueWave(kCueFall2));
    auto device = std::make_unique<SdlAudioDevice>();
    const AudioOpenResult slow = device->Open(std::string(kCueFlame8));
    ASSERT_TRUE(slow.Ok()) << slow.Text;
    ASSERT_TRUE(device->Play(slow.Id).Ok());
    std::this_thread::sleep_for(20ms);  // SDL's output thread is now asleep on its buffer

    const auto start = std::chrono::steady_clock::now();
    const AudioOpenResult next = device->Open(std::string(kCueFall2));
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(next.Ok()) << next.Text;
    EXPECT_TRUE(device->Play(next.Id).Ok());
    EXPECT_LT(opened - start, 1s) << "the next cue waited for the 1 Hz output to close";

    device.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - opened, 1s)
        << "the device's end waited for the 1 Hz output to close";
}

// A very long file of a very low rate would grow beyond any memory when converted; it is cut.
TEST(SdlAudioDeviceTest, AConvertedSoundIsCutAfterItsLongestLength) {
    TempFolder folder;
    // 10,000 seconds at 1 Hz: converted whole, 441 MB and seconds of work.
    const std::vector<std::int16_t> samples(10000, 1000);
    folder.Write(std::string(kCueFlame8), EncodeWave(samples, 1));
    SdlAudioDevice device;
    const AudioOpenResult opened = device.Open(std::string(kCueFlame8));
    ASSERT_TRUE(opened.Ok()) << opened.Text;
    // What is held is the longest length, not the file's 10,000 seconds.
    const std::chrono::milliseconds longest =
        std::chrono::seconds(SdlAudioDevice::kMaxConvertedSeconds);
    EXPECT_GE(device.SoundLength(), longest - 10ms);
    EXPECT_LE(device.SoundLength(), longest + 1ms);
    EXPECT_TRUE(device.Play(opened.Id).Ok());
    EXPECT_TRUE(device.IsPlaying(opened.Id));
}

// Rates beyond what SDL's converter takes fail the open with SDL's text, like a broken file.
TEST(SdlAudioDeviceTest, ARateSdlCannotConvertFailsTheOpen) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), EncodeWave(SynthesiseCue(kCueGlass), 178956971));
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    try {
        player.PlayCue(kCueGlass);
        ADD_FAILURE() << "no error raised";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(std::string(error.what()), "Source rate is too high");
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.LastError(), kAudioErrorFile);
}

// The samples SDL's disk driver wrote into its file, 16-bit in the machine's byte order.
std::vector<std::int16_t> PlayedSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> output(bytes.size() / 2);
    if (!output.empty()) {  // a file the driver has not written to yet is empty
        std::memcpy(output.data(), bytes.data(), output.size() * 2);
    }
    return output;
}

// How many samples of the played file are `level`, give or take a hundredth of it.
std::ptrdiff_t SamplesAt(const std::filesystem::path& file, std::int16_t level) {
    const std::vector<std::int16_t> output = PlayedSamples(file);
    return std::count_if(output.begin(), output.end(), [level](std::int16_t sample) {
        return std::abs(sample - level) <= std::abs(level) / 100;
    });
}

// Waits, up to a limit, until the disk driver has written what `done` looks for.
bool WaitForPlayed(const std::function<bool()>& done) {
    for (auto waited = 0ms; waited < 5000ms; waited += 5ms) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// A sound of a rate too low for an output of its own is heard at its own length and loudness,
// converted to the cues' rate.
TEST(SdlAudioDeviceTest, ASoundOfAVeryLowRatePlaysConvertedForItsLength) {
    TempFolder folder;
    constexpr std::int16_t kLevel = 6000;
    constexpr int kRate = 100;
    constexpr double kSeconds = 0.3;
    const std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate * kSeconds), kLevel);
    folder.Write(std::string(kCueFall2), EncodeWave(samples, kRate));
    const auto played = folder.Path() / "played.raw";
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv file("SDL_DISKAUDIOFILE", played.string());
        TMediaPlayer player(std::make_unique<SdlAudioDevice>());
        player.PlayCue(kCueFall2);
        ASSERT_TRUE(WaitForEnd(player)) << "the sound never ended";
        // The last buffers reach the file after the sound has been handed over in full.
        const auto expected = static_cast<std::ptrdiff_t>(kSeconds * kCueSampleRate);
        EXPECT_TRUE(WaitForPlayed([&] { return SamplesAt(played, kLevel) > expected * 7 / 10; }));
    }
    const std::vector<std::int16_t> output = PlayedSamples(played);
    const auto steady = std::count_if(output.begin(), output.end(), [](std::int16_t sample) {
        return std::abs(sample - kLevel) <= kLevel / 100;
    });
    const auto expected = static_cast<std::ptrdiff_t>(kSeconds * kCueSampleRate);
    // The resampler's filter rounds off both ends, a few input frames long at this rate.
    EXPECT_GT(steady, expected * 7 / 10) << "of " << output.size() << " samples played";
    EXPECT_LE(steady, expected);
}

// SDL's disk driver writes what it plays into a file, at the pace of a real sound card.
TEST(SdlAudioDeviceTest, ANewCueCutsTheSoundStillPlayingAndPlaysInFull) {
    TempFolder folder;
    constexpr std::int16_t kFirst = 8000, kSecond = -8000;
    constexpr double kFirstSeconds = 2.0, kSecondSeconds = 0.2;
    folder.Write(std::string(kCueFlame8), ConstantWave(kFirst, kFirstSeconds));
    folder.Write(std::string(kCueFall2), ConstantWave(kSecond, kSecondSeconds));
    const auto played = folder.Path() / "played.raw";
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv file("SDL_DISKAUDIOFILE", played.string());
        TMediaPlayer player(std::make_unique<SdlAudioDevice>());
        player.PlayCue(kCueFlame8);
        // The first sound has been heard before the next cue comes.
        ASSERT_TRUE(WaitForPlayed([&] { return SamplesAt(played, kFirst) > 0; }));
        player.PlayCue(kCueFall2);
        ASSERT_TRUE(WaitForEnd(player)) << "the second sound never ended";
        // The last buffer is written as it is taken from the queue; closing joins the writer.
        const auto secondInFull = static_cast<std::ptrdiff_t>(kCueSampleRate * kSecondSeconds);
        EXPECT_TRUE(WaitForPlayed([&] { return SamplesAt(played, kSecond) >= secondInFull; }));
    }

    const std::vector<std::int16_t> output = PlayedSamples(played);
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

// An output left open with nothing to play keeps SDL's output thread waking for every buffer
// of silence, so it is closed, off the window's thread, once it has been quiet for the spell;
// the next cue opens one again and plays in full.
TEST(SdlAudioDeviceTest, an_output_quiet_for_its_spell_is_closed_and_the_next_cue_opens_one) {
    TempFolder folder;
    constexpr auto kSpell = 150ms;
    folder.Write(std::string(kCueGlass), ConstantWave(1000, 0.05));
    CloseWatch watch;
    SdlAudioDevice device([&watch](std::uint32_t output) { watch.Record(output); }, kSpell);
    const auto start = std::chrono::steady_clock::now();
    const AudioOpenResult first = device.Open(std::string(kCueGlass));
    ASSERT_TRUE(first.Ok()) << first.Text;
    ASSERT_TRUE(device.Play(first.Id).Ok());
    ASSERT_TRUE(watch.WaitClosed(1)) << "the quiet output stayed open";
    EXPECT_GE(std::chrono::steady_clock::now() - start, kSpell + 50ms)
        << "closed before the sound and its quiet spell were over";
    EXPECT_NE(watch.Threads()[0], std::this_thread::get_id());
    EXPECT_FALSE(device.IsPlaying(first.Id));

    const AudioOpenResult second = device.Open(std::string(kCueGlass));
    ASSERT_TRUE(second.Ok()) << second.Text;
    ASSERT_TRUE(device.Play(second.Id).Ok());
    EXPECT_TRUE(device.IsPlaying(second.Id));
    EXPECT_GT(device.BufferMilliseconds(), 0.0);
    EXPECT_TRUE(watch.WaitClosed(2)) << "the second output stayed open";
}

// Commands that come more often than the spell keep the output they use; nothing is closed
// under a sound that is playing, however long the sound is.
TEST(SdlAudioDeviceTest, an_output_in_use_is_not_closed) {
    TempFolder folder;
    constexpr auto kSpell = 200ms;
    folder.Write(std::string(kCueGlass), ConstantWave(1000, 0.01));
    folder.Write(std::string(kCueFlame8), ConstantWave(1000, 0.6));
    CloseWatch watch;
    {
        SdlAudioDevice device([&watch](std::uint32_t output) { watch.Record(output); }, kSpell);
        for (int i = 0; i < 5; ++i) {
            const AudioOpenResult opened = device.Open(std::string(kCueGlass));
            ASSERT_TRUE(opened.Ok()) << opened.Text;
            ASSERT_TRUE(device.Play(opened.Id).Ok());
            std::this_thread::sleep_for(kSpell / 2);
        }
        const AudioOpenResult longer = device.Open(std::string(kCueFlame8));
        ASSERT_TRUE(longer.Ok()) << longer.Text;
        ASSERT_TRUE(device.Play(longer.Id).Ok());
        std::this_thread::sleep_for(kSpell + 100ms);
        EXPECT_TRUE(device.IsPlaying(longer.Id)) << "the long sound was cut";
        EXPECT_TRUE(watch.Threads().empty()) << "an output in use was closed";
    }
    EXPECT_TRUE(watch.WaitClosed(1)) << "the output was not closed with the device";
}

// SDL is loaded by the first cue; where it is missing, that cue fails as any sound failure does,
// with words that name the library.
TEST(SdlAudioDeviceTest, a_missing_sound_library_fails_the_cue_with_its_name) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    TMediaPlayer player(std::make_unique<SdlAudioDevice>(SdlAudioDevice::CloseFunction(),
                                                         SdlAudioDevice::kQuietSpell,
                                                         "libno-such-sound-library.so.0"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            player.PlayCue(kCueGlass);
            ADD_FAILURE() << "no error raised";
        } catch (const EMCIDeviceError& error) {
            EXPECT_EQ(
                std::string(error.what())
                    .rfind("The sound library libno-such-sound-library.so.0 cannot be loaded", 0),
                0u)
                << error.what();
        }
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.LastError(), kAudioErrorSubsystem);
    }
}

}  // namespace
