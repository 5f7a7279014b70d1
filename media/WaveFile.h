#pragma once
// The bytes of a WAVE file holding 16-bit PCM samples of one channel: a RIFF header, a "fmt "
// chunk and a "data" chunk, all little-endian. It writes no file; the caller stores the bytes.

#include <cstdint>
#include <span>
#include <string>

std::string EncodeWave(std::span<const std::int16_t> samples, int sampleRate);
