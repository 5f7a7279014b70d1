// When the device has SDL close an output: off the calling thread for an output of another
// format, without a long wait at the device's end, once the output has been quiet for its spell,
// and never under a sound in use.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "media/AudioDevice.h"
#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/SdlAudioDevice.h"
#include "media/WaveFile.h"
#include "tests/media/SdlAudioDeviceTesting.h"
#include "tests/support/TempFolder.h"

namespace {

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

}  // namespace
