#include <gtest/gtest.h>

#include <limits>

#include "engine/processor/scaled/scaled_numbers.h"
#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;

namespace {

const auto nthRoot = &GeneralProcessor::nthRoot;
const auto sqrtOf = &GeneralProcessor::sqrt;
const auto cbrtOf = &GeneralProcessor::cbrt;
const auto hypotOf = &GeneralProcessor::hypot;

}  // namespace

TEST(Roots, ExactRootsOfPerfectPowers)
{
    expectExact({
        {"27^(1/3)", binary(nthRoot, integer(27), integer(3)), "Integer 3"},
        {"1000^(1/3), pow falls short of 10", binary(nthRoot, integer(1000), integer(3)), "Integer 10"},
        {"10^18 square root", binary(nthRoot, integer(1000000000000000000), integer(2)), "Integer 1000000000"},
        {"1^(1/5)", binary(nthRoot, integer(1), integer(5)), "Integer 1"},
        {"4/9 square root", binary(nthRoot, rational(4, 9), integer(2)), "Rational 2/3"},
        {"1/4 square root", binary(nthRoot, rational(1, 4), integer(2)), "Rational 1/2"},
        {"4^(-1/2) inverted exactly", binary(nthRoot, integer(4), integer(-2)), "Rational 1/2"},
        {"8/27^(-1/3)", binary(nthRoot, rational(8, 27), integer(-3)), "Rational 3/2"},
        {"sqrt 16", unary(sqrtOf, integer(16)), "Integer 4"},
        {"sqrt 25/16", unary(sqrtOf, rational(25, 16)), "Rational 5/4"},
        {"sqrt -16 is purely imaginary and exact", unary(sqrtOf, integer(-16)), "Complex(Integer 0, Integer 4)"},
        {"sqrt 2.25", unary(sqrtOf, floating(2.25)), "Floating 1.5"},
        {"sqrt -2.25 is purely imaginary", unary(sqrtOf, floating(-2.25)), "Complex(Integer 0, Floating 1.5)"},
        {"cbrt 8/27", unary(cbrtOf, rational(8, 27)), "Rational 2/3"},
        {"cbrt 64", unary(cbrtOf, integer(64)), "Integer 4"},
    });
}

TEST(Roots, InexactRootsBecomeFloating)
{
    expectExact({
        // An index of 1 on an Integer without an exact double is not the Integer itself.
        {"(2^53 + 1)^(1/1)", binary(nthRoot, integer(9007199254740993), integer(1)), "Floating 9007199254740992"},
        {"max^(1/1)", binary(nthRoot, integer(kInt64Max), integer(1)), "Floating 9.2233720368547758e+18"},
    });
    expectNear({
        {"2^(1/2)", binary(nthRoot, integer(2), integer(2)), 1.4142135623730951},
        {"max^(1/2): 3037000500 squared leaves the 64-bit range", binary(nthRoot, integer(kInt64Max), integer(2)),
         3037000499.97605},
        {"(9/2)^(1/2): exact numerator root over inexact denominator root", binary(nthRoot, rational(9, 2), integer(2)),
         2.1213203435596424},
        {"4.0^(-1/2)", binary(nthRoot, floating(4.0), integer(-2)), 0.5},
        {"2^(1/min) on doubles", binary(nthRoot, integer(2), integer(kInt64Min)), 1.0},
        {"cbrt -27.0 keeps the sign", unary(cbrtOf, floating(-27.0)), -3.0},
    });
}

// The cube root of a Floating that is the cube of a double is that double.
TEST(Roots, CubeRootsOfExactCubesAreExact)
{
    expectExact({
        {"cbrt 27.0", unary(cbrtOf, floating(27.0)), "Floating 3"},
        {"cbrt -1000.0", unary(cbrtOf, floating(-1000.0)), "Floating -10"},
        {"cbrt 0.125", unary(cbrtOf, floating(0.125)), "Floating 0.5"},
        {"cbrt 131071^3", unary(cbrtOf, floating(2251748274470911.0)), "Floating 131071"},
        {"cbrt (131071 2^-300)^3", unary(cbrtOf, floating(0x1.fffd00017fffcp-850)), "Floating 6.4343978959003832e-86"},
        {"27.0^(1/3)", binary(nthRoot, floating(27.0), integer(3)), "Floating 3"},
    });
}

