/*
 * Checks the overflow-checked int64 helpers and RationalValue against tables of inputs, where each
 * row gives either a value or the exact OverflowException text expected. holds compares the stored
 * numerator and denominator as they are, so an unreduced fraction or a sign left in the
 * denominator counts as a different value. yields runs a call and checks either its value or its
 * throw, depending on whether Outcome.overflow is set. The rows also fix how values with a zero
 * denominator behave, and that differs from one operation to the next.
 */
#include "engine/elements/rational_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/element_builders.h"
#include "support/element_description.h"
#include "support/exception_expectations.h"

namespace {

using tarvik_test::kInt64Max;
using tarvik_test::kInt64Min;
using tarvik_test::throwsOverflow;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Prints the raw fields without normalising, so trace labels show the sign and reduction exactly
// as stored.
std::string text(const RationalValue& v)
{
    return std::to_string(v.getNumerator()) + "/" + std::to_string(v.getDenominator());
}

::testing::AssertionResult holds(const RationalValue& v, int64_t numerator, int64_t denominator)
{
    // Both fields must match exactly: 3/-2 and -3/2 fail against each other here.
    if (v.getNumerator() == numerator && v.getDenominator() == denominator) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "holds " << text(v) << ", expected " << numerator << "/" << denominator;
}

// Either a value or the text of the OverflowException expected instead.
struct Outcome {
    int64_t numerator = 0;
    int64_t denominator = 0;
    // When non-null, yields checks for a throw with this text and ignores the two fields above.
    const char* overflow = nullptr;
};

// The fields are zero because yields never reads them once overflow is set.
Outcome overflow(const char* text) { return {0, 0, text}; }

::testing::AssertionResult yields(const std::function<RationalValue()>& call, const Outcome& expected)
{
    // The call is made only once, inside whichever check is chosen, so a throwing call never
    // reaches holds.
    if (expected.overflow) return throwsOverflow(call, expected.overflow);
    return holds(call(), expected.numerator, expected.denominator);
}

}  // namespace

