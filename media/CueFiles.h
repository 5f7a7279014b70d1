#pragma once
// The sound files the program plays as cues, relative to the current directory. The folder and
// the file names are fixed: a user who replaces a sound keeps its name.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::string_view kWaveFolder = "wavfiles";

inline constexpr std::string_view kCueMusicaop = "wavfiles/musicaop.wav";  // the program starts
inline constexpr std::string_view kCueMusicacl = "wavfiles/musicacl.wav";  // the exit question
inline constexpr std::string_view kCueGlass = "wavfiles/glass.wav";        // a search or listing
inline constexpr std::string_view kCueRicochet = "wavfiles/ricochet.wav";  // about box, erasing
inline constexpr std::string_view kCueProjctor = "wavfiles/projctor.wav";  // erasing declined
inline constexpr std::string_view kCueFlame8 = "wavfiles/flame8.wav";      // every 30 seconds
inline constexpr std::string_view kCueFall2 = "wavfiles/fall2.wav";        // every 32 seconds

// The program's own sound for each cue, made by CueSounds.cpp.
enum class TCueSound { RisingChime, FallingChime, Glass, Ricochet, Projector, Flame, FallingTone };

struct TCue {
    std::string_view file;
    TCueSound sound;
};

// Every cue, with its sound. The build makes one file for each row (media/CMakeLists.txt reads
// the file names from this header).
inline constexpr std::array<TCue, 7> kCues = {{
    {kCueMusicaop, TCueSound::RisingChime},
    {kCueMusicacl, TCueSound::FallingChime},
    {kCueGlass, TCueSound::Glass},
    {kCueRicochet, TCueSound::Ricochet},
    {kCueProjctor, TCueSound::Projector},
    {kCueFlame8, TCueSound::Flame},
    {kCueFall2, TCueSound::FallingTone},
}};

// The cues' files alone, in the same order.
inline constexpr std::array<std::string_view, kCues.size()> kCueFiles = [] {
    std::array<std::string_view, kCues.size()> files{};
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        files[i] = kCues[i].file;
    }
    return files;
}();
