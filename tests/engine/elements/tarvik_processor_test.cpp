/*
 * Checks the calculation-flag word of TarvikProcessor and its trap mask. setFlag ORs bits into the
 * flags. After each raise, if the whole flag word shares a bit with the mask, it throws
 * FlagException and empties the mask, while the raised bit stays set. clearFlags leaves the mask
 * alone, and hasFlag passes when any bit of its argument is set.
 */
#include "engine/elements/tarvik_processor.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(CalculationFlags, Bits)
{
    EXPECT_EQ(ERR_CALC, 1);
    EXPECT_EQ(INT_OF, 2);
    EXPECT_EQ(FLT_OF, 4);
    EXPECT_EQ(RAT_OF, 8);
}

TEST(CalculationFlags, StartCleared)
{
    const TarvikProcessor p;
    EXPECT_EQ(p.getFlags(), 0);
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST(CalculationFlags, RaisingAccumulatesWithoutTrap)
{
    TarvikProcessor p;
    p.setFlag(INT_OF);
    p.setFlag(RAT_OF);
    p.setFlag(INT_OF);
    EXPECT_EQ(p.getFlags(), INT_OF | RAT_OF);
    EXPECT_TRUE(p.hasFlag(INT_OF));
    EXPECT_TRUE(p.hasFlag(FLT_OF | RAT_OF));
    EXPECT_FALSE(p.hasFlag(ERR_CALC | FLT_OF));
    p.clearFlags();
    EXPECT_EQ(p.getFlags(), 0);
}

// After the throw, flags hold 1|4 = 5 and the mask is 0, so a repeat of the same raise no longer
// throws.
TEST(CalculationFlags, TrappedBitThrowsAndEmptiesTheMask)
{
    TarvikProcessor p;
    p.setTrap(FLT_OF);
    EXPECT_NO_THROW(p.setFlag(ERR_CALC));
    EXPECT_EQ(p.getFlags(), 1);
    EXPECT_EQ(p.getTrapMask(), 4);

    EXPECT_THROW(p.setFlag(FLT_OF), TarvikProcessor::FlagException);
    EXPECT_EQ(p.getFlags(), 5);
    EXPECT_EQ(p.getTrapMask(), 0);

    // The mask is empty now: raising the same bit again passes.
    EXPECT_NO_THROW(p.setFlag(FLT_OF));
    EXPECT_EQ(p.getFlags(), 5);
}

// The throw comes from ERR_CALC only because FLT_OF was already in the flag word when the mask was
// tested.
TEST(CalculationFlags, WholeFlagWordIsTested)
{
    TarvikProcessor p;
    p.setFlag(FLT_OF);
    p.setTrap(FLT_OF);  // setting a trap does not test the flags already raised
    EXPECT_EQ(p.getTrapMask(), 4);
    EXPECT_THROW(p.setFlag(ERR_CALC), TarvikProcessor::FlagException);
    EXPECT_EQ(p.getFlags(), 5);
    EXPECT_EQ(p.getTrapMask(), 0);
}

TEST(CalculationFlags, TrapMaskSurvivesClearFlags)
{
    TarvikProcessor p;
    p.setTrap(FLT_OF);
    p.setTrap(RAT_OF);
    p.setFlag(INT_OF);
    p.clearFlags();
    EXPECT_EQ(p.getFlags(), 0);
    EXPECT_EQ(p.getTrapMask(), 12);
    p.clearTrap();
    EXPECT_EQ(p.getTrapMask(), 0);
    EXPECT_NO_THROW(p.setFlag(FLT_OF));
}

// INT_OF is 2: 6 shares bit 2 and passes, while 5 is bits 1 and 4 and does not.
TEST(CalculationFlags, HasFlagSharesAnyBit)
{
    TarvikProcessor p;
    p.setFlag(INT_OF);
    EXPECT_TRUE(p.hasFlag(6));
    EXPECT_FALSE(p.hasFlag(5));
}
