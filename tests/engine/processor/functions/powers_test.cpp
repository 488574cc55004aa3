#include <gtest/gtest.h>

#include <vector>

#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;

namespace {

const auto power = &GeneralProcessor::pow;
const auto powScalar = &GeneralProcessor::powScalar;
const auto expOf = &GeneralProcessor::exp;
const auto binaryPower = &GeneralProcessor::binaryPower;
const auto powerOfTen = &GeneralProcessor::powerOfTen;
const auto logeOf = &GeneralProcessor::loge;
const auto log10Of = &GeneralProcessor::log10;
const auto log2Of = &GeneralProcessor::log2;

// A Complex result against the correctly rounded parts of a reference, each
// part within the given units in the last place, and no flag raised.
struct ComplexCase {
    const char* label;
    Call call;
    double real;
    double imaginary;
};

void expectComplexWithoutFlags(const std::vector<ComplexCase>& cases, double units)
{
    for (const auto& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = c.call(p);
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << c.label << ": " << describe(result);
        const auto& z = engine::as<engine::Complex>(result);
        EXPECT_TRUE(withinUnits(z.getReal(), c.real, units)) << c.label << ": " << describe(result);
        EXPECT_TRUE(withinUnits(z.getImaginary(), c.imaginary, units)) << c.label << ": " << describe(result);
        EXPECT_EQ(p.getFlags(), 0) << c.label;
    }
}

}  // namespace

TEST(Powers, ExactForIntegerAndRationalExponents)
{
    expectExact({
        {"2^10", binary(power, integer(2), integer(10)), "Integer 1024"},
        {"2^-2", binary(power, integer(2), integer(-2)), "Rational 1/4"},
        {"string^0 follows nthPow", binary(power, string("s"), integer(0)), "Integer 1"},
        {"8^(2/3): root before power", binary(power, integer(8), rational(2, 3)), "Integer 4"},
        {"8^(-2/3)", binary(power, integer(8), rational(-2, 3)), "Rational 1/4"},
        {"(4/9)^(1/2)", binary(power, rational(4, 9), rational(1, 2)), "Rational 2/3"},
        {"(27/8)^(4/3)", binary(power, rational(27, 8), rational(4, 3)), "Rational 81/16"},
        {"(1 + i)^2 multiplied out", binary(power, complex(1, 1), integer(2)), "Complex(Integer 0, Integer 2)"},
        {"2^62", unary(binaryPower, integer(62)), "Integer 4611686018427387904"},
        {"2^64 leaves the 64-bit range", unary(binaryPower, integer(64)), "Floating 1.8446744073709552e+19",
         engine::INT_OF},
        {"10^-2", unary(powerOfTen, integer(-2)), "Rational 1/100"},
        {"10^(3/1) held as a Rational", unary(powerOfTen, rational(3, 1)), "Integer 1000"},
    });
}

// Past the 64-bit range a power of an exact base is one library power: the
// flag tells that the exact value did not fit, and a result that a double can
// hold, subnormal included, is not lost on the way. Values that a library
// computes are compared with the correctly rounded reference within one unit in
// the last place; the 32-bit library may differ from the 64-bit one there.
TEST(Powers, IntegerExponentsBeyondTheExactRange)
{
    expectExact({
        {"2^-1074 is the smallest double", unary(binaryPower, integer(-1074)), "Floating 4.9406564584124654e-324",
         engine::INT_OF},
        {"2^-1075 is below it", unary(binaryPower, integer(-1075)), "Floating 0", engine::INT_OF},
        {"2^1024 overflows", unary(binaryPower, integer(1024)), "EInfinity +1", engine::INT_OF | engine::FLT_OF},
        {"(-2)^63 fits exactly", binary(power, integer(-2), integer(63)), "Integer -9223372036854775808"},
        {"(-1.0)^(2^53 + 1) is odd", binary(power, floating(-1.0), integer(9007199254740993)), "Floating -1"},
    });
    struct LibraryCase {
        const char* label;
        Call call;
        double reference;
        int32_t flags;
    };
    const std::vector<LibraryCase> cases = {
        {"10^33", unary(powerOfTen, integer(33)), 0x1.8a6e32246c99cp+109, engine::INT_OF},
        {"10^-19", unary(powerOfTen, integer(-19)), 0x1.d83c94fb6d2acp-64, engine::INT_OF},
        {"10^-320 is subnormal", unary(powerOfTen, integer(-320)), 0x0.00000000007e8p-1022, engine::INT_OF},
        {"(-3)^41 keeps its sign", binary(power, integer(-3), integer(41)), -0x1.fa2a1cf67b5fcp+64, engine::INT_OF},
        {"(1/3)^40 leaves the Rational range", binary(power, rational(1, 3), integer(40)), 0x1.846d550e37b50p-64,
         engine::RAT_OF},
    };
    for (const auto& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = c.call(p);
        ASSERT_TRUE(result->isType(engine::ElementType::Floating)) << c.label << ": " << describe(result);
        EXPECT_TRUE(withinUnits(result, c.reference, 1)) << c.label << ": " << describe(result);
        EXPECT_EQ(p.getFlags(), c.flags) << c.label;
    }
}

