// Every keyword of the calculator's table calculates: run once on each of a
// few stacks, it always reports an operation code that has a title, never the
// "FATAL_ERROR" of an operator without a body, and succeeds on at least one.
// And wherever memory runs out while it works, it is refused with the stack
// and the registers as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calculator/engineering_calculator.h"
#include "engine/calculator/keyword_table.h"
#include "engine/operators/operator_test_support.h"
#include "support/allocation_failure.h"
#include "support/element_builders.h"
#include "support/element_description.h"
#include "tables/status_texts.h"

namespace {

using namespace tarvik_test;
using engine::ElementVector;

// Stacks, bottom first, that between them fit every family: numbers and
// counts, words with a shift count, collections with positions, complex
// numbers, rationals and Booleans.
std::vector<ElementVector> candidateStacks()
{
    const engine::ElementPtr square = matrix({{integer(1), integer(2)}, {integer(3), integer(4)}});
    return {
        {integer(5), integer(4), integer(3), integer(2), integer(1), integer(2)},
        {integer(3), integer(2)},
        {floating(0.5), floating(0.25)},
        {binary8(0x81), binary8(0x0F)},
        {binary8(0x81), integer(1)},
        {boolean(true), boolean(false)},
        {row({integer(1), integer(2), integer(3)}), row({integer(4), integer(5), integer(6)})},
        {square, square},
        {square, integer(1), integer(2)},
        {square, integer(2)},
        {row({integer(1), integer(2)}), row({integer(3), integer(4)}), integer(2)},
        {row({integer(1), integer(2)}), integer(2)},
        {complex(1, 2), complex(3, 4)},
        {rational(1, 2)},
    };
}

TEST(EveryKeyword, CalculatesWithACodeThatHasATitle)
{
    engine::EngineeringCalculator calculator;
    ASSERT_EQ(calculator.operatorMap().size(), engine::keywordTable.size());
    for (const auto& [keyword, stackOperator] : calculator.operatorMap()) {
        SCOPED_TRACE(keyword);
        bool succeededOnce = false;
        for (const ElementVector& stack : candidateStacks()) {
            CalculatorState& state = calculator.state();
            state.stack() = stack;
            state.registers()[0] = integer(7);
            const bool failed = calculator.execute(keyword);
            EXPECT_NE(state.operationCode(), "FATAL_ERROR");
            EXPECT_NE(state.errorCode(), "FATAL_ERROR");
            EXPECT_EQ(operationTitles().count(state.operationCode()), 1u) << state.operationCode();
            succeededOnce = succeededOnce || !failed;
        }
        EXPECT_TRUE(succeededOnce) << "no stack fits " << keyword;
    }
}

// Each allocation the keyword makes on each stack fails in turn. On a frozen
// stack, as every line's undo snapshot leaves it, each change must first open
// the entries it touches: a word that opens too few before it pops its
// operands opens the rest after, where a failure would lose them.
void expectEveryRefusalToChangeNothing(const bool& frozen)
{
    engine::EngineeringCalculator calculator;
    CalculatorState& state = calculator.state();
    for (const auto& [keyword, stackOperator] : calculator.operatorMap()) {
        SCOPED_TRACE(keyword);
        for (const ElementVector& stack : candidateStacks()) {
            for (uint64_t n = 1;; ++n) {
                state.stack() = stack;
                state.registers()[0] = integer(7);
                const ElementVector registersBefore = state.registers();
                if (frozen) state.snapshot();
                bool failed = false;
                bool struck = false;
                {
                    const NthAllocationFails failing(n);
                    failed = calculator.execute(keyword);
                    struck = failing.struck();
                }
                if (!struck) break;
                SCOPED_TRACE(testing::Message() << "allocation " << n << " failing on " << describeStack(stack));
                EXPECT_TRUE(failed);
                EXPECT_EQ(state.errorCode(), "TOO_LRGE");
                // Compared as pointers: the very elements, not equal copies.
                EXPECT_EQ(state.stack(), stack);
                EXPECT_EQ(state.registers(), registersBefore);
            }
        }
    }
}

TEST(EveryKeyword, RunningOutOfMemoryAnywhereIsARefusalThatChangesNothing) { expectEveryRefusalToChangeNothing(false); }

TEST(EveryKeyword, RunningOutOfMemoryAnywhereOnAFrozenStackIsARefusalThatChangesNothing)
{
    expectEveryRefusalToChangeNothing(true);
}

}  // namespace
