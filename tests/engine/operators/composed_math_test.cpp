#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using ComposedMath = OperatorTest;

TEST_F(ComposedMath, BetaIsExactForSmallIntegers)
{
    const auto below = string("below");
    expectCases({
        {{below, integer(2), integer(3)}, "beta", {below, rational(1, 12)}, "OP_BETA", "NO_ERROR", succeeds},
        {{integer(1), integer(1)}, "beta", {integer(1)}, "OP_BETA", "NO_ERROR", succeeds},
        {{integer(0), integer(3)}, "beta", {}, "OP_BETA", "BAD_VAL", fails},
        {{integer(3), integer(-1)}, "beta", {}, "OP_BETA", "BAD_VAL", fails},
        {{string("2"), integer(3)}, "beta", {}, "OP_BETA", "BAD_TYPE", fails},
        {{integer(2)}, "beta", {}, "OP_BETA", "FEW_ARG", fails},
    });
    expectClose({{{floating(0.5), floating(0.5)}, "beta", {}, 3.141592653589793}});
}

// Y = -1.000000000001 lies 1e-12 from a pole; its double lies 1e-12 + 1e-16
// from it. Value from a 200-bit reference.
TEST_F(ComposedMath, BetaOfAnExactArgumentNearAPoleKeepsItsDigits)
{
    expectClose({{{rational(-1000000000001, 1000000000000), rational(1, 3)}, "beta", {}, -666666666665.2968}});
}

// The sum Y + X rounds before its gamma, which magnifies the rounding, and the
// quotient of three rounded gamma values adds their errors: the value stays
// within two units in the last place, and its 15 significant digits are those
// of the value from mpmath at 400 bits.
TEST_F(ComposedMath, BetaOfARoundedSumKeepsItsDigits)
{
    struct Case {
        engine::ElementPtr y;
        engine::ElementPtr x;
        double expected;
        const char* fifteenDigits;
        const char* status;  // Gamma(171) comes from the factorial beyond the 64-bit range
    };
    const Case cases[] = {
        {floating(7.043741564848553), rational(57, 13), 0.0007739937704156003, "7.73993770415600e-04", "NO_ERROR"},
        {integer(171), rational(-40, 29), 3285.447969185139, "3.28544796918514e+03", "INT_OF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.y) + ", " + describe(c.x));
        state().stack() = {c.y, c.x};
        EXPECT_FALSE(calculator.execute("beta"));
        EXPECT_EQ(state().errorCode(), c.status);
        ASSERT_EQ(state().stack().size(), 1u);
        const engine::ElementPtr result = state().stack().back();
        EXPECT_TRUE(isCloseFloating(result, c.expected, 2));
        ASSERT_TRUE(result->isType(engine::ElementType::Floating));
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.14e", engine::as<engine::Floating>(result).getValue());
        EXPECT_STREQ(digits, c.fifteenDigits);
    }
}

// X (and with it Y + X) next to a pole, and gamma values beyond the double range
// where beta is not: the value within two units in the last place and no
// overflow reported. Values from mpmath at 400 bits (1400 for 1e300 + 1/2).
TEST_F(ComposedMath, BetaNearPolesAndOfLargeArguments)
{
    expectClose({
        // -3 + 1e-15, whose double lies 11% nearer to the pole.
        {{floating(2.5), rational(-2999999999999999, 1000000000000000)}, "beta", {}, 62500000000000.08, {}, 2},
        {{integer(7), floating(-4.0 + 0x1p-40)}, "beta", {}, 16492674416648.75, {}, 2},
        {{rational(1, 3), floating(-1.0 + 1e-12)}, "beta", {}, 666681414807.7051, {}, 2},
        // Y + X next to a pole loses Y in its rounding.
        {{floating(1e-20), floating(-3.0 + 0x1p-51)}, "beta", {}, 1.0000225179981369e+20, {}, 2},
        {{floating(1e-20), rational(-2999999999999999, 1000000000000000)}, "beta", {}, 1.00001e+20, {}, 2},
        // X = -5 + 1e-17 rounds onto the pole -5, and Y + X = -2 + 1e-17 onto -2.
        {{integer(3), rational(-49999999999999999, 10000000000000000)}, "beta", {}, -0.03333333333333333, {}, 2},
        {{floating(1000.5), floating(0.25)}, "beta", {}, 0.6447145921810815, {}, 2},
        {{floating(1e6), rational(-7, 2)}, "beta", {}, 2.7008607891318692e+20, {}, 2},
        {{floating(300.25), floating(250.5)}, "beta", {}, 3.285027613597023e-166, {}, 2},
        {{floating(200.5), floating(-150.25)}, "beta", {}, -7.662447218446852e+47, {}, 2},
        {{floating(300.6), floating(-250.3)}, "beta", {}, -3.645722738386965e+57, {}, 2},
        {{floating(1e300), floating(0.5)}, "beta", {}, 1.772453850905516e-150, {}, 2},
    });
    // Beside a Floating zero, where gamma is infinite, beta is the infinity.
    expectCases({
        {{floating(0.0), floating(1.0)}, "beta", {infinity(1)}, "OP_BETA", "FLT_OF", succeeds},
    });
}

// Gamma(Y + X) of these Integers leaves the double range, beta does not: the
// factorials' Integer overflow is reported as for smaller sums beyond 21.
// Values from mpmath at 3000 bits.
TEST_F(ComposedMath, BetaOfIntegersWhoseGammaValuesLeaveTheDoubles)
{
    struct Case {
        int64_t y;
        int64_t x;
        double expected;
    };
    for (const Case& c : {Case{100, 100, 2.2087606931995026e-61}, Case{100, 80, 7.4807039968504291e-55},
                          Case{172, 2, 3.3606667562844468e-05}, Case{22, 1, 1.0 / 22}}) {
        SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.x));
        state().stack() = {integer(c.y), integer(c.x)};
        EXPECT_FALSE(calculator.execute("beta"));
        EXPECT_EQ(state().errorCode(), "INT_OF");
        ASSERT_EQ(state().stack().size(), 1u);
        EXPECT_TRUE(isCloseFloating(state().stack().back(), c.expected, 4));
    }
}

