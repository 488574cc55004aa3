#pragma once

// The table-driven harness of the operator tests: a case row runs one keyword
// through the calculator on a given stack and checks what it leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/calculator/engineering_calculator.h"
#include "engine/processor/general_processor.h"
#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/stack_contents.h"

namespace tarvik_test {

inline constexpr bool succeeds = false;
inline constexpr bool fails = true;

// One keyword on one stack (bottom first). A failing row leaves `after` empty:
// the harness checks that the stack still holds the very elements it held before.
struct OperatorCase {
    engine::ElementVector before;
    std::string keyword;
    engine::ElementVector after;
    std::string operationCode;
    std::string status;
    bool failed;
};

// A keyword whose X is a library result: a Floating, or a Complex of two
// Floating parts, each within a few units in the last place of the expected
// value. The word succeeds with "NO_ERROR".
struct CloseCase {
    engine::ElementVector before;
    std::string keyword;
    engine::ElementVector below;  // what stays under X, bottom first, compared exactly
    double real;
    std::optional<double> imaginary = std::nullopt;
    uint64_t ulps = 4;
};

// The number of doubles from a to b; both finite.
inline uint64_t ulpDistance(double a, double b)
{
    // Ordered so that the integer order of the bit patterns is the order of the values.
    const auto ordered = [](double v) {
        int64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits < 0 ? INT64_MIN - bits : bits;
    };
    const int64_t x = ordered(a);
    const int64_t y = ordered(b);
    return x > y ? static_cast<uint64_t>(x) - static_cast<uint64_t>(y)
                 : static_cast<uint64_t>(y) - static_cast<uint64_t>(x);
}

inline ::testing::AssertionResult isCloseFloating(const engine::ElementPtr& element, double expected, uint64_t ulps)
{
    if (!element || !element->isType(engine::ElementType::Floating))
        return ::testing::AssertionFailure() << describe(element) << " is no Floating";
    const double actual = engine::as<engine::Floating>(element).getValue();
    if (std::isfinite(actual) && ulpDistance(actual, expected) <= ulps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << doubleText(actual) << " is not within " << ulps << " ulps of "
                                         << doubleText(expected);
}

// "[Integer 1, Rational 1/2]", bottom first.
inline std::string describeStack(const engine::ElementVector& stack)
{
    std::string text = "[";
    for (const engine::ElementPtr& element : stack) text += (text.size() > 1 ? ", " : "") + describe(element);
    return text + "]";
}

inline std::string describeStack(const ElementStack& stack) { return describeStack(tarvik_test::entriesOf(stack)); }

class OperatorTest : public ::testing::Test {
protected:
    void TearDown() override { engine::GeneralProcessor::instance().clearFlags(); }

    CalculatorState& state() { return calculator.state(); }

    void expectCase(const OperatorCase& row)
    {
        SCOPED_TRACE("\"" + row.keyword + "\" on " + describeStack(row.before));
        state().stack() = row.before;
        EXPECT_EQ(calculator.execute(row.keyword), row.failed);
        EXPECT_EQ(state().operationCode(), row.operationCode);
        EXPECT_EQ(state().errorCode(), row.status);
        if (row.failed) {
            EXPECT_TRUE(row.after.empty()) << "a failing row names no stack after";
            // Compared as pointers: the same elements, not equal copies.
            EXPECT_EQ(state().stack(), row.before) << describeStack(state().stack());
        } else {
            EXPECT_EQ(describeStack(state().stack()), describeStack(row.after));
        }
    }

    void expectCases(const std::vector<OperatorCase>& rows)
    {
        for (const OperatorCase& row : rows) expectCase(row);
    }

    void expectClose(const std::vector<CloseCase>& rows)
    {
        for (const CloseCase& row : rows) {
            SCOPED_TRACE("\"" + row.keyword + "\" on " + describeStack(row.before));
            state().stack() = row.before;
            EXPECT_FALSE(calculator.execute(row.keyword));
            EXPECT_EQ(state().errorCode(), "NO_ERROR");
            ASSERT_EQ(state().stack().size(), row.below.size() + 1) << describeStack(state().stack());
            const engine::ElementVector below(state().stack().begin(), state().stack().end() - 1);
            EXPECT_EQ(describeStack(below), describeStack(row.below));
            const engine::ElementPtr x = state().stack().back();
            if (!row.imaginary) {
                EXPECT_TRUE(isCloseFloating(x, row.real, row.ulps));
                continue;
            }
            ASSERT_TRUE(x->isType(engine::ElementType::Complex)) << describe(x);
            EXPECT_TRUE(isCloseFloating(engine::as<engine::Complex>(x).getReal(), row.real, row.ulps));
            EXPECT_TRUE(isCloseFloating(engine::as<engine::Complex>(x).getImaginary(), *row.imaginary, row.ulps));
        }
    }

    engine::EngineeringCalculator calculator;
};

}  // namespace tarvik_test