TEST(Powers, ZeroBasesAndFloatingExponents)
{
    expectExact({
        {"0^0.5", binary(power, integer(0), floating(0.5)), "Integer 0"},
        {"0.0^0.5", binary(power, floating(0.0), floating(0.5)), "Floating 0"},
        {"0^(1/2)", binary(power, integer(0), rational(1, 2)), "Integer 0"},
        {"0.0^(1/2)", binary(power, floating(0.0), rational(1, 2)), "Floating 0"},
        {"2^0.0", binary(power, integer(2), floating(0.0)), "Floating 1"},
        {"2.0^1024.0 overflows", binary(power, floating(2.0), floating(1024.0)), "EInfinity +1", engine::FLT_OF},
        {"2^-1074.0", binary(power, integer(2), floating(-1074.0)), "Floating 4.9406564584124654e-324"},
        {"Error^1.5", binary(power, error("E"), floating(1.5)), "Error ERROR", engine::ERR_CALC},
        {"1.5^Error", binary(power, floating(1.5), error("E")), "Error ERROR", engine::ERR_CALC},
        {"+inf^2.5 by the infinity table", binary(power, infinity(1), floating(2.5)), "EInfinity +1"},
        {"2^-inf by the infinity table", binary(power, integer(2), infinity(-1)), "Integer 0"},
    });
    expectNear({
        {"2^(1/2) through the inexact root", binary(power, integer(2), rational(1, 2)), 1.4142135623730951},
        {"2^0.5", binary(power, integer(2), floating(0.5)), 1.4142135623730951},
        {"(1/4)^1.5", binary(power, rational(1, 4), floating(1.5)), 0.125},
        {"2^(1/2) as binaryPower", unary(binaryPower, rational(1, 2)), 1.4142135623730951},
        {"10^0.5", unary(powerOfTen, floating(0.5)), 3.1622776601683795},
    });
}

// Where the root of an exact base is not exact, the power is taken from the
// exact base and exponent: an inexact root raised to a large p, or the rounded
// double of p/q, would multiply the rounding. Values from a 400-bit reference.
TEST(Powers, RationalExponentsWithInexactRootsAreAccurate)
{
    expectReferenceValues({
        {"2^(-680007925145626611/121140792137323727)",
         unary(binaryPower, rational(-680007925145626611, 121140792137323727)),
         {0.020427144394027926}},
        {"2^(-370315737/433694)", unary(binaryPower, rational(-370315737, 433694)), {9.147315724215952e-258}},
        {"10^(4525036430039847977/437639525654485987)",
         unary(powerOfTen, rational(4525036430039847977, 437639525654485987)),
         {21859636517.221973}},
        {"10^(1/3)", binary(power, integer(10), rational(1, 3)), {2.154434690031884}},
        {"802814^(-1454808591026/163898694289)",
         binary(power, integer(802814), rational(-1454808591026, 163898694289)),
         {3.8820451186966237e-53}},
        {"1.5e118^(1320075431385587149/598304841860696624)",
         binary(power, floating(0x1.7d768fb994fafp+391), rational(1320075431385587149, 598304841860696624)),
         {1.1930932601652155e+260}},
        {"(719032588142995029/633810556753934)^(-692837456543/40468854263)",
         binary(power, rational(719032588142995029, 633810556753934), rational(-692837456543, 40468854263)),
         {5.025797337966538e-53}},
    });
}

// An exact base with a Floating exponent is taken from its exact value: near 1
// the bits its double rounds away are the whole distance from 1, which the
// exponent magnifies. Values from mpmath at 300 bits.
TEST(Powers, ExactBasesWithFloatingExponentsAreAccurate)
{
    expectReferenceValues({
        {"((2^53 + 1)/2^53)^1e15: the double of the base is 1",
         binary(power, rational(9007199254740993, 9007199254740992), floating(1e15)),
         {1.1174198277903817}},
        {"(10000000001/10000000000)^1e12",
         binary(power, rational(10000000001, 10000000000), floating(1e12)),
         {2.6881171283755497e+43}},
        {"((2^60 + 1)/2^60)^1e20",
         binary(power, rational(1152921504606846977, 1152921504606846976), floating(1e20)),
         {4.667041494915432e+37}},
        {"((2^60 - 1)/2^60)^1e20",
         binary(power, rational(1152921504606846975, 1152921504606846976), floating(1e20)),
         {2.1426850416681803e-38}},
    });
    // A base whose double is exact gives the library's power itself.
    expectExact({
        {"(1/2)^0.5", binary(power, rational(1, 2), floating(0.5)), describe(floating(std::pow(0.5, 0.5)))},
        {"3^2.5", binary(power, integer(3), floating(2.5)), describe(floating(std::pow(3.0, 2.5)))},
    });
}