// Far below 0 the sign of sin(pi X) follows the parity of X's nearest whole
// number, met here in the second reflection; where Y + X is the pole 0 of
// gamma, 1/Gamma(Y + X) makes beta the exact 0. Values from mpmath.
TEST_F(ComposedMath, BetaFarBelowZeroAndAtAZeroSum)
{
    expectClose({
        {{floating(-250.25), floating(3.5)}, "beta", {}, 1.3642375078558794e-08},
        {{floating(-250.75), floating(3.5)}, "beta", {}, -1.3546925100945372e-08},
        {{floating(-250.25), floating(2.5)}, "beta", {}, -1.3519593702851765e-06},
        {{floating(3.5), floating(-300.125)}, "beta", {}, 1.738386370902577e-08},
    });
    expectCases({
        {{floating(0.5), floating(-0.5)}, "beta", {integer(0)}, "OP_BETA", "NO_ERROR", succeeds},
        {{rational(1, 2), floating(-0.5)}, "beta", {integer(0)}, "OP_BETA", "NO_ERROR", succeeds},
        // Exact operands: their sum is the Integer 0, a pole.
        {{rational(1, 2), rational(-1, 2)}, "beta", {}, "OP_BETA", "BAD_VAL", fails},
    });
}

TEST_F(ComposedMath, CombinationsOfIntegers)
{
    expectCases({
        {{integer(5), integer(2)}, "comb", {integer(10)}, "OP_COMB", "NO_ERROR", succeeds},
        {{integer(5), integer(0)}, "comb", {integer(1)}, "OP_COMB", "NO_ERROR", succeeds},
        {{integer(5), integer(7)}, "comb", {}, "OP_COMB", "BAD_VAL", fails},
        // The permutations need at least one thing to choose from.
        {{integer(0), integer(0)}, "comb", {}, "OP_COMB", "BAD_VAL", fails},
        {{integer(5), integer(-1)}, "comb", {}, "OP_COMB", "BAD_VAL", fails},
        {{floating(5.0), integer(2)}, "comb", {}, "OP_COMB", "BAD_TYPE", fails},
    });
}

// The permutations leave the 64-bit range long before the combinations do: a
// value that fits is exact and warns of nothing, only a larger one falls back
// to Floating with a warning.
TEST_F(ComposedMath, CombinationsBeyondTheIntegerRangeFallBackToFloatingWithAWarning)
{
    expectCases({
        {{integer(40), integer(20)}, "comb", {integer(137846528820)}, "OP_COMB", "NO_ERROR", succeeds},
    });
    state().stack() = {integer(70), integer(35)};
    EXPECT_FALSE(calculator.execute("comb"));
    EXPECT_EQ(state().errorCode(), "INT_OF");
    ASSERT_EQ(state().stack().size(), 1u);
    // 70 choose 35 = 112186277816662845432; the permutations were multiplied out in Floating.
    EXPECT_TRUE(isCloseFloating(state().stack().back(), 112186277816662845432.0, 64));
}

