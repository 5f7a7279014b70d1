#pragma once
// The ways the line files' tests have the file layer hand out a file's bytes, the reader that
// reads every line back, and the number limits the read and write cases use. For the store's
// tests only.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "store/LineFile.h"

// Bytes come from the file layer in large blocks, as from a real file, or a few bytes per read,
// which puts a buffer refill at every position of a short fixture: between the CR and LF of a
// line end, before a Ctrl-Z, in the middle of a number.
struct ReadPath {
    const char* name;
    std::size_t chunk;
};
inline constexpr ReadPath kReadPaths[] = {
    {"whole_reads", 0}, {"one_byte_reads", 1}, {"two_byte_reads", 2}, {"three_byte_reads", 3}};

inline std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

inline std::vector<std::string> ReadAllTextLines(TLineFile& file, int maxLength) {
    std::vector<std::string> lines;
    while (!file.AtEnd()) {
        lines.push_back(file.ReadTextLine(maxLength));
    }
    return lines;
}

inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