// 3037000499 squared fits in int64 and 3037000500 squared does not, so the mul rows sit on either
// side of that edge. kInt64Min with -1 overflows both mul and div because the negation of
// kInt64Min is not representable in int64.
TEST(CheckedIntegers, OverflowTests)
{
    using Test = bool (*)(const int64_t&, const int64_t&);
    struct Case {
        const char* name;
        Test test;
        int64_t a, b;
        bool overflows;
    };
    // The add rows list both argument orders to check that the result does not depend on which
    // operand is large.
    const std::vector<Case> cases = {
        {"add", addOverflows, kInt64Max, 1, true},
        {"add", addOverflows, 1, kInt64Max, true},
        {"add", addOverflows, kInt64Min, -1, true},
        {"add", addOverflows, -1, kInt64Min, true},
        {"add", addOverflows, kInt64Max - 1, 1, false},
        {"add", addOverflows, 1, kInt64Max - 1, false},
        {"add", addOverflows, kInt64Min + 1, -1, false},
        {"add", addOverflows, -1, kInt64Min + 1, false},
        {"add", addOverflows, kInt64Max, -1, false},
        {"add", addOverflows, kInt64Max, kInt64Min, false},
        {"add", addOverflows, kInt64Min, 0, false},
        {"sub", subOverflows, 0, kInt64Min, true},
        {"sub", subOverflows, -1, kInt64Min, false},
        {"sub", subOverflows, kInt64Min, 1, true},
        {"sub", subOverflows, kInt64Min + 1, 1, false},
        {"sub", subOverflows, kInt64Max, -1, true},
        {"sub", subOverflows, kInt64Max - 1, -1, false},
        {"sub", subOverflows, -2, kInt64Max, true},
        {"sub", subOverflows, -1, kInt64Max, false},
        {"sub", subOverflows, kInt64Min, kInt64Min, false},
        {"mul", mulOverflows, -1, kInt64Min, true},
        {"mul", mulOverflows, kInt64Min, -1, true},
        {"mul", mulOverflows, -3037000499, 3037000499, false},
        {"mul", mulOverflows, 3037000500, 3037000500, true},
        {"mul", mulOverflows, -3037000500, -3037000500, true},
        {"mul", mulOverflows, 0, kInt64Min, false},
        {"mul", mulOverflows, kInt64Min, 0, false},
        {"mul", mulOverflows, kInt64Min, 1, false},
        {"mul", mulOverflows, 2, kInt64Min / 2, false},
        {"mul", mulOverflows, 2, kInt64Min / 2 - 1, true},
        {"mul", mulOverflows, -2, kInt64Min / 2, true},
        {"mul", mulOverflows, kInt64Min / 2, -2, true},
        {"mul", mulOverflows, -1, -kInt64Max, false},
        {"mul", mulOverflows, kInt64Max, -1, false},
        {"div", divOverflows, 5, 0, true},
        {"div", divOverflows, 0, 0, true},
        {"div", divOverflows, kInt64Min, -1, true},
        {"div", divOverflows, kInt64Min, 1, false},
        {"div", divOverflows, kInt64Max, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
        EXPECT_EQ(c.test(c.a, c.b), c.overflows);
    }
    // Only the exact minimum counts; the value one above it is rejected.
    EXPECT_TRUE(isInt64Min(kInt64Min));
    EXPECT_FALSE(isInt64Min(kInt64Min + 1));
}

// Each checked function returns its result or throws OverflowException with a text naming the step
// that failed. The gcd and lcm rows give nonnegative results for negative inputs, fail with
// "Overflow: neg" when an operand is kInt64Min, and throw their own text for a zero operand.
TEST(CheckedIntegers, ResultsAndOverflowTexts)
{
    using Binary = int64_t (*)(const int64_t&, const int64_t&);
    struct Case {
        const char* name;
        Binary function;
        int64_t a, b;
        int64_t result;
        const char* overflow;
    };
    // Worked lcm rows: lcm(4, -6) is 12. kInt64Max is odd, so lcm(kInt64Max, 2) needs the full
    // product 2·kInt64Max, which exceeds int64 and throws "Overflow: mul".
    const std::vector<Case> cases = {
        {"add", checkedAdd, kInt64Max, 1, 0, "Overflow: add"},
        {"add", checkedAdd, kInt64Min, -1, 0, "Overflow: add"},
        {"add", checkedAdd, kInt64Max, -1, kInt64Max - 1, nullptr},
        {"add", checkedAdd, kInt64Max - 1, 1, kInt64Max, nullptr},
        {"add", checkedAdd, kInt64Min + 1, -1, kInt64Min, nullptr},
        {"sub", checkedSub, 0, kInt64Min, 0, "Overflow: sub"},
        {"sub", checkedSub, -kInt64Max, 1, kInt64Min, nullptr},
        {"sub", checkedSub, kInt64Max - 1, -1, kInt64Max, nullptr},
        {"sub", checkedSub, kInt64Min, 1, 0, "Overflow: sub"},
        {"mul", checkedMul, -1, kInt64Min, 0, "Overflow: mul"},
        {"mul", checkedMul, -3037000499, 3037000499, -9223372030926249001, nullptr},
        {"mul", checkedMul, 0, kInt64Min, 0, nullptr},
        {"gcd", checkedGcd, -12, 18, 6, nullptr},
        {"gcd", checkedGcd, 18, -12, 6, nullptr},
        {"gcd", checkedGcd, -12, -18, 6, nullptr},
        {"gcd", checkedGcd, 7, 13, 1, nullptr},
        {"gcd", checkedGcd, kInt64Max, kInt64Max, kInt64Max, nullptr},
        {"gcd", checkedGcd, 0, 5, 0, "Overflow: gcd"},
        {"gcd", checkedGcd, 5, 0, 0, "Overflow: gcd"},
        {"gcd", checkedGcd, kInt64Min, 4, 0, "Overflow: neg"},
        {"gcd", checkedGcd, 4, kInt64Min, 0, "Overflow: neg"},
        {"lcm", checkedLcm, 4, -6, 12, nullptr},
        {"lcm", checkedLcm, -4, -6, 12, nullptr},
        {"lcm", checkedLcm, 4611686018427387904, 2, 4611686018427387904, nullptr},
        {"lcm", checkedLcm, 0, 3, 0, "Overflow: lcm"},
        {"lcm", checkedLcm, 3, 0, 0, "Overflow: lcm"},
        {"lcm", checkedLcm, kInt64Min, 3, 0, "Overflow: neg"},
        {"lcm", checkedLcm, kInt64Max, 2, 0, "Overflow: mul"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
        if (c.overflow)
            EXPECT_TRUE(throwsOverflow([&] { return c.function(c.a, c.b); }, c.overflow));
        else
            EXPECT_EQ(c.function(c.a, c.b), c.result);
    }
    // Every value except kInt64Min negates; 0 stays 0.
    EXPECT_EQ(checkedNeg(kInt64Max), -kInt64Max);
    EXPECT_EQ(checkedNeg(0), 0);
    EXPECT_TRUE(throwsOverflow([] { return checkedNeg(kInt64Min); }, "Overflow: neg"));
}

// EXPECT_EQ on two const char* compares pointers, so the copy must return the very same static
// string rather than a copy of its text.
TEST(CheckedIntegers, OverflowExceptionKeepsItsStaticText)
{
    static const char* const message = "Overflow: add";
    const OverflowException original(message);
    const OverflowException copy = original;
    EXPECT_EQ(copy.what(), message);
}

// Construction keeps the fields as given: the default is 0/0, and 6/-4 keeps its common factor and
// its negative denominator.
TEST(RationalValue, ConstructionDoesNotNormalise)
{
    EXPECT_TRUE(holds(RationalValue(), 0, 0));
    EXPECT_TRUE(holds(RationalValue(6, -4), 6, -4));
}

// normalize divides both fields by their gcd and leaves the sign where it was (6/-4 becomes 3/-2).
// A zero numerator gives 0/1, even over 0 or kInt64Min, and a nonzero numerator over 0 gives 0/0.
// kInt64Min over 2 throws the text of checkedNeg.
TEST(RationalValue, Normalize)
{
    struct Case {
        int64_t numerator, denominator;
        Outcome expected;
    };
    const std::vector<Case> cases = {
        {6, -4, {3, -2}},
        {-6, -4, {-3, -2}},
        {0, 0, {0, 1}},
        {0, -7, {0, 1}},
        {0, kInt64Min, {0, 1}},
        {5, 0, {0, 0}},
        {kInt64Min, 0, {0, 0}},
        {kInt64Max, kInt64Max, {1, 1}},
        {kInt64Min, 2, overflow("Overflow: neg")},
        {3, kInt64Min, overflow("Overflow: neg")},
    };
    for (const auto& c : cases) {
        // The trace shows the input before normalising, since the lambda builds its own copy.
        SCOPED_TRACE(text(RationalValue(c.numerator, c.denominator)));
        EXPECT_TRUE(yields(
            [&] {
                RationalValue v(c.numerator, c.denominator);
                v.normalize();
                return v;
            },
            c.expected));
    }
}

// Results come back normalised: 2/3 · 3/4 = 6/12 gives 1/2, and 1/2 - 1/2 gives 0/1. A zero
// divisor throws "division by zero", which is not one of the checked-helper texts, but zero
// divided by zero gives 0/1.
TEST(RationalValue, Arithmetic)
{
    using Operation = RationalValue (*)(const RationalValue&, const RationalValue&);
    // Taking these addresses compiles only while each operator is a free function with exactly the
    // Operation signature.
    const Operation plus = operator+;
    const Operation minus = operator-;
    const Operation times = operator*;
    const Operation divided = operator/;
    struct Case {
        const char* name;
        Operation operation;
        RationalValue a, b;
        Outcome expected;
    };
    // In the "Overflow: mul" addition row the denominators kInt64Max and kInt64Max-1 are
    // consecutive and therefore coprime, so their lcm is their full product and overflows. The
    // zero-denominator rows expect the texts that checkedLcm and checkedGcd throw on a zero
    // argument.
    const std::vector<Case> cases = {
        {"+", plus, {1, 2}, {1, 3}, {5, 6}},
        {"-", minus, {1, 2}, {1, 2}, {0, 1}},
        {"-", minus, {1, 3}, {1, 2}, {-1, 6}},
        {"+", plus, {1, -2}, {1, 2}, {0, 1}},
        {"*", times, {2, 3}, {3, 4}, {1, 2}},
        {"*", times, {-2, 3}, {3, 4}, {-1, 2}},
        {"*", times, {-2, 3}, {-3, 4}, {1, 2}},
        {"*", times, {0, 1}, {5, 7}, {0, 1}},
        {"/", divided, {1, 2}, {3, 4}, {2, 3}},
        {"/", divided, {-1, 2}, {3, 4}, {-2, 3}},
        {"/", divided, {-1, 2}, {-3, 4}, {2, 3}},
        {"/", divided, {0, 1}, {0, 1}, {0, 1}},
        {"/", divided, {1, 2}, {0, 1}, overflow("division by zero")},
        {"+", plus, {kInt64Max, 1}, {1, 1}, overflow("Overflow: add")},
        {"-", minus, {kInt64Min + 1, 1}, {2, 1}, overflow("Overflow: sub")},
        {"*", times, {1, 3037000500}, {1, 3037000500}, overflow("Overflow: mul")},
        {"+", plus, {1, kInt64Max}, {1, kInt64Max - 1}, overflow("Overflow: mul")},
        // A value that is not a number (zero denominator).
        {"+", plus, {0, 0}, {1, 2}, overflow("Overflow: lcm")},
        {"-", minus, {1, 2}, {0, 0}, overflow("Overflow: lcm")},
        {"*", times, {0, 0}, {1, 2}, overflow("Overflow: gcd")},
        {"*", times, {1, 2}, {0, 0}, overflow("Overflow: gcd")},
        {"*", times, {0, 0}, {0, 1}, {0, 1}},
        {"/", divided, {5, 0}, {1, 2}, overflow("Overflow: gcd")},
        {"/", divided, {1, 2}, {0, 0}, overflow("division by zero")},
        {"/", divided, {0, 1}, {0, 0}, {0, 1}},
        {"/", divided, {0, 0}, {1, 2}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.a) + " " + c.name + " " + text(c.b));
        EXPECT_TRUE(yields([&] { return c.operation(c.a, c.b); }, c.expected));
    }
}

// A bare int64_t on either side acts as n/1, and the results are normalised: 2/3 · 3 gives 2/1,
// not 6/3.
TEST(RationalValue, MixedOperandsStandForWholeNumbers)
{
    const RationalValue half(1, 2);
    const RationalValue twoThirds(2, 3);
    EXPECT_TRUE(holds(half + int64_t{1}, 3, 2));
    EXPECT_TRUE(holds(half - int64_t{1}, -1, 2));
    EXPECT_TRUE(holds(twoThirds * int64_t{3}, 2, 1));
    EXPECT_TRUE(holds(half / int64_t{2}, 1, 4));
    EXPECT_TRUE(holds(int64_t{2} + RationalValue(1, 3), 7, 3));
    EXPECT_TRUE(holds(int64_t{3} - half, 5, 2));
    EXPECT_TRUE(holds(int64_t{5} * RationalValue(1, 10), 1, 2));
    EXPECT_TRUE(holds(int64_t{1} / twoThirds, 3, 2));
    // The operators return new values, so half is still 1/2 after serving as an operand above.
    EXPECT_TRUE(holds(half, 1, 2));
    EXPECT_TRUE(throwsOverflow([&] { return half / int64_t{0}; }, "division by zero"));
}

// isZero needs a nonzero denominator, so 0/0 is not zero. isInteger accepts kInt64Min/-1 even
// though that division would overflow.
TEST(RationalValue, Predicates)
{
    EXPECT_TRUE(RationalValue(0, 1).isZero());
    EXPECT_TRUE(RationalValue(0, -5).isZero());
    EXPECT_FALSE(RationalValue(0, 0).isZero());
    EXPECT_FALSE(RationalValue(1, 2).isZero());

    EXPECT_TRUE(RationalValue(4, 2).isInteger());
    EXPECT_TRUE(RationalValue(0, 5).isInteger());
    EXPECT_TRUE(RationalValue(5, -1).isInteger());
    EXPECT_TRUE(RationalValue(kInt64Min, -1).isInteger());
    EXPECT_FALSE(RationalValue(3, 2).isInteger());
    EXPECT_FALSE(RationalValue(0, 0).isInteger());
}

// The sign of the denominator counts, and x/0 gives an infinity carrying the numerator's sign,
// while 0/0 gives NaN.
TEST(RationalValue, ToDouble)
{
    EXPECT_EQ(RationalValue(1, 4).toDouble(), 0.25);
    EXPECT_EQ(RationalValue(-3, 2).toDouble(), -1.5);
    EXPECT_EQ(RationalValue(1, -2).toDouble(), -0.5);
    EXPECT_EQ(RationalValue(1, 0).toDouble(), kInf);
    EXPECT_EQ(RationalValue(-1, 0).toDouble(), -kInf);
    EXPECT_TRUE(std::isnan(RationalValue(0, 0).toDouble()));
}

// negate flips only the numerator (1/-2 becomes -1/-2), and any zero denominator gives 0/0.
// reciprocal moves the sign to the numerator (-2/3 becomes -3/2), gives 0/0 for a negative
// denominator, and turns 0/1 into 1/0.
TEST(RationalValue, NegateAndReciprocal)
{
    EXPECT_TRUE(holds(RationalValue(1, 2).negate(), -1, 2));
    EXPECT_TRUE(holds(RationalValue(1, -2).negate(), -1, -2));
    EXPECT_TRUE(holds(RationalValue(0, 0).negate(), 0, 0));
    EXPECT_TRUE(holds(RationalValue(3, 0).negate(), 0, 0));
    EXPECT_TRUE(throwsOverflow([] { return RationalValue(kInt64Min, 3).negate(); }, "Overflow: neg"));

    EXPECT_TRUE(holds(RationalValue(-2, 3).reciprocal(), -3, 2));
    EXPECT_TRUE(holds(RationalValue(2, 3).reciprocal(), 3, 2));
    EXPECT_TRUE(holds(RationalValue(3, -4).reciprocal(), 0, 0));
    EXPECT_TRUE(holds(RationalValue(0, 1).reciprocal(), 1, 0));
    EXPECT_TRUE(holds(RationalValue(-1, kInt64Min).reciprocal(), 0, 0));
    EXPECT_TRUE(throwsOverflow([] { return RationalValue(kInt64Min, 3).reciprocal(); }, "Overflow: neg"));
}

// The vector is emptied first, so the leftover 99 is gone. The terms are those of |x|: -2.5 gives
// {2, 2}, that is 2 + 1/2.
TEST(RationalValue, ContinuedFractionTerms)
{
    std::vector<int64_t> terms = {99};
    continuedFractionTerms(terms, 1e-9);
    EXPECT_EQ(terms, (std::vector<int64_t>{0, 999999999, 1, 8388607, 8388608}));

    continuedFractionTerms(terms, -2.5);
    EXPECT_EQ(terms, (std::vector<int64_t>{2, 2}));

    continuedFractionTerms(terms, 3.141592653589793);
    ASSERT_EQ(terms.size(), 15u);
    EXPECT_EQ(std::vector<int64_t>(terms.begin(), terms.begin() + 5), (std::vector<int64_t>{3, 7, 15, 1, 292}));

    // Magnitudes from 3037000500 upward, and non-finite inputs, yield no terms at all.
    for (const double beyond : {3037000500.0, kInf, -kInf, kNaN}) {
        continuedFractionTerms(terms, beyond);
        EXPECT_TRUE(terms.empty()) << beyond;
    }
}

// fromDouble turns the terms back into one fraction and puts the sign on the numerator: -2.5 gives
// -5/2. Inputs that give no terms, from ±3037000500 upward and the non-finite ones, give 0/0, and
// -0.0 gives 0/1.
TEST(RationalValue, FromDouble)
{
    struct Case {
        double x;
        int64_t numerator, denominator;
    };
    const std::vector<Case> cases = {
        {0.75, 3, 4},
        {-2.5, -5, 2},
        {0.1, 1, 10},
        {0.0, 0, 1},
        {-0.0, 0, 1},
        {1.0, 1, 1},
        {-7.0, -7, 1},
        {3037000499.0, 3037000499, 1},
        {-3037000499.0, -3037000499, 1},
        {3037000500.0, 0, 0},
        {5e9, 0, 0},
        {-5e9, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
        {kNaN, 0, 0},
        {3.141592653589793, 817696623, 260280919},
        // The full fold of 1e-9 overflows; without its last term it fits.
        {1e-9, 8388608, 8388607999999999},
        {-1e-9, -8388608, 8388607999999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(holds(RationalValue::fromDouble(c.x), c.numerator, c.denominator));
    }
}
