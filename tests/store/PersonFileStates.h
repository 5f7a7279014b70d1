#pragma once
// The four person files' bytes as the state a test compares them with, and four empty files.
// For the writer's tests only.

#include <cstddef>

#include "tests/support/PersonFiles.h"

inline PersonFileState StateOf(const PersonFileBytes& bytes) {
    PersonFileState state;
    for (std::size_t f = 0; f < bytes.size(); ++f) {
        state[f] = bytes[f];
    }
    return state;
}

inline const PersonFileState kFourEmptyFiles = StateOf({"", "", "", ""});
