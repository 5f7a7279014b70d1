// What SDL really played, heard through its disk driver: a sound of a very low rate converted
// for its whole length, and a new cue that cuts the sound still playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/MediaPlayer.h"
#include "media/SdlAudioDevice.h"
#include "media/WaveFile.h"
#include "tests/media/SdlAudioDeviceTesting.h"
#include "tests/support/TempFolder.h"

namespace {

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

}  // namespace
