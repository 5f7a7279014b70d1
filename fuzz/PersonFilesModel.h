#pragma once
// A byte model of the person files' rules, for the person files' fuzzer: the lines a reader finds
// in a file, the field a load reads from a line, and what the four files must hold after an add,
// a batch add, an erase or a set of edits, or the code the command must fail with. It touches
// no file.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/PersonEdits.h"
#include "store/PersonRecord.h"

inline constexpr std::size_t kFiles = kPersonFileCount;

using Files = std::array<std::optional<std::string>, kFiles>;
using Fields = TPersonFields;

// The lines a reader finds, each with where it starts; `ends` is where the data ends.
struct Lines {
    std::vector<std::size_t> starts;
    std::vector<std::string> texts;
    std::size_t ends = 0;
};

Lines LinesOf(std::string_view content);

// What the files hold after the command succeeds, and the code it fails with when it must.
struct Expected {
    Files after;
    int code = 0;
    bool full = false;
    bool changed = false;  // edits whose lines no longer hold what they expect
};

// The field a load reads from line `line` of a file: its first FieldWidth characters, nothing
// past the data's last line or in a missing file.
std::string FieldAt(const std::optional<std::string>& content, std::size_t line);

// The set of edits on the files `before`.
Expected ModelEdits(const Files& before, const TPersonEdits& edits);

// The command on the files `before`: 0 adds the one person `persons` holds, 1 adds them all as
// a batch, 2 erases.
Expected Model(const Files& before, int command, const std::vector<Fields>& persons);
