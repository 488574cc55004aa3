/*
 * Runs lines through a session to check conv, which converts the number on top between two units
 * given on the same line or prompted for, and rec, which repeats the last conversion. Each test
 * checks the stack, the codes, the pending prompt, the stored undo steps and the last units the
 * pending input records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/session_test_support.h"

namespace {

using tarvik_test::SessionTest;
using Stack = std::vector<std::string>;

// Unit codes as the pending input reports them, used only for comparison.
constexpr uint32_t metre = 0x101;
constexpr uint32_t kilometre = 0x102;

class UnitConversion : public SessionTest {
protected:
    void expectLastConversion(const uint32_t& from, const uint32_t& to) const
    {
        EXPECT_EQ(session.pendingInput().lastFromUnit(), from);
        EXPECT_EQ(session.pendingInput().lastToUnit(), to);
    }
};

// The 1 is converted to 1/1000 km and the 2 is pushed after it, all in a single undo step.
TEST_F(UnitConversion, ConvAndBothUnitsOnOneLineAreRecordedOnce)
{
    run("1 conv m km 2");
    EXPECT_EQ(stack(), (Stack{"Rational 1/1000", "Integer 2"}));
    EXPECT_EQ(storedSteps(), 1u);
    EXPECT_EQ(prompt(), PendingState::None);
    expectLastConversion(metre, kilometre);
}

// Units match in any case, and a unit given alone answers the prompt that asked for it, so 3 ft
// becomes 36 in.
TEST_F(UnitConversion, EachUnitMayComeOnALineOfItsOwnInAnyCase)
{
    run("3");
    run("CV");
    expectCodes("H_CONV", "UNIT");
    EXPECT_EQ(prompt(), PendingState::ConversionSource);
    run("FT");
    expectCodes("H_CONV", "UNIT");
    EXPECT_EQ(prompt(), PendingState::ConversionTarget);
    EXPECT_EQ(storedSteps(), 1u);  // asking records nothing
    run("In");
    expectCodes("H_CONV", "NO_ERROR");
    EXPECT_EQ(stack(), Stack{"Integer 36"});
    EXPECT_EQ(storedSteps(), 2u);
}

TEST_F(UnitConversion, ConvNeedsARealNumberOnTop)
{
    run("conv");
    expectCodes("H_CONV", "FEW_ARG");
    EXPECT_EQ(prompt(), PendingState::None);
    run("\"text\" conv");
    expectCodes("H_CONV", "BAD_TYPE");
    EXPECT_EQ(prompt(), PendingState::None);
}

// A failed conversion drops the rest of its line, so the 2 after it is never pushed.
TEST_F(UnitConversion, AnUnknownUnitAbandonsTheConversion)
{
    run("1 conv parsec");
    expectCodes("H_CONV", "INV_IN");
    EXPECT_EQ(prompt(), PendingState::None);
    run("conv m 2");
    expectCodes("H_CONV", "INV_IN");
    EXPECT_EQ(prompt(), PendingState::None);
    EXPECT_EQ(stack(), Stack{"Integer 1"});
}

// The line stops at the error: the 5 stays, the 6 is never pushed, and the last conversion is
// still metre to kilometre.
TEST_F(UnitConversion, UnitsOfDifferentDimensionsLeaveStackAndLastConversion)
{
    run("1 conv m km");
    run("5 conv m kg 6");
    expectCodes("H_CONV", "CNV_ERR");
    EXPECT_EQ(stack(), (Stack{"Rational 1/1000", "Integer 5"}));
    EXPECT_EQ(prompt(), PendingState::None);
    expectLastConversion(metre, kilometre);
}

TEST_F(UnitConversion, RecRepeatsTheLastConversion)
{
    run("2 rec");
    expectCodes("H_REC", "CNV_ERR");
    run("1 conv m km");
    run("3000 Z");
    expectCodes("H_REC", "NO_ERROR");
    EXPECT_EQ(stack().back(), "Integer 3");
    run("\"s\" rec");
    expectCodes("H_REC", "BAD_TYPE");
    expectLastConversion(metre, kilometre);
}

// Once the prompt is cancelled, a unit name on its own is no longer taken as a keyword.
TEST_F(UnitConversion, AnEmptyLineCancelsTheUnitQuestion)
{
    run("1 conv");
    run("");
    expectCodes("H_NOP", "NO_ERROR");
    EXPECT_EQ(prompt(), PendingState::None);
    run("km");
    expectCodes("ERROR", "KW_ERR");
}

}  // namespace
