/*
 * Test helper that succeeds only when the call throws OverflowException whose what() text matches
 * exactly; other exception types pass through uncaught, and a normal return fails with a message
 * naming the expected text.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/elements/rational_value.h"

namespace tarvik_test {

// Passes when the call throws OverflowException with the given text.
template <typename Call>
::testing::AssertionResult throwsOverflow(Call&& call, const std::string& text)
{
    try {
        call();
    } catch (const OverflowException& e) {
        if (e.what() == text) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "threw \"" << e.what() << "\", expected \"" << text << "\"";
    }
    return ::testing::AssertionFailure() << "nothing was thrown, expected \"" << text << "\"";
}

}  // namespace tarvik_test
