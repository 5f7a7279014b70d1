#pragma once
// The sound files the program plays as cues, relative to the current directory. The folder and
// the file names are fixed: a user who replaces a sound keeps its name.

#include <array>
#include <string_view>

inline constexpr std::string_view kWaveFolder = "wavfiles";

inline constexpr std::string_view kCueMusicaop = "wavfiles/musicaop.wav";  // the program starts
inline constexpr std::string_view kCueMusicacl = "wavfiles/musicacl.wav";  // the exit question
inline constexpr std::string_view kCueGlass = "wavfiles/glass.wav";        // a search or listing
inline constexpr std::string_view kCueRicochet = "wavfiles/ricochet.wav";  // about box, erasing
inline constexpr std::string_view kCueProjctor = "wavfiles/projctor.wav";  // erasing declined
inline constexpr std::string_view kCueFlame8 = "wavfiles/flame8.wav";      // every 30 seconds
inline constexpr std::string_view kCueFall2 = "wavfiles/fall2.wav";        // every 32 seconds

inline constexpr std::array<std::string_view, 7> kCueFiles = {
    kCueMusicaop, kCueMusicacl, kCueGlass, kCueRicochet, kCueProjctor, kCueFlame8, kCueFall2,
};
