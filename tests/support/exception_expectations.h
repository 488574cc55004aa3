#pragma once

// Checks that a call throws the exception it should, for the tests of every layer.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/elements/exceptions.h"
#include "engine/elements/rational_value.h"

namespace tarvik_test {

// Runs the call and checks that it throws exactly the class Expected (not a
// subclass of it) with the given code and context.
template <typename Expected>
::testing::AssertionResult throwsExactly(const std::function<void()>& call, const char* code, const char* context)
{
    try {
        call();
    } catch (const engine::TarvikException& e) {
        if (typeid(e) != typeid(Expected))
            return ::testing::AssertionFailure() << "wrong exception class, code " << e.what();
        if (std::strcmp(e.what(), code) != 0) return ::testing::AssertionFailure() << "code " << e.what();
        if (std::strcmp(e.getContext(), context) != 0)
            return ::testing::AssertionFailure() << "context " << e.getContext();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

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