// The root of a Rational whose parts have no exact roots is taken from the
// Rational itself, not as a quotient of two rounded roots. Values from a
// 400-bit reference.
// The correction step after the library's cube root, with its residual formed
// without rounding error, gives the correctly rounded root: the library's own
// misses by a unit here and there, and so does a step that gets a sign of the
// residual's error terms wrong. References from mpmath at 300 bits.
TEST(Roots, CubeRootsOfNonCubesAreCorrectlyRounded)
{
    const std::vector<std::pair<ElementPtr, double>> roots = {
        {integer(4), 1.5874010519681996},    {floating(4.0), 1.5874010519681996},
        {integer(15), 2.4662120743304703},   {floating(15.0), 2.4662120743304703},
        {integer(17), 2.571281590658235},    {floating(-17.0), -2.571281590658235},
        {floating(7.0), 1.9129311827723892}, {floating(13.0), 2.3513346877207577},
        {floating(1e-300), 1e-100},          {floating(3e300), 1.4422495703074085e+100},
    };
    for (const auto& [radicand, root] : roots) {
        GeneralProcessor p;
        EXPECT_TRUE(withinUnits(p.cbrt(radicand), root, 0.5)) << describe(radicand);
    }
}

TEST(Roots, InexactRootsOfRationalsAreAccurate)
{
    expectReferenceValues({
        {"cbrt 477671521501755/43915373", unary(cbrtOf, rational(477671521501755, 43915373)), {221.5665819223668}},
        {"cbrt 857/479557896472777650", unary(cbrtOf, rational(857, 479557896472777650)), {1.213519031705808e-05}},
        {"cbrt 98433835787/99330200446", unary(cbrtOf, rational(98433835787, 99330200446)), {0.9969828761506976}},
        {"(9/2)^(1/2)", binary(nthRoot, rational(9, 2), integer(2)), {2.1213203435596424}},
    });
}

TEST(Roots, ZeroRadicandGivesACopy)
{
    GeneralProcessor p;
    const ElementPtr zero = integer(0);
    const ElementPtr root = p.nthRoot(zero, integer(2));
    EXPECT_EQ(describe(root), "Integer 0");
    EXPECT_NE(root, zero);
    expectExact({
        {"-0.0^(1/3)", binary(nthRoot, floating(-0.0), integer(3)), "Floating -0"},
        {"zero byte", binary(nthRoot, binary8(0), integer(2)), "Binary8 0"},
        {"complex zero", binary(nthRoot, complex(integer(0), floating(0.0)), integer(2)),
         "Complex(Integer 0, Floating 0)"},
    });
}

TEST(Roots, NegativeAndComplexRadicandsGivePrincipalRoots)
{
    expectNear({
        {"(-8)^(1/3) is not -2", binary(nthRoot, integer(-8), integer(3)), 1.0000000000000002, 1.7320508075688772},
        {"(-4)^(1/2) through the polar form", binary(nthRoot, integer(-4), integer(2)), 1.2246467991473532e-16, 2.0},
        {"cbrt -27", unary(cbrtOf, integer(-27)), 1.5000000000000004, 2.598076211353316},
        {"(-1/4)^(1/2)", binary(nthRoot, rational(-1, 4), integer(2)), 3.061616997868383e-17, 0.5},
        {"(-8.0)^(-1/3)", binary(nthRoot, floating(-8.0), integer(-3)), 0.25, -0.4330127018922193},
        {"(2i)^(1/2) = 1 + i", binary(nthRoot, complex(0, 2), integer(2)), 1.0, 1.0},
        {"(-4)^(1/2) of a Complex", binary(nthRoot, complex(-4, 0), integer(2)), 1.2246467991473532e-16, 2.0},
    });
    GeneralProcessor p;
    const ElementPtr root = p.sqrt(integer(-2));
    ASSERT_TRUE(root->isType(engine::ElementType::Complex));
    EXPECT_EQ(describe(engine::as<engine::Complex>(root).getReal()), "Integer 0");
    EXPECT_NEAR(partValue(engine::as<engine::Complex>(root).getImaginary()), 1.4142135623730951, 1e-15);
}