TEST(Powers, NegativeBasesGiveThePrincipalComplexValue)
{
    expectNear({
        {"(-8)^(1/3)", binary(power, integer(-8), rational(1, 3)), 1.0000000000000002, 1.7320508075688772},
        {"(-2)^2.0 is not the real 4", binary(power, integer(-2), floating(2.0)), 4.0, -9.797174393178826e-16},
        {"(-2)^0.0", binary(power, integer(-2), floating(0.0)), 1.0, 0.0},
        {"(-0.25)^0.5", binary(power, floating(-0.25), floating(0.5)), 0.0, 0.5},
        {"(-1/8)^(1/3)", binary(power, rational(-1, 8), rational(1, 3)), 0.25000000000000006, 0.4330127018922193},
        {"e^(i pi)", binary(power, floating(2.718281828459045), complex(integer(0), floating(kPi))), -1.0,
         1.2246467991473532e-16},
        {"i^(1/2)", binary(power, complex(0, 1), rational(1, 2)), 0.7071067811865476, 0.7071067811865475},
        {"2^i", binary(power, integer(2), complex(0, 1)), 0.7692389013639721, 0.6389612763136348},
    });
    // Real results: the imaginary part is an exact zero and drops away.
    expectNear({
        {"i^i", binary(power, complex(0, 1), complex(0, 1)), 0.20787957635076193},
        {"(-1)^i", binary(power, integer(-1), complex(0, 1)), 0.04321391826377226},
    });
}

// The real form refuses a negative exact base before any root is taken, and its
// own handler computes the principal value once, in polar form: the modulus as
// an exact power, the angle p/q pi rounded only on its way into the cosine and
// the sine. Taking the complex q-th root first and multiplying it out p times
// would land within nine digits too, but several units in the last place off.
TEST(Powers, NegativeExactBaseWithRationalExponentTakesThePolarForm)
{
    // 8^(7/3) e^(7 pi i / 3) = 128 (1/2 + i sqrt(3)/2), and so on.
    expectComplexWithoutFlags(
        {
            {"(-8)^(7/3) in the real form", binary(powScalar, integer(-8), rational(7, 3)), 64.0, 110.85125168440814},
            {"(-8)^(7/3) through pow", binary(power, integer(-8), rational(7, 3)), 64.0, 110.85125168440814},
            {"(-1/8)^(7/3)", binary(power, rational(-1, 8), rational(7, 3)), 0.00390625, 0.0067658234670659265},
            {"(-27)^(5/3)", binary(power, integer(-27), rational(5, 3)), 121.5, -210.4441731196186},
        },
        4);
}

// Pairs that no real power answers take the complex form's answer: an Error
// stays an Error (its reciprocal would be refused), an exact Complex power
// that underflows to zero has the infinity of its reciprocal, and a matrix to
// the power 1 needs no product of its own. The exact power leaves the Rationals
// on its way (RAT_OF); its reciprocal overflows (FLT_OF).
TEST(Powers, PairsWithoutARealPowerTakeTheComplexAnswer)
{
    expectExact({
        {"Error^-2", binary(power, error("E"), integer(-2)), "Error ERROR", engine::ERR_CALC},
        {"Error^2", binary(power, error("E"), integer(2)), "Error ERROR", engine::ERR_CALC},
        {"Error^0", binary(power, error("E"), integer(0)), "Integer 1"},
        {"(1/3 + i/3)^-3000", binary(power, complex(rational(1, 3), rational(1, 3)), integer(-3000)), "EInfinity 0",
         engine::RAT_OF | engine::FLT_OF},
        {"non-square matrix^1", binary(power, integerMatrix({{1, 2, 3}, {4, 5, 6}}), integer(1)),
         describe(integerMatrix({{1, 2, 3}, {4, 5, 6}}))},
    });
}

TEST(Powers, Refusals)
{
    expectThrows({
        {"0^0", binary(power, integer(0), integer(0)), Thrown::InvalidValue, "ZPOWZ", context("nthPow")},
        {"0^0.0", binary(power, integer(0), floating(0.0)), Thrown::InvalidValue, "ZPOWZ", context("powScalar")},
        {"-0.0^-1.5", binary(power, floating(-0.0), floating(-1.5)), Thrown::InvalidValue, "ZPOWN",
         context("powScalar")},
        {"0^(-1/2)", binary(power, integer(0), rational(-1, 2)), Thrown::InvalidValue, "ZPOWN", context("powScalar")},
        {"2.0^string", binary(power, floating(2.0), string("s")), Thrown::BadArgument, "BAD_TYPE",
         context("powComplex")},
        {"(-2)^1e17: the angle is beyond cosRadian", binary(power, integer(-2), floating(1e17)), Thrown::BadArgument,
         "BAD_TYPE", context("powComplex")},
        {"(-2)^1e300", binary(power, integer(-2), floating(1e300)), Thrown::BadArgument, "BAD_TYPE",
         context("powComplex")},
        {"(-2.0)^2^60", binary(power, floating(-2.0), floating(0x1p60)), Thrown::BadArgument, "BAD_TYPE",
         context("powComplex")},
        {"(-2)^(2^52 + 2)", binary(power, integer(-2), floating(4503599627370498.0)), Thrown::BadArgument, "BAD_TYPE",
         context("powComplex")},
        {"(-2)^(2^52 + 1)/2: a Rational angle beyond the sine",
         binary(power, integer(-2), rational(4503599627370497, 2)), Thrown::BadArgument, "BAD_TYPE",
         context("powComplex")},
        {"non-square matrix^2", binary(power, integerMatrix({{1, 2, 3}, {4, 5, 6}}), integer(2)), Thrown::BadArgument,
         "BAD_TYPE", context("powComplex")},
        {"non-square matrix^0", binary(power, integerMatrix({{1, 2, 3}, {4, 5, 6}}), integer(0)), Thrown::InvalidValue,
         "BAD_VAL", context("nthPow")},
        {"0^(1 + i)", binary(power, integer(0), complex(1, 1)), Thrown::InvalidValue, "BAD_VAL", context("loge")},
        {"powScalar with an Integer exponent", binary(powScalar, integer(2), integer(2)), Thrown::BadArgument,
         "BAD_TYPE", context("powScalar")},
        {"null base", binary(power, nullptr, integer(1)), Thrown::TechnicalError, "NULLPTR", context("pow")},
        {"null exponent of powScalar", binary(powScalar, integer(1), nullptr), Thrown::TechnicalError, "NULLPTR",
         context("powScalar")},
        {"binaryPower leaves the test to pow", unary(binaryPower, nullptr), Thrown::TechnicalError, "NULLPTR",
         context("pow")},
    });
}

