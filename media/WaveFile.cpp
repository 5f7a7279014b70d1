/*
 * Builds the whole WAVE image in memory, front to back. Both size fields are worked out from the
 * sample count before anything is appended, so no byte is patched later.
 */
#include "media/WaveFile.h"

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string EncodeWave(std::span<const std::int16_t> samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBitsPerSample = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field, so 8 of the 44 header bytes are left out: 100 samples make
    // 200 data bytes and the value 236.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVE";

    out += "fmt ";
    PutLittleEndian(out, 16, 4);  // the chunk's size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * kBlockAlign, 4);
    PutLittleEndian(out, kBlockAlign, 2);
    PutLittleEndian(out, kBitsPerSample, 2);

    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        // Through uint16_t, -2 becomes 0xFFFE and is stored as FE FF.
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}
