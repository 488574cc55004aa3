#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/pending_input.h"

namespace {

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
    EXPECT_EQ(input.fromUnit(), 0u);
    EXPECT_EQ(input.toUnit(), 0u);
    EXPECT_EQ(input.lastFromUnit(), 0u);
    EXPECT_EQ(input.lastToUnit(), 0u);
    EXPECT_EQ(input.elapsedSeconds(), 0.0);
}

TEST(PendingInput, ClearStateKeepsBothConversions)
{
    PendingInput input;
    enterConversion(input);
    input.clearState();
    EXPECT_EQ(input.state(), PendingState::None);
    EXPECT_EQ(input.fromUnit(), 3u);
    EXPECT_EQ(input.toUnit(), 4u);
    EXPECT_EQ(input.lastFromUnit(), 5u);
    EXPECT_EQ(input.lastToUnit(), 6u);
}

TEST(PendingInput, ResetClearsPromptAndBothConversions)
{
    PendingInput input;
    enterConversion(input);
    input.reset();
    EXPECT_EQ(input.state(), PendingState::None);
    EXPECT_EQ(input.fromUnit(), 0u);
    EXPECT_EQ(input.toUnit(), 0u);
    EXPECT_EQ(input.lastFromUnit(), 0u);
    EXPECT_EQ(input.lastToUnit(), 0u);
}

TEST(PendingInput, StopwatchMeasuresFromStartToStop)
{
    PendingInput input;
    input.startClock();
    EXPECT_EQ(input.elapsedSeconds(), 0.0);

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    input.stopClock();
    const double elapsed = input.elapsedSeconds();
    EXPECT_GE(elapsed, 0.02);
    // Reading does not move the clock; only stopping again does.
    EXPECT_EQ(input.elapsedSeconds(), elapsed);

    input.startClock();
    EXPECT_EQ(input.elapsedSeconds(), 0.0);
}

}  // namespace
