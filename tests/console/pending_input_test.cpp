/*
 * Tests PendingInput: a fresh one has no pending state, zero units and zero elapsed time;
 * clearState and reset differ in which fields they clear; and its stopwatch reports time only once
 * stopped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "console/pending_input.h"

namespace {

// Checks the four conversion units in the order from, to, last from, last to.
void expectUnits(const PendingInput& input, const uint32_t& from, const uint32_t& to, const uint32_t& lastFrom,
                 const uint32_t& lastTo)
{
    EXPECT_EQ(input.fromUnit(), from);
    EXPECT_EQ(input.toUnit(), to);
    EXPECT_EQ(input.lastFromUnit(), lastFrom);
    EXPECT_EQ(input.lastToUnit(), lastTo);
}

// Gives each unit a different value, 3 to 6, so a later check shows exactly which fields a call
// cleared.
void enterConversion(PendingInput& input)
{
    input.setState(PendingState::ConversionTarget);
    input.setFromUnit(3);
    input.setToUnit(4);
    input.setLastFromUnit(5);
    input.setLastToUnit(6);
}

TEST(PendingInput, StartsWithNothingPendingAndNoConversion)
{
    const PendingInput input;
    EXPECT_EQ(input.state(), PendingState::None);
    expectUnits(input, 0, 0, 0, 0);
    EXPECT_EQ(input.elapsedSeconds(), 0.0);
}

TEST(PendingInput, ClearStateCancelsOnlyThePromptResetClearsBothConversions)
{
    PendingInput input;
    enterConversion(input);
    input.clearState();
    EXPECT_EQ(input.state(), PendingState::None);
    expectUnits(input, 3, 4, 5, 6);

    input.setState(PendingState::ResetConfirmation);
    // Unlike clearState, reset also zeroes all four units.
    input.reset();
    EXPECT_EQ(input.state(), PendingState::None);
    expectUnits(input, 0, 0, 0, 0);
}

TEST(PendingInput, StopwatchMeasuresFromStartToStop)
{
    PendingInput input;
    input.startClock();
    // Starting alone shows no elapsed time; the reading stays zero until stopClock.
    EXPECT_EQ(input.elapsedSeconds(), 0.0);

    // Sleeping 20 ms lets the check below expect at least 0.02 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    input.stopClock();
    const double elapsed = input.elapsedSeconds();
    EXPECT_GE(elapsed, 0.02);
    // Reading does not move the clock; only stopping again does.
    EXPECT_EQ(input.elapsedSeconds(), elapsed);

    input.startClock();
    // Starting again drops the stopped reading back to zero.
    EXPECT_EQ(input.elapsedSeconds(), 0.0);
}

}  // namespace
