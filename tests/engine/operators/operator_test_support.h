#pragma once

// The table-driven harness of the operator tests: a case row runs one keyword
// through the calculator on a given stack and checks what it leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calculator/engineering_calculator.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_test_support.h"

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

// "[Integer 1, Rational 1/2]", bottom first.
inline std::string describeStack(const engine::ElementVector& stack)
{
    std::string text = "[";
    for (const engine::ElementPtr& element : stack) text += (text.size() > 1 ? ", " : "") + describe(element);
    return text + "]";
}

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

    engine::EngineeringCalculator calculator;
};

}  // namespace tarvik_test
