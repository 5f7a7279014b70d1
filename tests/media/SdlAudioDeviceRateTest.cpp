// Sounds of every rate through SDL: the buffer each rate gets, sounds converted to the one output
// there is, and rates too low or too high for an output of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/AudioDevice.h"
#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/MCIDeviceError.h"
#include "media/MediaPlayer.h"
#include "media/SdlAudioDevice.h"
#include "media/WaveFile.h"
#include "tests/media/SdlAudioDeviceTesting.h"
#include "tests/support/TempFolder.h"

namespace {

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

}  // namespace