TEST(Exponential, ExactAtZeroOnly)
{
    expectExact({
        {"exp 0", unary(expOf, integer(0)), "Integer 1"},
        {"exp 0.0", unary(expOf, floating(0.0)), "Floating 1"},
        {"exp 1000 overflows", unary(expOf, integer(1000)), "EInfinity +1", engine::FLT_OF},
        {"exp -1000 underflows", unary(expOf, integer(-1000)), "Floating 0"},
        {"exp of i*0 is exp 0", unary(expOf, complex(integer(0), floating(0.0))), "Complex(Floating 1, Floating 0)"},
    });
    expectNear({
        {"exp 1", unary(expOf, integer(1)), 2.718281828459045},
        {"exp 1/2", unary(expOf, rational(1, 2)), 1.6487212707001282},
        {"exp(i pi)", unary(expOf, complex(integer(0), floating(kPi))), -1.0, 1.2246467991473532e-16},
        {"exp(1 + i)", unary(expOf, complex(1, 1)), 1.4686939399158851, 2.2873552871788423},
    });
    expectThrows({
        {"+inf", unary(expOf, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("exp")},
        {"string", unary(expOf, string("1")), Thrown::BadArgument, "BAD_TYPE", context("exp")},
        {"null", unary(expOf, nullptr), Thrown::TechnicalError, "NULLPTR", context("exp")},
    });
}

TEST(Logarithms, ExactOnlyForIntegerOne)
{
    expectExact({
        {"ln 1", unary(logeOf, integer(1)), "Integer 0"},
        {"ln 1.0", unary(logeOf, floating(1.0)), "Floating 0"},
        {"log10 1", unary(log10Of, integer(1)), "Integer 0"},
        {"log2 1", unary(log2Of, integer(1)), "Integer 0"},
        {"ln -1", unary(logeOf, integer(-1)), "Complex(Integer 0, Floating 3.1415926535897931)"},
        {"ln i", unary(logeOf, complex(0, 1)), "Complex(Integer 0, Floating 1.5707963267948966)"},
    });
    expectNear({
        {"log2 8", unary(log2Of, integer(8)), 3.0},
        {"log10 1000", unary(log10Of, integer(1000)), 3.0},
        {"ln 1/2", unary(logeOf, rational(1, 2)), -0.6931471805599453},
        {"ln 10.0", unary(logeOf, floating(10.0)), 2.302585092994046},
        {"log10 -100", unary(log10Of, integer(-100)), 2.0, 1.3643763538418412},
        {"log2 -8", unary(log2Of, integer(-8)), 3.0, 4.532360141827194},
        {"ln -0.5", unary(logeOf, floating(-0.5)), -0.6931471805599453, kPi},
        {"ln(1 + i)", unary(logeOf, complex(1, 1)), 0.34657359027997264, 0.7853981633974483},
        {"log10(10i)", unary(log10Of, complex(0, 10)), 1.0, 0.6821881769209206},
    });
    expectThrows({
        {"ln 0", unary(logeOf, integer(0)), Thrown::InvalidValue, "BAD_VAL", context("loge")},
        {"ln of a zero byte", unary(logeOf, binary8(0)), Thrown::InvalidValue, "BAD_VAL", context("loge")},
        {"log10 -0.0", unary(log10Of, floating(-0.0)), Thrown::InvalidValue, "BAD_VAL", context("log10")},
        {"log2 of a complex zero", unary(log2Of, complex(0, 0)), Thrown::InvalidValue, "BAD_VAL", context("log2")},
        {"ln of a byte", unary(logeOf, binary8(5)), Thrown::BadArgument, "BAD_TYPE", context("loge")},
        {"ln +inf", unary(logeOf, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("loge")},
        {"ln unsigned inf", unary(logeOf, infinity(0)), Thrown::BadArgument, "BAD_TYPE", context("loge")},
        {"log2 of a Boolean", unary(log2Of, boolean(true)), Thrown::BadArgument, "BAD_TYPE", context("log2")},
        {"null", unary(log10Of, nullptr), Thrown::TechnicalError, "NULLPTR", context("log10")},
    });
}

// Near 1 a Rational's logarithm comes from its exact distance to 1, which its
// double loses. Values from a 400-bit reference.
TEST(Logarithms, RationalsNearOneKeepTheirAccuracy)
{
    expectReferenceValues({
        {"ln 1000000001/1000000000", unary(logeOf, rational(1000000001, 1000000000)), {9.999999995e-10}},
        {"ln 999999999/1000000000", unary(logeOf, rational(999999999, 1000000000)), {-1.0000000005e-09}},
        {"ln 1001/1000", unary(logeOf, rational(1001, 1000)), {0.0009995003330835331}},
        {"log10 1000000001/1000000000", unary(log10Of, rational(1000000001, 1000000000)), {4.342944816861046e-10}},
        {"log10 999/1000", unary(log10Of, rational(999, 1000)), {-0.0004345117740176913}},
        {"log2 1000000001/1000000000", unary(log2Of, rational(1000000001, 1000000000)), {1.442695040167616e-09}},
        {"log2 999999999/1000000000", unary(log2Of, rational(999999999, 1000000000)), {-1.442695041610311e-09}},
    });
}

TEST(Logarithms, NegativeInfinityTakesTheComplexPathAndFails)
{
    GeneralProcessor p;
    try {
        p.loge(infinity(-1));
        ADD_FAILURE() << "nothing thrown";
    } catch (const engine::BadArgument& e) {
        EXPECT_STREQ(e.what(), "BAD_TYPE");
        EXPECT_EQ(e.getContext(), context("loge"));
    }
    // The absolute value of the infinity was the Error "NAN".
    EXPECT_EQ(p.getFlags(), engine::ERR_CALC);
}

// The logarithms of a Complex whose modulus passes the largest double, or lies
// below the normal range, and the exponential whose e^a alone overflows while
// its parts do not. Values from mpmath at 3000 bits.
TEST(Logarithms, ComplexOperandsAtBothEndsOfTheRange)
{
    expectReferenceValues({
        {"ln(1.5e+308+1.5e+308i)",
         unary(logeOf, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.62f9602b3a198p+9, 0x1.921fb54442d18p-1}},
        {"log(1.5e+308+1.5e+308i)",
         unary(log10Of, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.34539c77b8006p+8, 0x1.5d47c4cb2fba1p-2}},
        {"lb(1.5e+308+1.5e+308i)",
         unary(log2Of, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.000f48c1c1442p+10, 0x1.22123045b5decp+0}},
        {"ln(-1.7e+308-1e-300i)",
         unary(logeOf, floatingComplex(-1.7e+308, -1e-300)),
         {0x1.62dd08fdc6f88p+9, -0x1.921fb54442d18p+1}},
        {"ln(1e-320+1e-320i)",
         unary(logeOf, floatingComplex(1e-320, 1e-320)),
         {-0x1.703d8681905e5p+9, 0x1.921fb54442d18p-1}},
        {"lb(5e-324-5e-324i)",
         unary(log2Of, floatingComplex(5e-324, -5e-324)),
         {-0x1.0c60000000000p+10, -0x1.22123045b5decp+0}},
        {"log(-2e-318+7e-321i)",
         unary(log10Of, floatingComplex(-2e-318, 7e-321)),
         {-0x1.3db2ef7d38581p+8, 0x1.5ce423bad574ap+0}},
    });
}

TEST(Exponential, ComplexPowersOverflowOnlyWhereAPartDoes)
{
    expectReferenceValues({
        {"exp(710.0+0.7853981633974483i)",
         unary(expOf, floatingComplex(710.0, 0.7853981633974483)),
         {0x1.c1e7dff8097b1p+1023, 0x1.c1e7dff8097b0p+1023}},
    });
    for (const auto& [label, call] : std::vector<std::pair<const char*, Call>>{
             {"exp(709.9-1.2i): the imaginary part passes the range", unary(expOf, floatingComplex(709.9, -1.2))},
             {"exp(710+i): the imaginary part passes the range", unary(expOf, complex(710, 1))},
             {"exp(800+0i): the real part passes the range", unary(expOf, complex(800, 0))}}) {
        GeneralProcessor p;
        EXPECT_EQ(describe(call(p)), "EInfinity 0") << label;
        EXPECT_EQ(p.getFlags(), engine::FLT_OF) << label;
    }
}

// Near |z| = 1 the real part of a complex logarithm is ln(1 + (x^2 + y^2 - 1))
// / 2 with the difference formed exactly: as accurate as the real logarithm,
// a real part far below the imaginary one included. References from mpmath at
// 400 bits on the double operands.
TEST(Logarithms, ComplexOperandsNearTheUnitCircleKeepTheRealPart)
{
    const ElementPtr nearOne = floatingComplex(0.9999999999632596, -7.225139909378373e-94);
    expectReferenceValues({
        {"ln(1+1e-20i)",
         unary(logeOf, complex(integer(1), floating(1e-20))),
         {0x1.16c262777579cp-134, 0x1.79ca10c924223p-67}},
        {"ln(0.9999999999632596-7.2e-94i)", unary(logeOf, nearOne), {-0x1.432c0000197f8p-35, -0x1.81d1f401a6465p-310}},
        {"log(0.9999999999632596-7.2e-94i)",
         unary(log10Of, nearOne),
         {-0x1.18b41a26d3d34p-36, -0x1.4f1e7dc35763ap-311}},
        {"lb(0.9999999999632596-7.2e-94i)", unary(log2Of, nearOne), {-0x1.d23d0bced9654p-35, -0x1.164f75f6f142fp-309}},
        {"ln(0.6+0.8i)", unary(logeOf, floatingComplex(0.6, 0.8)), {0x1.999999999999ap-56, 0x1.dac670561bb50p-1}},
        {"lb(-0.8-0.6000000000000001i)",
         unary(log2Of, floatingComplex(-0.8, -0.6000000000000001)),
         {0x1.2776c50ef9bfep-53, -0x1.cd4f5b642ca6cp+1}},
        {"log(1.0000001+1e-5i)",
         unary(log10Of, floatingComplex(1.0000001, 1e-5)),
         {0x1.753e1ced9cccdp-25, 0x1.23733766094bap-18}},
        {"ln(-0.7071067811865475+0.7071067811865476i)",
         unary(logeOf, floatingComplex(-0.7071067811865475, 0.7071067811865476)),
         {-0x1.765753908cd1cp-57, 0x1.2d97c7f3321d2p+1}},
    });
}

// Exact parts (Integer, Rational, and either beside a Floating) near |z| = 1
// take the same road: x^2 + y^2 - 1 formed exactly from the numerators and
// denominators, 64-bit ones included, whose products need far more than 64
// bits. Far from 1 the modulus road stays. References from mpmath at 400 bits
// with x^2 + y^2 - 1 formed in exact fractions.
TEST(Logarithms, ExactPartsNearTheUnitCircleKeepTheRealPart)
{
    const ElementPtr besideOne = complex(integer(1), rational(1, 1000000000));
    const ElementPtr largeParts =
        complex(rational(5400000000000000001, 9000000000000000000), rational(7199999999999999999, 9000000000000000000));
    const ElementPtr largeDenominators =
        complex(rational(5400000000000000001, 9000000000000000000), rational(7200000000000000000, 8999999999999999999));
    expectReferenceValues({
        {"ln(1+i/10^9)", unary(logeOf, besideOne), {0x1.2725dd1d243acp-61, 0x1.12e0be826d695p-30}},
        {"log(1+i/10^9)", unary(log10Of, besideOne), {0x1.005cb9ffe8ee2p-62, 0x1.dd8307784b277p-32}},
        {"lb(1+i/10^9)", unary(log2Of, besideOne), {0x1.a9cef48e612f3p-61, 0x1.8c90a364ec12cp-30}},
        {"ln(-1-i/462235191)",
         unary(logeOf, complex(integer(-1), rational(-1, 462235191))),
         {0x1.59586d7ad6f7ap-59, -0x1.921fb53f9d79fp+1}},
        {"ln(999999999/10^9+0.0i), as the real ln",
         unary(logeOf, complex(rational(999999999, 1000000000), floating(0.0))),
         {-0x1.12e0be84bbb50p-30, 0.0}},
        {"ln(3/5+0.8i)",
         unary(logeOf, complex(rational(3, 5), floating(0.8))),
         {0x1.47ae147ae147bp-55, 0x1.dac670561bb50p-1}},
        {"ln of 64-bit parts a common denominator apart",
         unary(logeOf, largeParts),
         {-0x1.a3c412a699ed2p-66, 0x1.dac670561bb4fp-1}},
        {"ln of 64-bit parts over two denominators",
         unary(logeOf, largeDenominators),
         {0x1.45518e7450e49p-63, 0x1.dac670561bb4fp-1}},
        {"ln(9000000000000000001/3000000000000000000+i/7), far from 1",
         unary(logeOf, complex(rational(9000000000000000001, 3000000000000000000), rational(1, 7))),
         {0x1.1988dfeb83fefp+0, 0x1.85cd000d56b48p-5}},
    });
    expectExactZeroRealParts({
        {"ln(3/5+4/5i) on the circle", unary(logeOf, complex(rational(3, 5), rational(4, 5)))},
        {"lb(-4/5-3/5i) on the circle", unary(log2Of, complex(rational(-4, 5), rational(-3, 5)))},
    });
}

// A modulus below the normal range: its logarithm keeps the low part of ln 2
// beside the exponent, and the real part is the correctly rounded one
// (-714.77425170992848089...).
TEST(Logarithms, ScaledModulusKeepsTheLowPartOfLn2)
{
    GeneralProcessor p;
    const ElementPtr result = p.loge(floatingComplex(1.188210e-311, 3.588345e-311));
    ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << describe(result);
    EXPECT_EQ(describe(engine::as<engine::Complex>(result).getReal()), describe(floating(-0x1.65631aae1681fp+9)));
}

// A power whose modulus passes the largest double is Complex Infinity with
// the overflow flag, also where the angle is an exact zero and the other part
// would be 0 x infinity; a modulus beyond the range whose parts are not
// (10^308.3 at 45 degrees) gives those parts.
TEST(Powers, ComplexPowersOverflowToComplexInfinity)
{
    for (const auto& [label, call] : std::vector<std::pair<const char*, Call>>{
             {"10^(400+0.0i)", unary(powerOfTen, complex(integer(400), floating(0.0)))},
             {"2^(1200+0.0i)", unary(binaryPower, complex(integer(1200), floating(0.0)))},
             {"(1e200+1e-300i)^1.6", binary(power, floatingComplex(1e200, 1e-300), floating(1.6))},
             {"(1e200+1e-300i)^(1.6+0.0i)", binary(power, floatingComplex(1e200, 1e-300), floatingComplex(1.6, 0.0))},
             {"(-10)^(400+0.0i)", binary(power, integer(-10), complex(integer(400), floating(0.0)))}}) {
        GeneralProcessor p;
        EXPECT_EQ(describe(call(p)), "EInfinity 0") << label;
        EXPECT_EQ(p.getFlags(), engine::FLT_OF) << label;
    }
    GeneralProcessor p;
    const ElementPtr result = p.powerOfTen(floatingComplex(308.3, 0.34109408846046035));
    EXPECT_TRUE(withinUnitsNormwise(result, 0x1.91d3c7c0084cep+1023, 0x1.91d3c7c0084cfp+1023, 4));
    EXPECT_EQ(p.getFlags(), 0);
    const ElementPtr binary = p.binaryPower(floatingComplex(1023.9, 1.1));
    EXPECT_TRUE(withinUnitsNormwise(binary, 0x1.5973c56807f12p+1023, 0x1.49f5478e6e9bfp+1023, 4));
    EXPECT_EQ(p.getFlags(), 0);
}

// The phase y ln b of a real base to a complex power is formed to twice the
// working precision and reduced as exp reduces its angle: a large y magnifies
// neither the rounding of ln b nor that of the product. References from mpmath
// at 400 bits.
TEST(Powers, RealBasesToComplexPowersHaveExactPhases)
{
    const auto normwise = [](const char* label, const Call& call, double real, double imaginary) {
        GeneralProcessor p;
        EXPECT_TRUE(withinUnitsNormwise(call(p), real, imaginary, 4)) << label;
    };
    normwise("10^(1e-300-19752850788705.56i)", unary(powerOfTen, floatingComplex(1e-300, -19752850788705.56)),
             0x1.df0c845da572fp-1, 0x1.696b981a99dd9p-2);
    normwise("2^(0.5+1e15i)", unary(binaryPower, floatingComplex(0.5, 1e15)), 0x1.a2d671441df1ap-2,
             -0x1.5a90e03f26a06p+0);
    normwise("3^(1+2^45i)", binary(power, integer(3), complex(integer(1), floating(0x1p45))), -0x1.bd054ceaded9bp-3,
             -0x1.7efdcab657ef9p+1);
    normwise("(-2)^(0.5+0.01i)", binary(power, integer(-2), floatingComplex(0.5, 0.01)), -0x1.3746333db7518p-7,
             0x1.5ed550ee1df18p+0);
}

// A complex power is e^(w ln b), its modulus e^(c ln |b| - d arg b) formed
// once from its logarithm: the terms may pass the double range apart (2^1100,
// |b|^c, e^(d pi)) while the power does not, and no flag is raised for them.
// References from mpmath at 600 bits on the double operands.
TEST(Powers, ComplexPowersFormTheirModulusOnce)
{
    expectComplexWithoutFlags(
        {
            {"(-10)^(-330.164793310871-242.1302342601887i): terms near e^760 apart",
             binary(power, integer(-10), floatingComplex(-330.164793310871, -242.1302342601887)), 0x1.3de37d689ea83p-1,
             0x1.6d36d81bb6ed9p+0},
            {"(-2)^(-1100-300i)", binary(power, integer(-2), complex(-1100, -300)), 0x1.596168e5dee40p+259,
             -0x1.d799e77a44281p+258},
            {"(-2)^(1100+300i): 2^1100 passes the largest double", binary(power, integer(-2), complex(1100, 300)),
             0x1.02d8ec1c1ca6fp-260, 0x1.6171b3b6f13a3p-261},
            {"(1e300+1e300i)^(1.1+100i): |b|^c passes it",
             binary(power, floatingComplex(1e300, 1e300), floatingComplex(1.1, 100.0)), -0x1.1148fc84de6acp+982,
             -0x1.49246fac83443p+983},
            {"(1.5e308+1.5e308i)^0.9: |b| passes it", binary(power, floatingComplex(1.5e308, 1.5e308), floating(0.9)),
             0x1.5674cd3f1f3a3p+921, 0x1.247c3af42152ap+921},
            {"(1.5e308+1.5e308i)^(0.95+0.5i)",
             binary(power, floatingComplex(1.5e308, 1.5e308), floatingComplex(0.95, 0.5)), -0x1.08bc2400a28e7p+972,
             -0x1.d0a532cce0692p+971},
            {"(0.5-0.25i)^(9000.25+11312.75i): both terms near e^5200",
             binary(power, floatingComplex(0.5, -0.25), floatingComplex(9000.25, 11312.75)), -0x1.75bc35028c47ap+11,
             -0x1.805bed24477e5p+15},
            {"(-1e-300)^(-1.02+3i)", binary(power, floating(-1e-300), floatingComplex(-1.02, 3.0)),
             -0x1.d5d234dcb35eap+1001, -0x1.a4e445ae69d5ap+1002},
            {"(3/5+4/5i)^(2.5+i): an exact base of modulus 1",
             binary(power, complex(rational(3, 5), rational(4, 5)), complex(floating(2.5), integer(1))),
             -0x1.13626883efe7ap-2, 0x1.2920127367e5bp-2},
            {"(-2)^(-1000+10i) is subnormal", binary(power, integer(-2), complex(-1000, 10)), 0x0.000001461f291p-1022,
             0x0.000000f709df1p-1022},
        },
        2);
    // Where the elements know the phase or the modulus exactly, the parts are
    // the products of the exact factors; e^(-3 pi) correctly rounded (mpmath).
    expectExact({
        {"1^(2+3i)", binary(power, integer(1), complex(2, 3)), "Integer 1"},
        {"1^(2.0+3i)", binary(power, integer(1), complex(floating(2.0), integer(3))), "Floating 1"},
        {"(-1)^(3i)", binary(power, integer(-1), complex(0, 3)), describe(floating(0x1.527a727b2a691p-14))},
    });
}

// The index decides, not its type: an exponent of 1/2 or -1/2, Rational or
// Floating (nrt of the index 2 or -2, Integer or Floating), takes the square
// root's road; a Floating exponent makes the parts Floating. References from
// mpmath at 600 bits.
TEST(Powers, HalfExponentsInAnyFormTakeTheSquareRoot)
{
    expectExact({
        {"(-4)^0.5", binary(power, integer(-4), floating(0.5)), "Complex(Floating 0, Floating 2)"},
        {"(-4.0)^0.5", binary(power, floating(-4.0), floating(0.5)), "Complex(Floating 0, Floating 2)"},
        {"(-4)^(1/2)", binary(power, integer(-4), rational(1, 2)), "Complex(Integer 0, Integer 2)"},
        {"(-4)^-0.5", binary(power, integer(-4), floating(-0.5)), "Complex(Floating 0, Floating -0.5)"},
        {"(-4)^(-1/2)", binary(power, integer(-4), rational(-1, 2)), "Complex(Integer 0, Rational -1/2)"},
        {"(-0.25)^0.5", binary(power, floating(-0.25), floating(0.5)), "Complex(Floating 0, Floating 0.5)"},
        {"(3+4i)^0.5", binary(power, complex(3, 4), floating(0.5)), "Complex(Floating 2, Floating 1)"},
        {"4^0.5", binary(power, integer(4), floating(0.5)), "Floating 2"},
    });
    expectReferenceValues({
        {"(-4+1e-20i)^0.5", binary(power, floatingComplex(-4.0, 1e-20), floating(0.5)), {0x1.79ca10c924223p-69, 2.0}},
        {"(-4+1e-20i)^-0.5",
         binary(power, floatingComplex(-4.0, 1e-20), floating(-0.5)),
         {0x1.79ca10c924223p-71, -0.5}},
        {"(-5.131202113875812e+267+7.735426522505248e+232i)^0.5",
         binary(power, floatingComplex(-5.131202113875812e+267, 7.735426522505248e+232), floating(0.5)),
         {0x1.f9905e8a3fb68p+327, 0x1.93acb4450b980p+444}},
        {"(-5.131202113875812e+267+7.735426522505248e+232i)^-0.5",
         binary(power, floatingComplex(-5.131202113875812e+267, 7.735426522505248e+232), floating(-0.5)),
         {0x1.96a6f5f04e6a7p-562, -0x1.44b27857b75b0p-445}},
    });
}

// An exact power that leaves the exact types is a Floating, with the notice of
// the exact overflow: a negative power of an exact Complex whose power passes
// the largest double is its reciprocal as a Floating operand gets it, an
// underflow to the Floating 0 or a subnormal, never the Integer 0. References
// from mpmath at 600 bits.
TEST(Powers, ExactPowersBeyondTheExactTypesAreFloating)
{
    expectExact({
        {"(2+i)^-1100", binary(power, complex(2, 1), integer(-1100)), "Complex(Floating 0, Floating -0)",
         engine::INT_OF},
        {"(3i)^-1000", binary(power, complex(0, 3), integer(-1000)), "Floating 0", engine::INT_OF},
        {"(1/3)^700", binary(power, rational(1, 3), integer(700)), "Floating 0", engine::RAT_OF},
        {"(1/1000+i/1000)^200", binary(power, complex(rational(1, 1000), rational(1, 1000)), integer(200)),
         "Floating 0", engine::RAT_OF},
        {"(1/3+i/3)^-1000 overflows", binary(power, complex(rational(1, 3), rational(1, 3)), integer(-1000)),
         "EInfinity 0", engine::RAT_OF | engine::FLT_OF},
    });
    GeneralProcessor p;
    const ElementPtr result = p.pow(complex(2, 1), integer(-887));
    ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << describe(result);
    const auto& z = engine::as<engine::Complex>(result);
    EXPECT_TRUE(withinUnits(z.getReal(), -0x0.011e6a5860ef4p-1022, 2));
    EXPECT_TRUE(withinUnits(z.getImaginary(), -0x0.005678c55b6dap-1022, 2));
    EXPECT_EQ(p.getFlags(), engine::INT_OF);
}