TEST(Roots, Refusals)
{
    expectThrows({
        {"zero index", binary(nthRoot, integer(5), integer(0)), Thrown::BadArgument, "DIV_ZERO", context("nthRoot")},
        {"zero with negative index", binary(nthRoot, integer(0), integer(-2)), Thrown::InvalidValue, "ZPOWN",
         context("nthRoot")},
        {"Floating index", binary(nthRoot, integer(4), floating(2.0)), Thrown::BadArgument, "BAD_TYPE",
         context("nthRoot")},
        {"index tested before radicand", binary(nthRoot, string("x"), integer(0)), Thrown::BadArgument, "DIV_ZERO",
         context("nthRoot")},
        {"non-zero byte", binary(nthRoot, binary8(5), integer(2)), Thrown::BadArgument, "BAD_TYPE", context("nthRoot")},
        {"+inf", binary(nthRoot, infinity(1), integer(2)), Thrown::BadArgument, "BAD_TYPE", context("nthRoot")},
        {"-inf", binary(nthRoot, infinity(-1), integer(3)), Thrown::BadArgument, "BAD_TYPE", context("nthRoot")},
        {"unsigned inf", binary(nthRoot, infinity(0), integer(2)), Thrown::BadArgument, "BAD_TYPE", context("nthRoot")},
        {"sqrt of a Boolean reports nthRoot", unary(sqrtOf, boolean(true)), Thrown::BadArgument, "BAD_TYPE",
         context("nthRoot")},
        {"sqrt of -inf reports nthRoot", unary(sqrtOf, infinity(-1)), Thrown::BadArgument, "BAD_TYPE",
         context("nthRoot")},
        {"cbrt of an infinity", unary(cbrtOf, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("cbrt")},
        {"cbrt of a string", unary(cbrtOf, string("8")), Thrown::BadArgument, "BAD_TYPE", context("cbrt")},
        {"null radicand", binary(nthRoot, nullptr, integer(2)), Thrown::TechnicalError, "NULLPTR", context("nthRoot")},
        {"null sqrt", unary(sqrtOf, nullptr), Thrown::TechnicalError, "NULLPTR", context("sqrt")},
        {"null cbrt", unary(cbrtOf, nullptr), Thrown::TechnicalError, "NULLPTR", context("cbrt")},
        {"null hypot", binary(hypotOf, integer(1), nullptr), Thrown::TechnicalError, "NULLPTR", context("hypot")},
    });
}

TEST(Hypot, ExactForPythagoreanSides)
{
    expectExact({
        {"3, 4", binary(hypotOf, integer(3), integer(4)), "Integer 5"},
        {"-3, 4", binary(hypotOf, integer(-3), integer(4)), "Integer 5"},
        {"4, 3", binary(hypotOf, integer(4), integer(3)), "Integer 5"},
        {"5, -12", binary(hypotOf, integer(5), integer(-12)), "Integer 13"},
        {"3/5, 4/5", binary(hypotOf, rational(3, 5), rational(4, 5)), "Integer 1"},
        {"0, -5", binary(hypotOf, integer(0), integer(-5)), "Integer 5"},
        {"0, 0", binary(hypotOf, integer(0), integer(0)), "Integer 0"},
        {"1/2, 0", binary(hypotOf, rational(-1, 2), integer(0)), "Rational 1/2"},
    });
    expectNear({
        {"1, 1", binary(hypotOf, integer(1), integer(1)), 1.4142135623730951},
        {"3.0, 4", binary(hypotOf, floating(3.0), integer(4)), 5.0},
        {"1e-200, 1e200", binary(hypotOf, floating(1e-200), floating(1e200)), 1e200},
    });
}

// Dividing by |b| alone would turn these finite moduli into an infinity that
// the square root refuses.
TEST(Hypot, LargeQuotientsSwapTheDivisor)
{
    expectExact({
        {"1e200, 1e-200", binary(hypotOf, floating(1e200), floating(1e-200)), "Floating 9.9999999999999997e+199"},
        {"1e300, 1e-10", binary(hypotOf, floating(1e300), floating(1e-10)), "Floating 1.0000000000000001e+300"},
        {"1e160, 1: the quotient fits but its square does not", binary(hypotOf, floating(1e160), integer(1)),
         "Floating 1e+160"},
        {"-1e300, 1/3", binary(hypotOf, floating(-1e300), rational(1, 3)), "Floating 1.0000000000000001e+300"},
        {"a modulus that truly overflows", binary(hypotOf, floating(1.5e308), floating(-1.5e308)), "EInfinity +1",
         engine::FLT_OF},
    });
}

TEST(Hypot, AcceptsRealsOnly)
{
    expectThrows({
        {"Complex", binary(hypotOf, complex(3, 4), integer(1)), Thrown::BadArgument, "BAD_TYPE", context("hypot")},
        {"infinity", binary(hypotOf, integer(1), infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("hypot")},
        {"Boolean", binary(hypotOf, boolean(false), integer(1)), Thrown::BadArgument, "BAD_TYPE", context("hypot")},
    });
}

// A NaN or infinite Floating, or a Rational 0/0, has no real magnitude: its
// absolute value is an Error or an EInfinity, which the arithmetic carries on.
TEST(Hypot, SidesWithoutARealMagnitude)
{
    const double infinite = std::numeric_limits<double>::infinity();
    expectExact({
        {"1, -inf", binary(hypotOf, integer(1), floating(-infinite)), "EInfinity +1", engine::FLT_OF},
    });
    expectThrows({
        {"inf, 1", binary(hypotOf, floating(infinite), integer(1)), Thrown::BadArgument, "BAD_TYPE",
         context("nthRoot")},
        {"NaN, 1", binary(hypotOf, floating(std::numeric_limits<double>::quiet_NaN()), integer(1)), Thrown::BadArgument,
         "BAD_TYPE", context("nthRoot")},
        {"0/0, 1", binary(hypotOf, rational(3, 0), integer(1)), Thrown::BadArgument, "BAD_TYPE", context("nthRoot")},
    });
}

// Roots of a Complex whose modulus passes the largest double, or lies below the
// normal range, are ordinary doubles, each part right to its last bits. Values
// from mpmath at 3000 bits.
TEST(Roots, ComplexRadicandsAtBothEndsOfTheRange)
{
    expectReferenceValues({
        {"sqrt(1.5e+308+1.5e+308i)",
         unary(sqrtOf, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.00ebef98c6f1dp+512, 0x1.a9ae82f3ee34dp+510}},
        {"cbrt(1.5e+308+1.5e+308i)",
         unary(cbrtOf, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.49392e05c3787p+341, 0x1.60dc4bd5da6b9p+339}},
        {"nrt 5(-1.7e+308+1e+308i)",
         binary(nthRoot, floatingComplex(-1.7e+308, 1e+308), integer(5)),
         {0x1.899926139b241p+204, 0x1.c4c8b6db3d053p+203}},
        {"nrt -2(1.5e+308-1.5e+308i)",
         binary(nthRoot, floatingComplex(1.5e+308, -1.5e+308), integer(-2)),
         {0x1.b373a082cfe16p-513, 0x1.68bd6ee305ff4p-514}},
        {"nrt 1(1.5e+308+1.5e+308i)",
         binary(nthRoot, floatingComplex(1.5e+308, 1.5e+308), integer(1)),
         {0x1.ab36d48e1acf0p+1023, 0x1.ab36d48e1acf0p+1023}},
        {"sqrt(5e-324+5e-324i)",
         unary(sqrtOf, floatingComplex(5e-324, 5e-324)),
         {0x1.19435caffa9f9p-537, 0x1.d203138f6c828p-539}},
        {"sqrt(1e-320-3e-321i)",
         unary(sqrtOf, floatingComplex(1e-320, -3e-321)),
         {0x1.6bd949fba458ep-532, -0x1.ab1419c47dae3p-535}},
        {"cbrt(-1e-310+2e-315i)",
         unary(cbrtOf, floatingComplex(-1e-310, 2e-315)),
         {0x1.a9d2f2f2a59acp-345, 0x1.70c4cc346f736p-344}},
        {"nrt -3(3e-320+4e-320i)",
         binary(nthRoot, floatingComplex(3e-320, 4e-320), integer(-3)),
         {0x1.68c80796b1419p+353, -0x1.ccd6acb5a2667p+351}},
    });
}

// The principal square root in the half-angle form keeps the small part near
// the negative real axis, where the polar form's cosine of a right angle would
// leave a rounding error of the size of the large part. One table for every
// road to it: sqrt and nrt of a Complex, the power to 1/2 and -1/2 that the
// nrt operator takes, and the root that the geometric mean of two Complex
// entries takes. References from mpmath at 400 bits on the double operands.
TEST(Roots, ComplexSquareRootsKeepEveryPart)
{
    struct Root {
        const char* label;
        double x;
        double y;
        double real;
        double imaginary;
    };
    const std::vector<Root> roots = {
        {"-4+1e-20i", -4.0, 1e-20, 0x1.79ca10c924223p-69, 2.0},
        {"-1e10+3e-7i", -1e10, 3e-7, 0x1.a636641c4df19p-40, 100000.0},
        {"-2.5-1e-30i", -2.5, -1e-30, 0x1.9a7cb32d34842p-102, -0x1.94c583ada5b53p+0},
        {"1e-320+1e-320i", 1e-320, 1e-320, 0x1.8b6db940a2479p-532, 0x1.479572ead9137p-533},
        {"1.5e308-1.5e308i", 1.5e308, -1.5e308, 0x1.00ebef98c6f1dp+512, -0x1.a9ae82f3ee34dp+510},
        {"-1e300+1e200i", -1e300, 1e200, 0x1.11b0ec57e6499p+165, 0x1.38d352e5096afp+498},
        {"3+4i", 3.0, 4.0, 2.0, 1.0},
    };
    const auto near = [](const std::string& label, const ElementPtr& result, double real, double imaginary) {
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << label << ": " << describe(result);
        const auto& z = engine::as<engine::Complex>(result);
        EXPECT_TRUE(withinUnits(z.getReal(), real, 2)) << label;
        EXPECT_TRUE(withinUnits(z.getImaginary(), imaginary, 2)) << label;
    };
    for (const Root& root : roots) {
        GeneralProcessor p;
        const ElementPtr z = floatingComplex(root.x, root.y);
        near(std::string("sqrt ") + root.label, p.sqrt(z), root.real, root.imaginary);
        near(std::string("2 nrt ") + root.label, p.nthRoot(z, integer(2)), root.real, root.imaginary);
        near(std::string("^(1/2) ") + root.label, p.pow(z, rational(1, 2)), root.real, root.imaginary);
        const engine::support::ComplexValue mean =
            engine::support::principalRootOf(engine::support::ScaledComplex::of({root.x, root.y}), 2);
        near(std::string("the mean's root of ") + root.label, floatingComplex(mean.real, mean.imaginary), root.real,
             root.imaginary);
        EXPECT_EQ(p.getFlags(), 0) << root.label;
    }
    // The inverse square roots, through the reciprocal of the root.
    GeneralProcessor p;
    near("-2 nrt -4+1e-20i", p.nthRoot(floatingComplex(-4.0, 1e-20), integer(-2)), 0x1.79ca10c924223p-71, -0.5);
    near("^(-1/2) -4+1e-20i", p.pow(floatingComplex(-4.0, 1e-20), rational(-1, 2)), 0x1.79ca10c924223p-71, -0.5);
    near("^(-1/2) -3e-5-7e-25i", p.pow(floatingComplex(-3e-5, -7e-25), rational(-1, 2)), 0x1.3a565713a743cp-59,
         0x1.6d25fbaf8ec75p+7);
}

// The root of a negative real through nrt is the one sqrt gives: an exact
// zero real part, not the rounding of the cosine of a right angle.
TEST(Roots, SquareRootOfANegativeRealThroughThePowerIsPurelyImaginary)
{
    expectExact({
        {"-16 ^ (1/2)", binary(&GeneralProcessor::pow, integer(-16), rational(1, 2)), "Complex(Integer 0, Integer 4)"},
        {"-2.25 ^ (1/2)", binary(&GeneralProcessor::pow, floating(-2.25), rational(1, 2)),
         "Complex(Integer 0, Floating 1.5)"},
        {"-16 2 nrt", binary(nthRoot, integer(-16), integer(2)), "Complex(Integer 0, Integer 4)"},
    });
}
