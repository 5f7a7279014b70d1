// Cues played through SDL's dummy driver: a cue plays and the next one replaces it, the device
// answers commands for the sound that is open, and a file, a sound system or a sound library
// that fails raises SDL's own text.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "media/AudioDevice.h"
#include "media/CueFiles.h"
#include "media/MCIDeviceError.h"
#include "media/MediaPlayer.h"
#include "media/SdlAudioDevice.h"
#include "tests/media/SdlAudioDeviceTesting.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs the SDL audio device against cue files written to a temporary folder, in one test directly
// and in the others through TMediaPlayer. The device answers failures with a code and a text;
// through the player they surface as EMCIDeviceError, with the code kept in LastError(). Each test
// writes its files before the first PlayCue or Open, since that call reads the cue. The failure
// tests also check what state the player is left in after the exception.
TEST(SdlAudioDeviceTest, FilesThatCannotBeOpenedRaiseSdlsText) {
    struct Case {
        const char* Name;
        std::optional<std::string> Contents;  // none: no file at all
        bool AsFolder;
        std::string Expected;
    };
    // The header_only string needs its explicit length of 12: built from the bare literal it would
    // stop at the first zero byte, after 5 bytes.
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
        // Tests whether contents were given, not whether they are non-empty: empty_file holds ""
        // and is written as a file of zero bytes, while missing_file holds nothing and leaves no
        // file.
        if (c.Contents) {
            folder.Write(std::string(kCueGlass), *c.Contents);
        } else if (c.AsFolder) {
            // The folder gives the same text as the empty file, so the failure comes at the read
            // of the header and not at the open.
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
        // The ricochet must be gone too: a failed cue leaves nothing open, not the sound before
        // it.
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
    // Kept because the next PlayCue gives the player a new id.
    const AudioDeviceId first = player.DeviceId();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(player.LastError(), 0);

    player.PlayCue(kCueFall2);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_NE(player.DeviceId(), first);
    EXPECT_EQ(player.LastError(), 0);
    // Aborted describes the glass that was cut off, so it has to be read before the falling tone
    // ends and sets its own outcome.
    EXPECT_EQ(player.PlayOutcome(), TPlayOutcome::Aborted) << "the glass was still ringing";

    // Polls every 10 ms for up to 5 s of waits, until the outcome turns from Aborted to
    // Successful.
    EXPECT_TRUE(WaitForEnd(player)) << "the falling tone never ended";
}

// The program must stay stoppable from outside (Ctrl+C, the end signal): starting SDL's sound
// leaves the signal handlers as they were.
TEST(SdlAudioDeviceTest, StartingTheSoundSystemLeavesTheSignalsAlone) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    auto handler = [](int signal) {
        struct sigaction action {};
        // With a null new action, sigaction only reports the current handler and changes nothing.
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    const auto termBefore = handler(SIGTERM);
    const auto intBefore = handler(SIGINT);
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    player.PlayCue(kCueGlass);
    // Stops the test if no sound opened, since the comparisons below would then pass without SDL's
    // audio having started.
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
    // A buffer of 512 frames at 44100 Hz lasts about 11.6 ms and would pass; 1024 frames, about
    // 23.2 ms, would not.
    EXPECT_LE(device.BufferMilliseconds(), 12.0);

    EXPECT_EQ(device.Close(opened.Id).Code, 0);
    EXPECT_FALSE(device.IsPlaying(opened.Id));
    // Once closed, the id is stale: asking whether it plays is simply false, but commands answer
    // with an error code.
    EXPECT_EQ(device.Close(opened.Id).Code, kAudioErrorNotOpen);
    EXPECT_EQ(device.Play(opened.Id).Code, kAudioErrorNotOpen);
}

TEST(SdlAudioDeviceTest, ASoundSystemThatCannotStartFailsTheOpenWithItsText) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    // SDL reads this variable when its audio starts, so it is set before the player is made.
    // Declared first, it is also restored only after the player is destroyed.
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    try {
        player.PlayCue(kCueGlass);
        ADD_FAILURE() << "no error raised";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(std::string(error.what()), "Audio target 'no-such-driver' not available");
    }
    EXPECT_FALSE(player.IsOpen());
    // The cue file itself is fine, so the code must blame the sound system and not the file.
    EXPECT_EQ(player.LastError(), kAudioErrorSubsystem);
}

// SDL is loaded by the first cue; where it is missing, that cue fails as any sound failure does,
// with words that name the library.
TEST(SdlAudioDeviceTest, a_missing_sound_library_fails_the_cue_with_its_name) {
    TempFolder folder;
    folder.Write(std::string(kCueGlass), CueWave(kCueGlass));
    TMediaPlayer player(std::make_unique<SdlAudioDevice>(SdlAudioDevice::CloseFunction(),
                                                         SdlAudioDevice::kQuietSpell,
                                                         "libno-such-sound-library.so.0"));
    // The second attempt shows that a failed load leaves nothing behind that changes the answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            player.PlayCue(kCueGlass);
            ADD_FAILURE() << "no error raised";
        } catch (const EMCIDeviceError& error) {
            // rfind with position 0 can match only at the very start, so this checks the prefix
            // and leaves the rest of the message open.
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
