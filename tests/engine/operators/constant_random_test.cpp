/*
 * Checks the constant and random words. The two random operators are driven directly against a
 * CalculatorState, and the shared engine is reseeded before each test. randomUnitValue is checked
 * on chosen draws, and epsilon and radix run through the calculator's table-driven harness. Each
 * word pushes one element without needing an operand, and it resets the error code and processor
 * flags left by an earlier word. The processor is one shared instance, so tear-down clears its
 * flags to keep them from leaking into the next test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/operators/operator_catalogue.h"
#include "engine/operators/operator_test_support.h"
#include "engine/processor/general_processor.h"
#include "engine/state/calculator_state.h"
#include "engine/state/random_engine.h"

namespace {

// The first three outputs of MT19937-64 seeded with 5489 are
// 14514284786278117030, 4620546740167642908 and 13109570281517897720.
class RandomOperators : public ::testing::Test {
protected:
    // Reseeding the shared engine makes every test see the same three draws listed above, whatever
    // ran before.
    void SetUp() override { randomEngine.seed(5489); }
    void TearDown() override { engine::GeneralProcessor::instance().clearFlags(); }

    CalculatorState state;
};

TEST_F(RandomOperators, RandPushesTheDrawShiftedRightByOne)
{
    const auto below = std::make_shared<engine::EString>("below");
    state.stack() = {below};
    engine::RandomIntegerOperator rand;
    // operate returns false on success; the two runs push two draws, in the order drawn, above the
    // existing string.
    EXPECT_FALSE(rand.operate(state));
    EXPECT_FALSE(rand.operate(state));
    EXPECT_EQ(state.operationCode(), "OP_RAND");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    ASSERT_EQ(state.stack().size(), 3u);
    EXPECT_EQ(state.stack()[0], below);
    ASSERT_TRUE(state.stack()[1]->isType(engine::ElementType::Integer));
    // Each draw is halved: 14514284786278117030 >> 1 is 7257142393139058515, and the next line is
    // 4620546740167642908 >> 1.
    EXPECT_EQ(engine::as<engine::Integer>(state.stack()[1]).getValue(), int64_t{7257142393139058515});
    EXPECT_EQ(engine::as<engine::Integer>(state.stack()[2]).getValue(), int64_t{2310273370083821454});
}

TEST_F(RandomOperators, FrandPushesTheDrawOverTwoToTheSixtyFourth)
{
    engine::RandomFloatingOperator frand;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frand.operate(state));
    EXPECT_EQ(state.operationCode(), "OP_FRND");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    ASSERT_EQ(state.stack().size(), 3u);
    ASSERT_TRUE(state.stack()[0]->isType(engine::ElementType::Floating));
    // Outputs above and below 2^63 take the two conversion paths; both are exact here.
    EXPECT_EQ(engine::as<engine::Floating>(state.stack()[0]).getValue(), 0x1.92da3239eded6p-1);
    // The second draw lies below 2^63, so its value falls in [0.25, 0.5), hence the exponent -2;
    // the first and third lie above 2^63 and land in [0.5, 1).
    EXPECT_EQ(engine::as<engine::Floating>(state.stack()[1]).getValue(), 0x1.007deb1e2f204p-2);
    EXPECT_EQ(engine::as<engine::Floating>(state.stack()[2]).getValue(), 0x1.6bdd196d57c8bp-1);
}

TEST(RandomUnitValue, RoundsTheOutputOnceToTheNearestDouble)
{
    struct Case {
        uint64_t draw;
        double expected;
    };
    // Doubles are 2^11 apart in [2^63, 2^64) and 2^10 apart just below 2^63. So 2^63 + 1025 and
    // 2^63 - 513 each sit one step past a midpoint, and only the nearest double to draw / 2^64
    // gives these results. The all-ones draw rounds up to exactly 1.0.
    const Case cases[] = {
        {0, 0.0},
        {UINT64_C(0x8000000000000000), 0.5},
        // Just above the midpoint between 2^63 and 2^63 + 2^11: nearest is the upper one.
        {UINT64_C(0x8000000000000401), 0x1.0000000000001p-1},
        // Just below the midpoint between 2^63 - 2^10 and 2^63: nearest is the lower one.
        {UINT64_C(0x7FFFFFFFFFFFFDFF), 0x1.fffffffffffffp-2},
        {UINT64_C(0xFFFFFFFFFFFFFFFF), 1.0},
    };
    for (const auto& c : cases) EXPECT_EQ(randomUnitValue(c.draw), c.expected) << c.draw;
}

TEST_F(RandomOperators, EachRunClearsTheFlagsAndNeedsNoOperand)
{
    engine::GeneralProcessor& processor = engine::GeneralProcessor::instance();
    processor.setFlag(engine::FLT_OF);
    state.setErrorCode("FLT_OF");
    // The earlier overflow flag and status are cleared even though the random word raises nothing
    // itself; the integer run after it does the same for INT_OF.
    EXPECT_FALSE(invokeOperator(state, std::make_shared<engine::RandomFloatingOperator>()));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(processor.getFlags(), 0);

    processor.setFlag(engine::INT_OF);
    EXPECT_FALSE(invokeOperator(state, std::make_shared<engine::RandomIntegerOperator>()));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(processor.getFlags(), 0);
    // Each of the two words pushed one element onto the initially empty stack.
    EXPECT_EQ(state.stack().size(), 2u);
}

}  // namespace

namespace {

using namespace tarvik_test;

using ConstantOperators = OperatorTest;

TEST_F(ConstantOperators, PushOnAnyStackWithoutAnOperand)
{
    const auto below = string("below");
    // epsilon is 2^-52 in both spellings, and both words push alike on an empty stack and above
    // existing elements.
    expectCases({
        {{}, "epsilon", {floating(2.220446049250313e-16)}, "OP_EPS", "NO_ERROR", succeeds},
        {{below}, "epsilon", {below, floating(0x1p-52)}, "OP_EPS", "NO_ERROR", succeeds},
        {{}, "radix", {integer(2)}, "OP_RDX", "NO_ERROR", succeeds},
        {{below, integer(7)}, "radix", {below, integer(7), integer(2)}, "OP_RDX", "NO_ERROR", succeeds},
    });
}

TEST_F(ConstantOperators, ClearTheFlagsOfAnEarlierWord)
{
    engine::GeneralProcessor& processor = engine::GeneralProcessor::instance();
    for (const std::string keyword : {"epsilon", "radix", "rand", "frand"}) {
        SCOPED_TRACE(keyword);
        processor.setFlag(engine::ERR_CALC);
        state().setErrorCode("ERR_CALC");
        // execute returns false on success; the ERR_CALC set before each word must be gone after
        // it.
        EXPECT_FALSE(calculator.execute(keyword));
        EXPECT_EQ(state().errorCode(), "NO_ERROR");
        EXPECT_EQ(processor.getFlags(), 0);
    }
    // The four words each leave one element and consume none.
    EXPECT_EQ(state().stack().size(), 4u);
}

}  // namespace
