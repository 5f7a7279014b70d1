// The media player's bookkeeping, through a sound system that writes down every command it gets
// and fails where a test tells it to.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "media/CueFiles.h"
#include "media/MCIDeviceError.h"
#include "media/MediaPlayer.h"

// Drives the player with a device that plays nothing: it notes open, play and close in a journal
// and answers from a script the test fills in. A test plays cues, then compares the journal and
// the player's own state (open or not, id, last error, file name, display, outcome) with what the
// commands should have left. The script belongs to the test, not to the device, so it can be
// changed between cues and read after the player is gone. A failed open is thrown to the caller,
// while refused plays and closes are not.
void PrintTo(TPlayOutcome outcome, std::ostream* out) {
    // Indexed by the enumerator's number, so the order here has to follow the enum, and a new
    // outcome needs a name here too.
    const char* names[] = {"None", "Successful", "Aborted"};
    *out << names[static_cast<int>(outcome)];
}

namespace {

// Three different codes, so that a test can tell from LastError() which command's answer the
// player kept.
constexpr int kFakeOpenError = 275;
constexpr int kFakePlayError = 277;
constexpr int kFakeCloseError = 263;

// What the recording device was told, and how it is to answer; it outlives the player so that
// the player's last commands can be seen.
struct DeviceScript {
    // In the order the calls came, which lets one comparison check both which commands were sent
    // and their sequence.
    std::vector<std::string> Journal;
    std::map<std::string, AudioResult> OpenFailures;  // by file name
    AudioResult PlayAnswer;
    AudioResult CloseAnswer;
    // One flag for every sound, whatever its id; while false, each one counts as still playing.
    bool SoundsEnded = false;
};

class RecordingDevice : public AudioDevice {
  public:
    explicit RecordingDevice(DeviceScript& script) : m_script(script) {}

    AudioOpenResult Open(const std::string& fileName) override {
        AudioOpenResult result;
        if (const auto failure = m_script.OpenFailures.find(fileName);
            failure != m_script.OpenFailures.end()) {
            // Copies only the AudioResult part, so Id keeps its default. The entry stays in the
            // map, and the same file fails again each time it is opened.
            static_cast<AudioResult&>(result) = failure->second;
            m_script.Journal.push_back("open " + fileName + " failed");
            return result;
        }
        // Counted up before use, so the first id is 1 and 0 is left to mean that nothing is open.
        // A failed open returns earlier and uses up no id: the next one that works after a failed
        // first cue is still 1.
        result.Id = ++m_lastId;
        m_script.Journal.push_back("open " + fileName + " as " + std::to_string(result.Id));
        return result;
    }
    AudioResult Play(AudioDeviceId id) override {
        // Written before the answer is given, so a refused command shows in the journal as well.
        m_script.Journal.push_back("play " + std::to_string(id));
        return m_script.PlayAnswer;
    }
    AudioResult Close(AudioDeviceId id) override {
        m_script.Journal.push_back("close " + std::to_string(id));
        return m_script.CloseAnswer;
    }
    // Leaves no journal line, so the player may ask as often as it likes without upsetting the
    // expected journals.
    bool IsPlaying(AudioDeviceId) override { return !m_script.SoundsEnded; }

  private:
    DeviceScript& m_script;
    AudioDeviceId m_lastId = 0;
};

class MediaPlayerTest : public testing::Test {
  protected:
    std::unique_ptr<TMediaPlayer> MakePlayer() {
        return std::make_unique<TMediaPlayer>(std::make_unique<RecordingDevice>(m_script));
    }

    // Fresh for each test, as googletest builds a new fixture every time. The device refers to it,
    // and the players made in the test bodies are destroyed before the fixture is.
    DeviceScript m_script;
};

using Journal = std::vector<std::string>;

// Made into std::string so that they can be joined to the journal texts with + and serve as keys
// of OpenFailures.
const std::string kGlass(kCueGlass);
const std::string kRicochet(kCueRicochet);

TEST_F(MediaPlayerTest, EachCueClosesThePreviousDeviceBeforeOpeningItsOwn) {
    auto player = MakePlayer();
    player->PlayCue(kCueGlass);
    player->PlayCue(kCueRicochet);

    EXPECT_EQ(m_script.Journal, (Journal{"open " + kGlass + " as 1", "play 1", "close 1",
                                         "open " + kRicochet + " as 2", "play 2"}));
    EXPECT_EQ(player->FileName(), kRicochet);
    EXPECT_TRUE(player->IsOpen());
    EXPECT_EQ(player->DeviceId(), 2u);
    EXPECT_EQ(player->LastError(), 0);

    // Destroying the player has to close the sound it still holds.
    player.reset();
    EXPECT_EQ(m_script.Journal.back(), "close 2");
}

TEST_F(MediaPlayerTest, NothingIsOpenBeforeTheFirstCueAndNothingIsClosedAtTheEnd) {
    auto player = MakePlayer();
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->DeviceId(), 0u);
    EXPECT_EQ(player->Display(), nullptr);
    player.reset();
    EXPECT_EQ(m_script.Journal, Journal{});
}

