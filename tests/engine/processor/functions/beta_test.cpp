#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/processor/functions/beta_value.h"
#include "engine/processor/transcendental_test_support.h"

namespace tarvik_test {
namespace {

constexpr int32_t kNone = 0;

ElementPtr betaOf(GeneralProcessor& p, const ElementPtr& y, const ElementPtr& x)
{
    return engine::support::beta(p, y, x);
}

Call betaCall(const ElementPtr& y, const ElementPtr& x)
{
    return [=](GeneralProcessor& p) { return betaOf(p, y, x); };
}

struct BetaCase {
    const char* label;
    ElementPtr y;
    ElementPtr x;
    double expected;  // correctly rounded, from mpmath at 3000 bits
    int32_t flags;    // where an Integer's factorial or an exact sum leaves 64 bits
};

// Operands from the bottom to the top of the double range, of every real type,
// next to poles and far below 0: the value within four units in the last
// place wherever it is an ordinary double (subnormal results in units of the
// subnormals), whatever the gamma values of the arguments do.
TEST(Beta, AcrossTheWholeRangeWithinFourUnitsInTheLastPlace)
{
    const std::vector<BetaCase> cases = {
        // Gamma(200), Gamma(180) and Gamma(174) leave the double range.
        {"100 100", integer(100), integer(100), 0x1.6b73dc3216f6dp-202, engine::INT_OF},
        {"100 80", integer(100), integer(80), 0x1.257b6c8f83ed2p-180, engine::INT_OF},
        {"172 2", integer(172), integer(2), 0x1.19e9c4e0c9862p-15, engine::INT_OF},
        {"10^18 1", integer(1000000000000000000), integer(1), 0x1.2725dd1d243acp-60, engine::INT_OF},
        {"10^18 3", integer(1000000000000000000), integer(3), 0x1.8851a0b548ea4p-179, engine::INT_OF},
        {"9e18 2", integer(9000000000000000000), integer(2), 0x1.0cdd75e2a0518p-126, engine::INT_OF},
        {"1e-300 1", floating(1e-300), floating(1.0), 0x1.7e43c8800759bp+996, kNone},
        {"3e-308 0.5", floating(3e-308), floating(0.5), 0x1.7bbef5d3a60d5p+1021, kNone},
        {"1e-305 1e-3", floating(1e-305), floating(1e-3), 0x1.23a516e82d9bap+1013, kNone},
        {"1e300 0.5", floating(1e300), floating(0.5), 0x1.7352e218c601dp-498, kNone},
        {"1e307 1e-300", floating(1e307), floating(1e-300), 0x1.7e43c8800759bp+996, kNone},
        {"1e300 1.03, subnormal", floating(1e300), floating(1.03), 0x0.0b50e3b21ad40p-1022, kNone},
        // Y/X beyond 2^53: ln(1 + X/Y) keeps the digits of X/Y.
        {"1.1 2^60, 0.75", floating(1.1 * 0x1p60), floating(0.75), 0x1.241097fd0b89dp-45, kNone},
        {"1e20, Integer 3", floating(1e20), integer(3), 0x1.9b604aaaca626p-199, kNone},
        {"Integer 12345678901, 2.5e-200", integer(12345678901), floating(2.5e-200), 0x1.0b8e0acac4eafp+663,
         engine::INT_OF},
        {"Integer 1000, -1001/2", integer(1000), rational(-1001, 2), -0x1.441bab8a82c32p+995, engine::INT_OF},
        {"1/3, 10^12 + 1/7", rational(1, 3), rational(7000000000001, 7), 0x1.18e8356e69e77p-12, kNone},
        {"(2^62 + 1)/2, 1/3", rational(4611686018427387905, 2), rational(1, 3), 0x1.1029c6d69b623p-19, engine::RAT_OF},
        // Far below 0, by the reflection; the sign from the parity of the nearest whole number.
        {"-250.25 3.5", floating(-250.25), floating(3.5), 0x1.d4bf99a8fdd19p-27, kNone},
        {"-999999.7 2.5", floating(-999999.7), floating(2.5), 0x1.16614bcfb7715p-50, kNone},
        {"-7000001/7 1/2", rational(-7000001, 7), rational(1, 2), -0x1.e26a5971a575bp-9, kNone},
        {"-1e14 + 0.5, 0.0123", floating(-99999999999999.5), floating(0.0123), 0x1.b2241e6f495f1p+5, kNone},
        // Y and X far apart from 0 with a small sum, 3/4.
        {"1e15 + 0.5, -1e15 + 0.25", floating(1000000000000000.5), floating(-999999999999999.75), 0x1.5206d52675965p-11,
         kNone},
        // Near a pole, with a large partner.
        {"1e10, -3 + 2^-50", floating(1e10), floating(-3.0 + 0x1p-50), -0x1.0d43b7b94ff5bp+147, kNone},
        {"10^6 + 1/3, -20 + 1e-15", rational(3000001, 3), rational(-19999999999999999, 1000000000000000),
         0x1.4dbf7f51c8cdbp+387, engine::RAT_OF},
        // Y + X rounds onto the pole -3 but is -3 - 2^-53: no pole.
        {"3 2^-53, -3 - 2^-51", floating(3 * 0x1p-53), floating(-3.0 - 0x1p-51), 0x1.5555555555552p+49, kNone},
        // Far below the doubles: 0, and the Integer overflow of the factorials.
        {"300 10^6", integer(300), integer(1000000), 0.0, engine::INT_OF},
        {"1e200 22/7", floating(1e200), rational(22, 7), 0.0, kNone},
        {"1.7e308 1.7e308", floating(1.7e308), floating(1.7e308), 0.0, kNone},
    };
    for (const BetaCase& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = betaOf(p, c.y, c.x);
        ASSERT_TRUE(result->isType(engine::ElementType::Floating)) << c.label << ": " << describe(result);
        EXPECT_TRUE(withinUnits(result, c.expected, 4)) << c.label;
        EXPECT_EQ(p.getFlags(), c.flags) << c.label;
    }
}

// The factorials stay exact while the largest, (Y + X - 1)!, fits 64 bits; the
// first sum beyond falls back to Floating with the Integer overflow, as the
// factorial of 21 does.
TEST(Beta, SmallIntegersAreExact)
{
    expectExact({
        {"2 3", betaCall(integer(2), integer(3)), "Rational 1/12"},
        {"1 1", betaCall(integer(1), integer(1)), "Integer 1"},
        {"10 11", betaCall(integer(10), integer(11)), "Rational 1/1847560"},
        // 1/2 + 1/2 is the Integer 1, yet the operands are no Integers.
        {"1/2 1/2", betaCall(rational(1, 2), rational(1, 2)), "Floating 3.1415926535897931"},
    });
    GeneralProcessor p;
    EXPECT_TRUE(withinUnits(betaOf(p, integer(11), integer(11)), 0x1.14bf15e76d04cp-22, 1));
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
}

// A Floating zero is no pole: gamma is infinite there. The floating overflow
// shows where beta itself leaves the double range, and only there.
TEST(Beta, InfinitiesOnlyWhereBetaLeavesTheRange)
{
    expectExact({
        {"1e-308 1e-308", betaCall(floating(1e-308), floating(1e-308)), "EInfinity +1", engine::FLT_OF},
        {"2^-1074 1", betaCall(floating(0x1p-1074), floating(1.0)), "EInfinity +1", engine::FLT_OF},
        {"0 1", betaCall(floating(0.0), floating(1.0)), "EInfinity +1", engine::FLT_OF},
        {"-0 3", betaCall(floating(-0.0), integer(3)), "EInfinity -1", engine::FLT_OF},
        // Gamma(200) and Gamma(-200.5) leave the range; beta beside a zero does not care.
        {"0 200", betaCall(floating(0.0), floating(200.0)), "EInfinity +1", engine::FLT_OF},
        {"-200.5 -0", betaCall(floating(-200.5), floating(-0.0)), "EInfinity -1", engine::FLT_OF},
        // 1/gamma(0) is an exact zero.
        {"0.5 -0.5", betaCall(floating(0.5), floating(-0.5)), "Integer 0"},
        {"200.5 -200.5", betaCall(floating(200.5), floating(-200.5)), "Integer 0"},
        {"0 0", betaCall(floating(0.0), floating(0.0)), "Error NAN", engine::ERR_CALC},
        // The exact sum leaves the 64-bit Rationals, and its double is a whole
        // number; the sum itself is none, and beta lies far beyond the doubles.
        {"-(2^63 - 1)/3 twice", betaCall(rational(-9223372036854775807, 3), rational(-9223372036854775807, 3)),
         "EInfinity -1", engine::FLT_OF | engine::RAT_OF},
    });
}

TEST(Beta, RefusedAtThePolesOfItsArgumentsAndForWhatIsNoRealNumber)
{
    const std::string gamma = context("trueGamma");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectThrows({
        {"Integer 0", betaCall(integer(0), integer(3)), Thrown::BadArgument, "BAD_VAL", gamma},
        {"-3.0", betaCall(floating(2.5), floating(-3.0)), Thrown::BadArgument, "BAD_VAL", gamma},
        {"sum -2 of Rationals", betaCall(rational(1, 2), rational(-5, 2)), Thrown::BadArgument, "BAD_VAL", gamma},
        {"sum -2 of Floatings", betaCall(floating(0.5), floating(-2.5)), Thrown::BadArgument, "BAD_VAL", gamma},
        {"sum 0 of Rationals", betaCall(rational(1, 2), rational(-1, 2)), Thrown::BadArgument, "BAD_VAL", gamma},
        {"String", betaCall(string("2"), integer(3)), Thrown::BadArgument, "BAD_TYPE", context("addBinary")},
        {"Complex", betaCall(complex(1, 2), integer(3)), Thrown::BadArgument, "BAD_TYPE", gamma},
        {"EInfinity", betaCall(integer(3), infinity(1)), Thrown::BadArgument, "BAD_TYPE", gamma},
        {"NaN", betaCall(floating(nan), floating(1.0)), Thrown::BadArgument, "BAD_TYPE", gamma},
    });
}

}  // namespace
}  // namespace tarvik_test
