/*
 * Tests GeneralProcessor's arithmetic by calling it directly: add, sub, mul, div, their scalar
 * forms, mod and quot. Table tests go through runCases, which compares the described result and
 * the exact flag set raised. The other tests use throwsExactly to check the exception type, the
 * error code and the name of the method reported as its context. The cases fix the fallbacks:
 * Integer overflow becomes a Floating with INT_OF, a Rational that cannot be held degrades to a
 * Floating with RAT_OF, and mixed operands take the higher level. Zero divisors are refused before
 * any type check.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/processor/processor_support.h"
#include "engine/processor/processor_test_support.h"

using namespace tarvik_test;
using engine::GeneralProcessor;

namespace {

using Operation = GeneralProcessor::Ptr (GeneralProcessor::*)(const GeneralProcessor::Ptr&,
                                                              const GeneralProcessor::Ptr&);

// One table row: a label for failure messages, the member to call, its two operands, the expected
// describe() text, and the flag set expected afterwards.
struct BinaryCase {
    const char* name;
    Operation operation;
    ElementPtr a;
    ElementPtr b;
    std::string expected;
    int32_t flags;
};

// getFlags is compared for equality, so a row expecting one flag also fails if any other flag is
// raised.
constexpr int32_t kNoFlag = 0;

void runCases(const std::vector<BinaryCase>& cases)
{
    for (const auto& c : cases) {
        // A fresh processor for each row, so a flag raised by one row never shows in the next.
        GeneralProcessor p;
        EXPECT_EQ(describe((p.*c.operation)(c.a, c.b)), c.expected) << c.name;
        EXPECT_EQ(p.getFlags(), c.flags) << c.name;
    }
}

// The four generic members, named so that tables can refer to them briefly.
const Operation kAdd = &GeneralProcessor::add;
const Operation kSub = &GeneralProcessor::sub;
const Operation kMul = &GeneralProcessor::mul;
const Operation kDiv = &GeneralProcessor::div;

// These build Floating elements that hold an IEEE infinity or NaN, which are not the same as the
// EInfinity elements made by infinity().
const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// 3037000500² = 9223372037000250000 exceeds 2^63-1, so it falls back to a Floating with INT_OF,
// while 3037000499² still fits. min / -1 is 2^63, which no Integer holds. An exact quotient is an
// Integer; otherwise it is a reduced Rational with the sign on the numerator: 1/-3 gives -1/3 and
// -4/-6 gives 2/3.
TEST(GenericArithmetic, IntegerPathsAndTheirOverflowFallback)
{
    runCases({
        {"max + 1", kAdd, integer(kInt64Max), integer(1), "Floating 9.2233720368547758e+18", engine::INT_OF},
        {"min - 1", kSub, integer(kInt64Min), integer(1), "Floating -9.2233720368547758e+18", engine::INT_OF},
        {"big square", kMul, integer(3037000500), integer(3037000500), "Floating 9.2233720370002493e+18",
         engine::INT_OF},
        {"max - -1 overflows", kSub, integer(kInt64Max), integer(-1), "Floating 9.2233720368547758e+18",
         engine::INT_OF},
        {"min * -1", kMul, integer(kInt64Min), integer(-1), "Floating 9.2233720368547758e+18", engine::INT_OF},
        {"max + -1 fits", kAdd, integer(kInt64Max), integer(-1), "Integer 9223372036854775806", kNoFlag},
        {"-3037000499 * 3037000499 fits", kMul, integer(-3037000499), integer(3037000499),
         "Integer -9223372030926249001", kNoFlag},
        {"6 / 3", kDiv, integer(6), integer(3), "Integer 2", kNoFlag},
        {"1 / 3", kDiv, integer(1), integer(3), "Rational 1/3", kNoFlag},
        {"1 / -3", kDiv, integer(1), integer(-3), "Rational -1/3", kNoFlag},
        {"-4 / -6", kDiv, integer(-4), integer(-6), "Rational 2/3", kNoFlag},
        {"5 / -1", kDiv, integer(5), integer(-1), "Integer -5", kNoFlag},
        {"min / -1", kDiv, integer(kInt64Min), integer(-1), "Floating 9.2233720368547758e+18", engine::INT_OF},
        {"min / 2", kDiv, integer(kInt64Min), integer(2), "Integer -4611686018427387904", kNoFlag},
        // No Rational holds the numerator -2^63: the quotient degrades to a double.
        {"min / 3", kDiv, integer(kInt64Min), integer(3), "Floating -3.0744573456182584e+18", engine::RAT_OF},
        {"min / 6", kDiv, integer(kInt64Min), integer(6), "Floating -1.5372286728091292e+18", engine::RAT_OF},
        {"min / -3", kDiv, integer(kInt64Min), integer(-3), "Floating 3.0744573456182584e+18", kNoFlag},
    });
}

// Integer with Rational gives a Rational, and anything with a Floating gives a Floating. An exact
// result whose denominator reduces to 1 becomes an Integer: 1/2 + 1/2 = 1. The denominators 2^32
// and 2^32+1 multiply beyond the int64 range, so that product degrades to a Floating with RAT_OF.
// Overflowing doubles become a signed EInfinity with FLT_OF; 1 / 1e-310 overflows this way.
// Opposite IEEE infinities give Error NAN with ERR_CALC.
TEST(GenericArithmetic, MixedLevelsTakeTheHigherOne)
{
    runCases({
        {"I + F", kAdd, integer(1), floating(0.5), "Floating 1.5", kNoFlag},
        {"F - I", kSub, floating(0.5), integer(2), "Floating -1.5", kNoFlag},
        {"F + R", kAdd, floating(0.5), rational(1, 4), "Floating 0.75", kNoFlag},
        {"R * F", kMul, rational(1, 4), floating(2.0), "Floating 0.5", kNoFlag},
        {"F / F", kDiv, floating(1.0), floating(4.0), "Floating 0.25", kNoFlag},
        {"R + I", kAdd, rational(1, 2), integer(1), "Rational 3/2", kNoFlag},
        {"I - R", kSub, integer(1), rational(1, 3), "Rational 2/3", kNoFlag},
        {"R + R whole", kAdd, rational(1, 2), rational(1, 2), "Integer 1", kNoFlag},
        {"R - R zero", kSub, rational(1, 2), rational(1, 2), "Integer 0", kNoFlag},
        {"R * R", kMul, rational(2, 3), rational(3, 4), "Rational 1/2", kNoFlag},
        {"R / I", kDiv, rational(1, 2), integer(2), "Rational 1/4", kNoFlag},
        {"I / R whole", kDiv, integer(2), rational(1, 3), "Integer 6", kNoFlag},
        {"R / R", kDiv, rational(-2, 3), rational(4, 9), "Rational -3/2", kNoFlag},
        {"R * R overflow", kMul, rational(1, 4294967296), rational(1, 4294967297), "Floating 5.4210108611653447e-20",
         engine::RAT_OF},
        {"R + R overflow", kAdd, rational(1, 3), rational(kInt64Max, 2), "Floating 4.6116860184273879e+18",
         engine::RAT_OF},
        {"I * R overflow", kMul, integer(kInt64Max), rational(3, 2), "Floating 1.3835058055282164e+19", engine::RAT_OF},
        {"F + F rounded", kAdd, floating(0.1), floating(0.2), "Floating 0.30000000000000004", kNoFlag},
        {"F + F to infinity", kAdd, floating(1e308), floating(1e308), "EInfinity +1", engine::FLT_OF},
        {"inf + -inf in doubles", kAdd, floating(kInfinity), floating(-kInfinity), "Error NAN", engine::ERR_CALC},
        {"F - F to -infinity", kSub, floating(-1e308), floating(1e308), "EInfinity -1", engine::FLT_OF},
        {"I / F to infinity", kDiv, integer(1), floating(1e-310), "EInfinity +1", engine::FLT_OF},
        {"inf - inf in doubles", kSub, floating(kInfinity), floating(kInfinity), "Error NAN", engine::ERR_CALC},
    });
}

TEST(GenericArithmetic, IntegerZeroTimesFloatingIsIntegerZero)
{
    // An Integer 0 absorbs any Floating, even NaN or infinity, and any Rational, giving the
    // Integer 0. A Floating 0.0 times an Integer stays Floating and keeps the IEEE sign, so -1
    // times 0.0 gives -0.
    runCases({
        {"0 * -2.5", kMul, integer(0), floating(-2.5), "Integer 0", kNoFlag},
        {"-2.5 * 0", kMul, floating(-2.5), integer(0), "Integer 0", kNoFlag},
        {"0 * NaN", kMul, integer(0), floating(kNaN), "Integer 0", kNoFlag},
        {"0 * inf", kMul, integer(0), floating(kInfinity), "Integer 0", kNoFlag},
        {"0.0 * 3", kMul, floating(0.0), integer(3), "Floating 0", kNoFlag},
        {"-1 * 0.0 keeps the sign", kMul, integer(-1), floating(0.0), "Floating -0", kNoFlag},
        {"0 * 1/3", kMul, integer(0), rational(1, 3), "Integer 0", kNoFlag},
    });
}

TEST(GenericArithmetic, InfinityOperandsGoToTheInfinityForms)
{
    // 0 times +inf gives the unsigned infinity (EInfinity 0) rather than an error. Opposite
    // infinities added give Error NAN with ERR_CALC. A finite number divided by an infinity gives
    // the Integer 0.
    runCases({
        {"5 - +inf", kSub, integer(5), infinity(1), "EInfinity -1", kNoFlag},
        {"+inf + -inf", kAdd, infinity(1), infinity(-1), "Error NAN", engine::ERR_CALC},
        {"0 * +inf", kMul, integer(0), infinity(1), "EInfinity 0", kNoFlag},
        {"-inf / 4", kDiv, infinity(-1), integer(4), "EInfinity -1", kNoFlag},
        {"4 / -inf", kDiv, rational(4, 3), infinity(-1), "Integer 0", kNoFlag},
    });
}

TEST(GenericArithmetic, RejectedPairsFallBackByTheOperandTypes)
{
    // An Error on either side yields Error ERROR with ERR_CALC, whatever its own text and even
    // against a collection or another Error. A Complex combines with a real partwise and keeps
    // each part's type. true + true gives false. Binary8 + Binary16 gives a Binary16, so 255 + 1 =
    // 256 fits.
    runCases({
        {"Error + Integer", kAdd, error("X"), integer(1), "Error ERROR", engine::ERR_CALC},
        {"Integer - Error", kSub, integer(1), error("X"), "Error ERROR", engine::ERR_CALC},
        {"Error before collection", kAdd, error("X"), row({integer(1)}), "Error ERROR", engine::ERR_CALC},
        {"collection before Error", kMul, matrix({{integer(1)}}), error("X"), "Error ERROR", engine::ERR_CALC},
        {"Error + Boolean", kAdd, error("X"), boolean(true), "Error ERROR", engine::ERR_CALC},
        {"Error / Error", kDiv, error("X"), error("Y"), "Error ERROR", engine::ERR_CALC},
        {"Complex + Integer", kAdd, complex(1, 2), integer(5), "Complex(Integer 6, Integer 2)", kNoFlag},
        {"Integer * Complex", kMul, integer(2), complex(floating(1.5), integer(1)), "Complex(Floating 3, Integer 2)",
         kNoFlag},
        {"Boolean + Boolean", kAdd, boolean(true), boolean(true), "Boolean false", kNoFlag},
        {"Binary8 + Binary16", kAdd, binary8(255), binary16(1), "Binary16 256", kNoFlag},
    });
}

TEST(GenericArithmetic, PairsNoFormTakesEndWithTheBinaryFormsRejection)
{
    // A pair that no form accepts ends with BAD_TYPE, and the reported context is the binary form
    // (addBinary, mulBinary, subBinary), not the generic member that was called.
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.add(string("a"), integer(1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::addBinary"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mul(integer(1), boolean(true)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulBinary"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.sub(infinity(1), binary8(1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::subBinary"));
}

TEST(GenericArithmetic, ZeroDivisorIsRejectedBeforeAnyFallback)
{
    // Each zero divisor must be refused with DIV_ZERO from divScalar, whatever the dividend.
    GeneralProcessor p;
    const char* context = "engine::GeneralProcessor::divScalar";
    // The zeros come in several kinds: Integer, negative Floating zero, a binary word, the
    // Rational 0/1, and a Complex whose parts are both zero. The dividends include an Error, a
    // matrix and an infinity, which shows the divisor is checked before the dividend's type.
    for (const auto& [dividend, divisor] : std::vector<std::pair<ElementPtr, ElementPtr>>{
             {integer(0), integer(0)},
             {integer(5), floating(-0.0)},
             {binary8(5), binary8(0)},
             {error("X"), integer(0)},
             {matrix({{integer(1)}}), rational(0, 1)},
             {complex(1, 2), complex(integer(0), floating(-0.0))},
             {infinity(1), integer(0)},
         }) {
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.div(dividend, divisor); }, "DIV_ZERO", context))
            << describe(dividend) << " / " << describe(divisor);
    }
    // A refused division leaves no flag behind.
    EXPECT_EQ(p.getFlags(), 0);
}

TEST(GenericArithmetic, ZeroDividendIsReturnedItself)
{
    // A zero dividend comes back as the same pointer, whatever the divisor: a matrix, an Error, a
    // string, an infinity or a Complex, and with no flag raised.
    GeneralProcessor p;
    const ElementPtr zero = integer(0);
    for (const auto& divisor : {matrix({{integer(1)}}), error("X"), string("s"), infinity(-1), complex(1, 1)}) {
        EXPECT_EQ(p.div(zero, divisor), zero) << describe(divisor);
    }
    // Floating -0.0 and a zero binary word are also returned as they are, so the sign and the word
    // width are kept.
    const ElementPtr negativeZero = floating(-0.0);
    EXPECT_EQ(p.div(negativeZero, integer(7)), negativeZero);
    const ElementPtr zeroWord = binary8(0);
    EXPECT_EQ(p.div(zeroWord, binary8(3)), zeroWord);
    EXPECT_EQ(p.getFlags(), 0);
}

TEST(GenericArithmetic, TrappedFlagsPassOutOfTheFallbacks)
{
    GeneralProcessor p;
    // With INT_OF trapped, raising that flag inside the overflow fallback throws FlagException,
    // and the flag stays set on the processor.
    p.setTrap(engine::INT_OF);
    EXPECT_THROW(p.add(integer(kInt64Max), integer(1)), engine::TarvikProcessor::FlagException);
    EXPECT_TRUE(p.hasFlag(engine::INT_OF));
    p.setTrap(engine::FLT_OF);
    // 1e200 times 1e200 overflows the double range, so the trapped FLT_OF throws in the same way.
    EXPECT_THROW(p.mul(floating(1e200), floating(1e200)), engine::TarvikProcessor::FlagException);
    EXPECT_TRUE(p.hasFlag(engine::FLT_OF));
}

TEST(GenericArithmetic, MissingOperandIsATechnicalErrorOfTheCalledOperation)
{
    // A null operand on either side throws TechnicalError NULLPTR. The context names the member
    // that was called, not any form it passes the operands to.
    GeneralProcessor p;
    const ElementPtr none;
    const ElementPtr one = integer(1);
    const std::vector<std::pair<Operation, const char*>> operations{
        {&GeneralProcessor::add, "engine::GeneralProcessor::add"},
        {&GeneralProcessor::sub, "engine::GeneralProcessor::sub"},
        {&GeneralProcessor::mul, "engine::GeneralProcessor::mul"},
        {&GeneralProcessor::div, "engine::GeneralProcessor::div"},
        {&GeneralProcessor::addScalar, "engine::GeneralProcessor::addScalar"},
        {&GeneralProcessor::subScalar, "engine::GeneralProcessor::subScalar"},
        {&GeneralProcessor::mulScalar, "engine::GeneralProcessor::mulScalar"},
        {&GeneralProcessor::divScalar, "engine::GeneralProcessor::divScalar"},
        {&GeneralProcessor::mod, "engine::GeneralProcessor::mod"},
        {&GeneralProcessor::quot, "engine::GeneralProcessor::quot"},
    };
    // Each member is tried with the null operand first on the right and then on the left.
    for (const auto& [operation, context] : operations) {
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*operation)(one, none); }, "NULLPTR", context));
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*operation)(none, one); }, "NULLPTR", context));
    }
}

TEST(ScalarArithmetic, RejectsWhatIsNotARealScalarOrInfinity)
{
    // The scalar forms take only real scalars or infinities, so a Boolean or a Complex operand is
    // refused with BAD_TYPE.
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.addScalar(boolean(true), integer(1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::addScalar"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mulScalar(integer(1), complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mulScalar"));
    // An infinity on the left goes to its form whatever the right operand is.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.subScalar(infinity(1), string("s")); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::subInfinity"));
    // With an infinity on the left, the call goes on to divInfinity (or subInfinity), and that
    // form is the one named in the refusal.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.divScalar(infinity(1), complex(1, 1)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::divInfinity"));
}

TEST(ScalarArithmetic, DivisionTestsZerosBeforeTypes)
{
    // divScalar checks for a zero divisor before types: a string divided by a zero Binary16 gives
    // DIV_ZERO, not BAD_TYPE.
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.divScalar(string("s"), binary16(0)); }, "DIV_ZERO",
                                                    "engine::GeneralProcessor::divScalar"));
    // A zero dividend is returned as itself even when the divisor is a string, and 7/2 stays the
    // Rational 7/2.
    const ElementPtr zero = rational(0, 5);
    EXPECT_EQ(p.divScalar(zero, string("s")), zero);
    EXPECT_EQ(describe(p.divScalar(integer(7), integer(2))), "Rational 7/2");
}

TEST(IntegerDivision, TruncatesTowardZeroForEveryPair)
{
    // mod and quot truncate toward zero, and the remainder takes the dividend's sign: -7 by 2
    // gives a quotient of -3 and a remainder of -1. quot(min, -1) is 2^63, so it becomes a
    // Floating with INT_OF, while mod(min, -1) is simply 0. quot(min, 3) = -3074457345618258602,
    // since 3 times that is -9223372036854775806, and the remainder is the -2 that is left over.
    const auto mod = &GeneralProcessor::mod;
    const auto quot = &GeneralProcessor::quot;
    runCases({
        {"mod(-7, 2)", mod, integer(-7), integer(2), "Integer -1", kNoFlag},
        {"mod(7, -2)", mod, integer(7), integer(-2), "Integer 1", kNoFlag},
        {"quot(-7, 2)", quot, integer(-7), integer(2), "Integer -3", kNoFlag},
        {"quot(7, -2)", quot, integer(7), integer(-2), "Integer -3", kNoFlag},
        {"mod(min, -1)", mod, integer(kInt64Min), integer(-1), "Integer 0", kNoFlag},
        {"quot(min, -1)", quot, integer(kInt64Min), integer(-1), "Floating 9.2233720368547758e+18", engine::INT_OF},
        {"quot(min, min)", quot, integer(kInt64Min), integer(kInt64Min), "Integer 1", kNoFlag},
        {"quot(5, min)", quot, integer(5), integer(kInt64Min), "Integer 0", kNoFlag},
        {"mod(min, min)", mod, integer(kInt64Min), integer(kInt64Min), "Integer 0", kNoFlag},
        {"mod(-5, min)", mod, integer(-5), integer(kInt64Min), "Integer -5", kNoFlag},
        {"mod(min, 3)", mod, integer(kInt64Min), integer(3), "Integer -2", kNoFlag},
        {"quot(min, 3)", quot, integer(kInt64Min), integer(3), "Integer -3074457345618258602", kNoFlag},
        {"mod(max, min)", mod, integer(kInt64Max), integer(kInt64Min), "Integer 9223372036854775807", kNoFlag},
    });
}

TEST(IntegerDivision, RejectsNonIntegersAndAZeroDivisor)
{
    // A zero divisor to mod or quot is a BadArgument with DIV_ZERO, not the InvalidValue that div
    // throws. Non-Integer operands such as a Floating or a Rational are refused with BAD_TYPE.
    GeneralProcessor p;
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mod(integer(5), integer(0)); }, "DIV_ZERO",
                                                   "engine::GeneralProcessor::mod"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.quot(integer(5), integer(0)); }, "DIV_ZERO",
                                                   "engine::GeneralProcessor::quot"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mod(floating(5.0), integer(2)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mod"));
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.quot(integer(5), rational(1, 2)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::quot"));
    // The type of both operands is tested before the divisor's value.
    EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.mod(string("s"), integer(0)); }, "BAD_TYPE",
                                                   "engine::GeneralProcessor::mod"));
}