// A count whose k! and n!/(n - k)! leave the double range while it does not is
// given with the Integer-overflow warning; one beyond the range is refused.
// 400 choose 200 from Python's exact math.comb, rounded to the nearest double.
TEST_F(ComposedMath, CombinationsUpToTheTopOfTheDoubleRange)
{
    state().stack() = {integer(400), integer(200)};
    EXPECT_FALSE(calculator.execute("comb"));
    EXPECT_EQ(state().errorCode(), "INT_OF");
    ASSERT_EQ(state().stack().size(), 1u);
    EXPECT_TRUE(isCloseFloating(state().stack().back(), 1.0295250013541444e+119, 0));
    expectCases({
        {{integer(1030), integer(515)}, "comb", {}, "OP_COMB", "TOO_LRGE", fails},
    });
}

TEST_F(ComposedMath, LogarithmToABaseIsAQuotientOfNaturalLogarithms)
{
    expectCases({
        {{integer(10), integer(1)}, "logb", {integer(0)}, "OP_LOGB", "NO_ERROR", succeeds},
        {{integer(1), integer(10)}, "logb", {}, "OP_LOGB", "DIV_ZERO", fails},
        {{integer(0), integer(10)}, "logb", {}, "OP_LOGB", "BAD_VAL", fails},
        {{integer(10), integer(0)}, "logb", {}, "OP_LOGB", "BAD_VAL", fails},
        {{integer(10), boolean(true)}, "logb", {}, "OP_LOGB", "BAD_TYPE", fails},
    });
    expectClose({
        // Not an exact decimal logarithm: ln 1000 / ln 10 is only close to 3.
        {{integer(10), integer(1000)}, "logb", {}, 3.0},
        {{integer(2), floating(0.125)}, "logb", {}, -3.0},
        {{integer(10), integer(-100)}, "logb", {}, 2.0, 1.3643763538418412},
    });
}

TEST_F(ComposedMath, NthRootIsAPowerWithTheInverseExponent)
{
    expectCases({
        {{integer(8), integer(3)}, "nrt", {integer(2)}, "OP_NRT", "NO_ERROR", succeeds},
        {{rational(7, 3), integer(1)}, "nrt", {rational(7, 3)}, "OP_NRT", "NO_ERROR", succeeds},
        {{integer(4), integer(-1)}, "nrt", {rational(1, 4)}, "OP_NRT", "NO_ERROR", succeeds},
        {{integer(4), integer(0)}, "nrt", {}, "OP_NRT", "DIV_ZERO", fails},
        {{string("8"), integer(3)}, "nrt", {}, "OP_NRT", "BAD_TYPE", fails},
        // The index 2 or -2 takes the square root's road whatever its type; a
        // Floating index gives Floating parts.
        {{integer(-4), integer(2)}, "nrt", {complex(integer(0), integer(2))}, "OP_NRT", "NO_ERROR", succeeds},
        {{integer(-4), floating(2.0)}, "nrt", {complex(floating(0.0), floating(2.0))}, "OP_NRT", "NO_ERROR", succeeds},
        {{floating(-4.0), floating(-2.0)},
         "nrt",
         {complex(floating(0.0), floating(-0.5))},
         "OP_NRT",
         "NO_ERROR",
         succeeds},
    });
    expectClose({
        {{integer(2), integer(2)}, "nrt", {}, 1.4142135623730951},
        // A negative radicand gives the principal complex root.
        {{integer(-8), integer(3)}, "nrt", {}, 1.0, 1.7320508075688772},
    });
}

TEST_F(ComposedMath, QuotientThenRemainder)
{
    const auto below = string("below");
    expectCases({
        {{below, integer(7), integer(2)}, "qm", {below, integer(3), integer(1)}, "OP_QREM", "NO_ERROR", succeeds},
        {{integer(-7), integer(2)}, "qm", {integer(-3), integer(-1)}, "OP_QREM", "NO_ERROR", succeeds},
        {{integer(7), integer(-2)}, "qm", {integer(-3), integer(1)}, "OP_QREM", "NO_ERROR", succeeds},
        // The quotient's overflow flag outlives the remainder's step.
        {{integer(kInt64Min), integer(-1)},
         "qm",
         {floating(9223372036854775808.0), integer(0)},
         "OP_QREM",
         "INT_OF",
         succeeds},
        {{integer(7), integer(0)}, "qm", {}, "OP_QREM", "DIV_ZERO", fails},
        {{floating(7.0), integer(2)}, "qm", {}, "OP_QREM", "BAD_TYPE", fails},
        {{integer(7)}, "qm", {}, "OP_QREM", "FEW_ARG", fails},
    });
}

}  // namespace
