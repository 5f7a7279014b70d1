#pragma once
// The program's own sounds for its seven cues, made from sine tones, glides and noise: a rising
// chime for the start, a falling one for the exit question, a glassy ping, a ricochet, a film
// projector's rattle, a flame's roar and a falling tone. The same name always gives the same
// samples. It only makes samples; the build writes them into the wavfiles folder.

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int kCueSampleRate = 22050;

// The samples (16-bit, one channel, kCueSampleRate) for a cue file named as in CueFiles.h, by
// its path or its bare file name; none for a name that is not a cue's.
std::vector<std::int16_t> SynthesiseCue(std::string_view fileName);
