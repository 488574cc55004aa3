/*
 * Tests GeneralProcessor's arithmetic forms for operands that include an infinity. An infinity
 * element carries sign +1, -1 or 0, where 0 is an unsigned infinity, and results are compared by
 * describe() text. expectInfinityTable covers infinity against infinity for all nine sign pairs.
 * expectMixed covers listed pairs that include a finite operand. Both helpers use a fresh
 * processor per case and require the ERR_CALC flag exactly when the result is the NaN error.
 * Further tests cover rejected operand types, null operands, and the zero check in the generic
 * div.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "engine/processor/processor_test_support.h"

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&,
                                                              const GeneralProcessor::Ptr&);

// Expected texts. An undefined result comes back as an Error element with code NAN rather than as
// a thrown exception.
const std::string P = "EInfinity +1";
const std::string N = "EInfinity -1";
const std::string U = "EInfinity 0";
const std::string NAN_ = "Error NAN";
const std::string ZERO = "Integer 0";

// Rows and columns in the order +inf, -inf, unsigned inf.
using SignTable = std::array<std::array<std::string, 3>, 3>;
// kSigns[i] is the sign passed to infinity() for row or column i of a SignTable.
constexpr std::array<int32_t, 3> kSigns{1, -1, 0};

// Calls operation(infinity(kSigns[i]), infinity(kSigns[j])) and compares the result with
// expected[i][j]. For example, addInfinity at row 0, column 1 is +inf + -inf, expected NAN_.
void expectInfinityTable(Operation operation, const SignTable& expected)
{
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            // A new processor per cell means the flag check sees only this cell's call.
            GeneralProcessor p;
            const auto result = (p.*operation)(infinity(kSigns[i]), infinity(kSigns[j]));
            EXPECT_EQ(describe(result), expected[i][j]) << kSigns[i] << " with " << kSigns[j];
            // ERR_CALC must be set exactly for NaN outcomes; infinite and zero results leave the
            // flags clear.
            EXPECT_EQ(p.getFlags(), expected[i][j] == NAN_ ? engine::ERR_CALC : 0);
        }
    }
}

struct MixedCase {
    ElementPtr a;
    ElementPtr b;
    std::string expected;
};

// Runs each listed pair in call order, with the same text and flag rules as the sign table.
void expectMixed(Operation operation, const std::vector<MixedCase>& cases)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        const auto result = (p.*operation)(c.a, c.b);
        EXPECT_EQ(describe(result), c.expected) << describe(c.a) << " with " << describe(c.b);
        EXPECT_EQ(p.getFlags(), c.expected == NAN_ ? engine::ERR_CALC : 0);
        // The result must be a newly built element, never either operand, even when its text
        // matches one of them.
        EXPECT_NE(result, c.a);
        EXPECT_NE(result, c.b);
    }
}

}  // namespace

TEST(InfinityArithmetic, InfinityWithInfinity)
{
    // Addition keeps the sign when both signs agree, gives NaN when they differ, and gives
    // unsigned whenever either operand is unsigned. Subtraction matches addition with the right
    // sign flipped, so +inf - -inf gives +inf.
    expectInfinityTable(&GeneralProcessor::addInfinity, {{{P, NAN_, U}, {NAN_, N, U}, {U, U, U}}});
    expectInfinityTable(&GeneralProcessor::subInfinity, {{{NAN_, P, U}, {N, NAN_, U}, {U, U, U}}});
    // Multiplication multiplies the signs, and unsigned wins over any sign. Dividing any infinity
    // by any infinity gives NaN.
    expectInfinityTable(&GeneralProcessor::mulInfinity, {{{P, N, U}, {N, P, U}, {U, U, U}}});
    expectInfinityTable(&GeneralProcessor::divInfinity, {{{NAN_, NAN_, NAN_}, {NAN_, NAN_, NAN_}, {NAN_, NAN_, NAN_}}});
}

// In sums and differences a finite real never changes the infinity. The result keeps the
// infinity's sign, flipped when the infinity is subtracted: 5 - +inf gives -inf, and -1/2 - -inf
// gives +inf. Unsigned stays unsigned.
TEST(InfinityArithmetic, AdditionAndSubtractionWithReals)
{
    expectMixed(&GeneralProcessor::addInfinity, {
                                                    {infinity(1), integer(-5), P},
                                                    {infinity(-1), floating(1e300), N},
                                                    {infinity(0), rational(1, 2), U},
                                                    {integer(5), infinity(-1), N},
                                                    {floating(-2.0), infinity(0), U},
                                                });
    expectMixed(&GeneralProcessor::subInfinity, {
                                                    {infinity(1), integer(5), P},
                                                    {infinity(-1), integer(-5), N},
                                                    {integer(5), infinity(1), N},
                                                    {rational(-1, 2), infinity(-1), P},
                                                    {integer(5), infinity(0), U},
                                                });
}

// The order matters for zero: +inf × 0 or -inf × -0.0 gives NaN, but 0 × +inf gives unsigned
// infinity. Otherwise the real's sign multiplies the infinity's, so +inf × -3 and -2 × +inf both
// give -inf.
TEST(InfinityArithmetic, MultiplicationWithRealsDependsOnTheOrder)
{
    expectMixed(&GeneralProcessor::mulInfinity, {
                                                    {infinity(1), integer(-3), N},
                                                    {infinity(-1), floating(-2.5), P},
                                                    {infinity(1), rational(1, 3), P},
                                                    {infinity(1), integer(0), NAN_},
                                                    {infinity(-1), floating(-0.0), NAN_},
                                                    {infinity(0), integer(0), NAN_},
                                                    {infinity(0), integer(7), U},
                                                    {infinity(0), floating(-7.0), U},
                                                    {integer(0), infinity(1), U},
                                                    {floating(0.0), infinity(-1), U},
                                                    {integer(-2), infinity(1), N},
                                                    {rational(-1, 2), infinity(-1), P},
                                                    {integer(3), infinity(0), U},
                                                });
}

// Infinity over a nonzero real divides the signs, so -inf / -4 gives +inf. Infinity over 0 gives
// unsigned infinity. A real over any infinity gives Integer 0, even when the numerator is a
// Floating or Rational.
TEST(InfinityArithmetic, DivisionWithReals)
{
    expectMixed(&GeneralProcessor::divInfinity, {
                                                    {infinity(-1), integer(4), N},
                                                    {infinity(-1), integer(-4), P},
                                                    {infinity(1), integer(0), U},
                                                    {infinity(0), integer(-4), U},
                                                    {integer(4), infinity(-1), ZERO},
                                                    {floating(-2.5), infinity(0), ZERO},
                                                    {rational(1, 3), infinity(1), ZERO},
                                                });
}

// Each form rejects a string, a pair of finite reals, or a complex left operand with BadArgument
// "BAD_TYPE". A null right operand raises TechnicalError "NULLPTR". Each error names the form as
// context.
TEST(InfinityArithmetic, RejectedOperandsNameTheForm)
{
    GeneralProcessor p;
    const std::vector<std::pair<Operation, const char*>> forms{
        {&GeneralProcessor::addInfinity, "engine::GeneralProcessor::addInfinity"},
        {&GeneralProcessor::subInfinity, "engine::GeneralProcessor::subInfinity"},
        {&GeneralProcessor::mulInfinity, "engine::GeneralProcessor::mulInfinity"},
        {&GeneralProcessor::divInfinity, "engine::GeneralProcessor::divInfinity"},
        {&GeneralProcessor::powInfinity, "engine::GeneralProcessor::powInfinity"},
    };
    for (const auto& [form, context] : forms) {
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { (p.*form)(infinity(1), string("s")); }, "BAD_TYPE", context));
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { (p.*form)(integer(1), integer(2)); }, "BAD_TYPE", context));
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { (p.*form)(complex(1, 1), infinity(1)); }, "BAD_TYPE", context));
        EXPECT_TRUE(
            throwsExactly<engine::TechnicalError>([&] { (p.*form)(infinity(1), nullptr); }, "NULLPTR", context));
    }
    // Every form but the last, powInfinity, also rejects a complex right operand. InfiniteBase
    // shows powInfinity accepting a complex exponent.
    for (const auto& [form, context] : std::vector<std::pair<Operation, const char*>>(forms.begin(), forms.end() - 1)) {
        EXPECT_TRUE(
            throwsExactly<engine::BadArgument>([&] { (p.*form)(infinity(1), complex(1, 1)); }, "BAD_TYPE", context));
    }
    // No rejection left a flag on the shared processor.
    EXPECT_EQ(p.getFlags(), 0);
}

// Through div, a zero divisor is caught in divScalar as InvalidValue "DIV_ZERO", whereas
// divInfinity gives unsigned infinity for +inf / 0. A zero numerator over infinity comes back as
// the same zero element, while divInfinity builds a new Integer 0.
TEST(InfinityArithmetic, ThroughTheGenericDivisionAZeroIsTestedFirst)
{
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.div(infinity(1), integer(0)); }, "DIV_ZERO",
                                                    "engine::GeneralProcessor::divScalar"));
    const ElementPtr zero = floating(0.0);
    EXPECT_EQ(p.div(zero, infinity(1)), zero);
}

TEST(InfinityPower, InfiniteBase)
{
    // With an infinite exponent, +inf gives +inf for +inf, NaN for -inf, and unsigned for
    // unsigned. A -inf base gives NaN for every infinite exponent, and an unsigned base gives
    // unsigned.
    expectInfinityTable(&GeneralProcessor::powInfinity, {{{P, NAN_, U}, {NAN_, NAN_, NAN_}, {U, U, U}}});
    // With a finite exponent, +inf gives +inf for positive powers and 0 for negative ones. -inf
    // gives NaN for positive powers, even the odd integer 3, and 0 for negative ones. An unsigned
    // base gives NaN for the nonzero reals listed, any zero exponent gives NaN, and a complex
    // exponent gives unsigned infinity.
    expectMixed(&GeneralProcessor::powInfinity, {
                                                    {infinity(1), integer(2), P},
                                                    {infinity(1), integer(-2), ZERO},
                                                    {infinity(1), rational(1, 2), P},
                                                    {infinity(-1), integer(3), NAN_},
                                                    {infinity(-1), integer(-1), ZERO},
                                                    {infinity(-1), floating(-0.5), ZERO},
                                                    {infinity(0), integer(2), NAN_},
                                                    {infinity(0), integer(-2), NAN_},
                                                    {infinity(1), integer(0), NAN_},
                                                    {infinity(-1), floating(-0.0), NAN_},
                                                    {infinity(0), rational(0, 1), NAN_},
                                                    {infinity(1), complex(1, 1), U},
                                                    {infinity(-1), complex(0, 1), U},
                                                });
}

// For a finite base b, b > 1 gives +inf, 0 and unsigned for the exponents +inf, -inf and unsigned.
// For 0 < b < 1, +inf gives 0 and the other two give NaN. b < -1 gives 0 only for -inf. A base of
// ±1, Integer 0 or NaN gives NaN, but Floating 0.0 and -0.99 to +inf give 0.
TEST(InfinityPower, FiniteBase)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    expectMixed(&GeneralProcessor::powInfinity,
                {
                    {integer(2), infinity(1), P},         {integer(2), infinity(-1), ZERO},
                    {integer(2), infinity(0), U},         {integer(1), infinity(1), NAN_},
                    {integer(0), infinity(1), NAN_},      {integer(-1), infinity(1), NAN_},
                    {integer(-1), infinity(-1), NAN_},    {integer(-3), infinity(1), NAN_},
                    {integer(-3), infinity(-1), ZERO},    {integer(-3), infinity(0), NAN_},
                    {floating(0.5), infinity(1), ZERO},   {floating(0.5), infinity(-1), NAN_},
                    {floating(0.5), infinity(0), NAN_},   {floating(0.0), infinity(1), ZERO},
                    {floating(-0.99), infinity(1), ZERO}, {floating(1.5), infinity(1), P},
                    {floating(1.5), infinity(-1), ZERO},  {floating(1.5), infinity(0), U},
                    {rational(-3, 2), infinity(1), NAN_}, {rational(-3, 2), infinity(-1), ZERO},
                    {rational(-3, 2), infinity(0), NAN_}, {floating(1.0), infinity(1), NAN_},
                    {floating(-1.0), infinity(-1), NAN_}, {floating(kNaN), infinity(1), NAN_},
                });
}
