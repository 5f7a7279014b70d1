#pragma once
// Runs a step of the line files and answers the code of the EInOutError it raised, so that a
// table of failures can compare codes and show both sides.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/InOutError.h"

// The code of the EInOutError `action` raises, 0 when it raises none. The message must be the
// one its code selects and, when one is given, `expectedMessage`.
inline int CodeOf(const std::function<void()>& action, const std::string& expectedMessage = {}) {
    try {
        action();
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), EInOutError::MessageFor(error.Code()));
        if (!expectedMessage.empty()) {
            EXPECT_EQ(std::string(error.what()), expectedMessage);
        }
        return error.Code();
    }
    return 0;
}
