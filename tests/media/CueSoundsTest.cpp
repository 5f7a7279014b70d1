// The program's own cue sounds: the files the build made must be sounds SDL plays, each one of
// the promised shape, and no two alike.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/WaveFile.h"

namespace {

// Takes every cue file the build made through SDL's own loader, checks its format, length,
// loudness and ends, and compares its samples with those of the cues before it. The synthesiser is
// then asked by name alone, without files, and the wave encoder is checked twice: byte for byte
// against a header written out by hand, and by letting SDL decode what it wrote. A refused file
// yields empty samples, which stop the cue test before anything reads them.
struct LoadedWave {
    SDL_AudioSpec Format{};
    std::vector<std::int16_t> Samples;
};

// Loads a file the way the player does; fails the test with SDL's text if SDL refuses it.
LoadedWave LoadWithSdl(const std::string& path) {
    LoadedWave wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wave.Format, &buffer, &length) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return wave;
    }
    // SDL gives the length in bytes, and a 16-bit sample takes two. The caller checks the format
    // only afterwards, so the numbers mean something only for 16-bit files.
    wave.Samples.resize(length / 2);
    std::memcpy(wave.Samples.data(), buffer, wave.Samples.size() * 2);
    SDL_FreeWAV(buffer);
    return wave;
}

TEST(CueSoundsTest, TheBuiltCueFilesAreShortDistinct16BitMonoSounds) {
    std::vector<std::vector<std::int16_t>> seen;
    for (const std::string_view cue : kCueFiles) {
        const auto path =
            std::filesystem::path(QUILLO_WAVFILES_DIR) / std::filesystem::path(cue).filename();
        SCOPED_TRACE(path.filename().string());
        const LoadedWave wave = LoadWithSdl(path.string());
        // Stops the whole test, later cues included, because front() and back() below must not be
        // called on an empty vector.
        ASSERT_FALSE(wave.Samples.empty());

        EXPECT_EQ(wave.Format.freq, kCueSampleRate);
        EXPECT_EQ(wave.Format.format, AUDIO_S16LSB);
        EXPECT_EQ(wave.Format.channels, 1);
        const double seconds = static_cast<double>(wave.Samples.size()) / kCueSampleRate;
        EXPECT_GE(seconds, 0.3);
        EXPECT_LE(seconds, 1.5);

        // Loud enough to hear, never clipped, and no click at either end.
        int peak = 0;
        for (const std::int16_t s : wave.Samples) {
            // Widened to int first, so that -32768 gives 32768, which has no 16-bit form, and then
            // fails the upper limit.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32767);
        EXPECT_EQ(wave.Samples.front(), 0);
        EXPECT_EQ(wave.Samples.back(), 0);

        for (const auto& other : seen) {
            EXPECT_NE(wave.Samples, other);
        }
        seen.push_back(wave.Samples);
    }
}

TEST(CueSoundsTest, ANameThatIsNotACueGivesNoSound) {
    EXPECT_TRUE(SynthesiseCue("wavfiles/unknown.wav").empty());
    EXPECT_FALSE(SynthesiseCue("glass.wav").empty()) << "the bare file name names the cue too";
}

TEST(WaveFileTest, TheHeaderDescribes16BitMonoPcmInLittleEndianOrder) {
    const std::int16_t samples[] = {0x1234, -2};
    // The length 48 is given because the text holds zero bytes and would otherwise end after
    // "RIFF\x28". The size 0x28 is 40: the 36 header bytes after that field plus 4 of samples.
    // 22050 is 0x5622, stored as 22 56, and 44100 bytes a second is 0xAC44. "data" starts a
    // literal of its own, since its "da" would be read as part of the hex escape before it.
    const std::string expected(
        "RIFF\x28\x00\x00\x00WAVE"
        "fmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xAC\x00\x00\x02\x00\x10\x00"
        "data\x04\x00\x00\x00\x34\x12\xFE\xFF",
        48);
    EXPECT_EQ(EncodeWave(samples, 22050), expected);
}

TEST(WaveFileTest, SdlReadsBackTheSamplesItWasGiven) {
    // Both ends of the 16-bit range and both signs, where a wrong byte order or a lost sign would
    // show.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    const std::string bytes = EncodeWave(samples, 8000);
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 has SDL free the stream itself, even on failure. The stream reads straight from
    // `bytes`, which therefore has to live until the call returns.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                             &format, &buffer, &length),
              nullptr)
        << SDL_GetError();
    std::vector<std::int16_t> read(length / 2);
    std::memcpy(read.data(), buffer, read.size() * 2);
    SDL_FreeWAV(buffer);
    EXPECT_EQ(format.freq, 8000);
    EXPECT_EQ(read, samples);
}

}  // namespace
