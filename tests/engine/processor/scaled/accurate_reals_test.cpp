#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/processor/scaled/accurate_reals.h"

namespace tarvik_test {
namespace {

using engine::support::DoubleDouble;
using engine::support::Expansion;

Expansion expansionOf(std::initializer_list<double> parts)
{
    Expansion e;
    for (const double part : parts) e.add(part);
    return e;
}

// Rounding an exact value to the nearest double, ties to even: a value on a
// midpoint must be seen as one, and a part far below the last bit must
// still decide the side.
TEST(Expansion, RoundsTheExactValueToNearest)
{
    const double tie = 0x1p-53;
    EXPECT_EQ(expansionOf({1.0, tie}).nearest(), 1.0);
    EXPECT_EQ(expansionOf({1.0, tie, 0x1p-200}).nearest(), 1.0 + 0x1p-52);
    EXPECT_EQ(expansionOf({1.0 + 0x1p-52, tie}).nearest(), 1.0 + 0x1p-51);
    EXPECT_EQ(expansionOf({1.0 + 0x1p-52, tie, -0x1p-300}).nearest(), 1.0 + 0x1p-52);
    EXPECT_EQ(expansionOf({-1.0, -tie, -0x1p-200}).nearest(), -1.0 - 0x1p-52);
    // Parts that cancel down to the smallest.
    EXPECT_EQ(expansionOf({0x1p60, 3.0, -0x1p60}).nearest(), 3.0);
    EXPECT_TRUE(expansionOf({0.1, -0.1}).isZero());
}

TEST(Expansion, RoundsAnExactQuotientToNearest)
{
    // 1/3 as python3's float(Fraction(1, 3)).
    EXPECT_EQ(expansionOf({1.0}).nearestQuotient(expansionOf({3.0})), 0x1.5555555555555p-2);
    // (1 + 2^-52)(1 + 2^-53) / (1 + 2^-52) is 1 + 2^-53, a midpoint: to even.
    const Expansion divisor = expansionOf({1.0 + 0x1p-52});
    const Expansion onMidpoint = divisor.times(Expansion(DoubleDouble{1.0, 0x1p-53}));
    EXPECT_EQ(onMidpoint.nearestQuotient(divisor), 1.0);
    EXPECT_EQ(onMidpoint.nearestQuotient(divisor.times(-1.0)), -1.0);
    Expansion aboveMidpoint = onMidpoint;
    aboveMidpoint.add(0x1p-250);
    EXPECT_EQ(aboveMidpoint.nearestQuotient(divisor), 1.0 + 0x1p-52);
}

}  // namespace
}  // namespace tarvik_test