TEST_F(MediaPlayerTest, ADisplayIsKeptUntilACueSetsAnother) {
    // Equal values on purpose of no account: the pointers are compared by address, and these are
    // two separate objects.
    const int panel1 = 0, otherPanel = 0;
    struct Step {
        const void* Given;
        const void* Expected;
    };
    const Step steps[] = {
        {nullptr, nullptr}, {&panel1, &panel1},         {nullptr, &panel1},
        {nullptr, &panel1}, {&otherPanel, &otherPanel}, {nullptr, &otherPanel},
    };
    // One player for all the steps, because each expected display depends on the cues before it:
    // step 3 gives null and still expects panel1 from step 2.
    auto player = MakePlayer();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        player->PlayCue(kCueGlass, steps[i].Given);
        EXPECT_EQ(player->Display(), steps[i].Expected) << "after cue " << i + 1;
    }
}

TEST_F(MediaPlayerTest, AFailedOpenRaisesTheSoundSystemsTextAndLeavesNoDeviceOpen) {
    struct Case {
        const char* Name;
        std::string BackEndText;
        std::string Expected;
    };
    const Case cases[] = {
        {"its_own_text", "Couldn't open wavfiles/glass.wav", "Couldn't open wavfiles/glass.wav"},
        {"no_text", "", "Unknown error code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A script for each case, so that the journal starts empty. Declared before the player, it
        // is destroyed after it, and the device's reference stays valid throughout.
        DeviceScript script;
        script.OpenFailures[kGlass] = {kFakeOpenError, c.BackEndText};
        const int panel1 = 0;
        TMediaPlayer player(std::make_unique<RecordingDevice>(script));
        player.PlayCue(kCueRicochet);

        try {
            player.PlayCue(kCueGlass, &panel1);
            ADD_FAILURE() << "no error raised";
        } catch (const EMCIDeviceError& error) {
            EXPECT_EQ(std::string(error.what()), c.Expected);
        }
        // The earlier device was closed first and nothing was played after the failure; the
        // steps before the open stay done.
        EXPECT_EQ(script.Journal, (Journal{"open " + kRicochet + " as 1", "play 1", "close 1",
                                           "open " + kGlass + " failed"}));
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.DeviceId(), 0u);
        EXPECT_EQ(player.LastError(), kFakeOpenError);
        // The failed cue's name and display stay with the player, although its id is back to 0.
        EXPECT_EQ(player.FileName(), kGlass);
        EXPECT_EQ(player.Display(), &panel1);
    }
}

TEST_F(MediaPlayerTest, ACueAfterAFailedOneOpensWithoutClosingAnything) {
    m_script.OpenFailures[kGlass] = {kFakeOpenError, "Couldn't open wavfiles/glass.wav"};
    auto player = MakePlayer();
    EXPECT_THROW(player->PlayCue(kCueGlass), EMCIDeviceError);
    player->PlayCue(kCueRicochet);
    EXPECT_EQ(m_script.Journal,
              (Journal{"open " + kGlass + " failed", "open " + kRicochet + " as 1", "play 1"}));
    EXPECT_TRUE(player->IsOpen());
    // The cue that works clears the error the failed one left behind.
    EXPECT_EQ(player->LastError(), 0);
}

TEST_F(MediaPlayerTest, ARefusedPlayIsRecordedAndNotRaised) {
    m_script.PlayAnswer = {kFakePlayError, "The device is busy"};
    auto player = MakePlayer();
    EXPECT_NO_THROW(player->PlayCue(kCueGlass));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_EQ(player->DeviceId(), 1u);
    EXPECT_EQ(player->LastError(), kFakePlayError);
}

TEST_F(MediaPlayerTest, ARefusedCloseIsRecordedAndTheOpenGoesOn) {
    auto player = MakePlayer();
    player->PlayCue(kCueGlass);
    // Set only after the first cue, so the refusal meets the close that the second cue sends. The
    // player moves on to id 2 all the same.
    m_script.CloseAnswer = {kFakeCloseError, "The device cannot be closed"};
    EXPECT_NO_THROW(player->PlayCue(kCueRicochet));
    EXPECT_EQ(m_script.Journal, (Journal{"open " + kGlass + " as 1", "play 1", "close 1",
                                         "open " + kRicochet + " as 2", "play 2"}));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_EQ(player->DeviceId(), 2u);
}

TEST_F(MediaPlayerTest, TheOutcomeOfASoundIsRecordedWhenItEndsOrIsCutOff) {
    auto player = MakePlayer();
    player->PlayCue(kCueGlass);
    // The device still reports the sound as playing, so this check must leave the outcome alone.
    player->CheckPlayEnded();
    EXPECT_EQ(player->PlayOutcome(), TPlayOutcome::None) << "still playing";

    player->PlayCue(kCueRicochet);
    EXPECT_EQ(player->PlayOutcome(), TPlayOutcome::Aborted) << "cut off by the next cue";

    m_script.SoundsEnded = true;
    player->CheckPlayEnded();
    EXPECT_EQ(player->PlayOutcome(), TPlayOutcome::Successful) << "played to its end";

    // A sound whose end was seen is not cut off by the next cue; one still playing is.
    m_script.SoundsEnded = false;
    // The outcome tells how the latest finished sound ended, not how the new one is doing. The
    // ricochet was already seen to end, so starting the glass keeps Successful; the glass is still
    // playing when the next cue comes, which gives Aborted.
    player->PlayCue(kCueGlass);
    EXPECT_EQ(player->PlayOutcome(), TPlayOutcome::Successful);
    player->PlayCue(kCueRicochet);
    EXPECT_EQ(player->PlayOutcome(), TPlayOutcome::Aborted);
}

}  // namespace
