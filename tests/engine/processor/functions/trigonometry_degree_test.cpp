/*
 * Tests the degree and grade forms of sine, cosine, tangent, their inverses and the argument on a
 * GeneralProcessor. Most tests build rows with unary over member-function pointers and pass them
 * to the shared expectExact, expectNear, expectReferenceValues or expectThrows checkers. Integer
 * and Rational angles at special points must give exact Integer or Rational results. Floating
 * angles are reduced exactly, so quarter turns give exact Floating zeros and ones, and other
 * angles go through radians and are compared by closeness. Refusal rows pin the exception class,
 * its code and the name given to context.
 */
#include <gtest/gtest.h>

#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;

namespace {

// Member-function pointers that let each table row name the function under test. The rows below
// show a turn of 360 for the degree forms and 400 for the grade forms: sin 100 grads is 1, like
// sin 90.
const auto sinDegree = &GeneralProcessor::sinDegree;
const auto cosDegree = &GeneralProcessor::cosDegree;
const auto tanDegree = &GeneralProcessor::tanDegree;
const auto asinDegree = &GeneralProcessor::asinDegree;
const auto acosDegree = &GeneralProcessor::acosDegree;
const auto atanDegree = &GeneralProcessor::atanDegree;
const auto argDegree = &GeneralProcessor::argDegree;
const auto sinGrade = &GeneralProcessor::sinGrade;
const auto cosGrade = &GeneralProcessor::cosGrade;
const auto tanGrade = &GeneralProcessor::tanGrade;
const auto asinGrade = &GeneralProcessor::asinGrade;
const auto acosGrade = &GeneralProcessor::acosGrade;
const auto atanGrade = &GeneralProcessor::atanGrade;
const auto argGrade = &GeneralProcessor::argGrade;

// The double nearest the square root of one half, expected for sin 45 and sin 50 grads, and
// negated for cos 225 and cos 150 grads.
const double kRootHalf = 0.7071067811865476;

}  // namespace

// Integer angles are reduced by whole turns before the exact table is used, so 390 behaves as 30
// and 720 as 0. Results that are whole come back as Integer, for example sin 270 is Integer -1,
// not Rational -1/1.
TEST(TrigonometryDegree, ExactValuesAtSpecialAnglesInEveryQuadrant)
{
    expectExact({
        {"sin 30", unary(sinDegree, integer(30)), "Rational 1/2"},
        {"sin -30", unary(sinDegree, integer(-30)), "Rational -1/2"},
        {"sin 330", unary(sinDegree, integer(330)), "Rational -1/2"},
        {"sin 390", unary(sinDegree, integer(390)), "Rational 1/2"},
        {"sin 150", unary(sinDegree, integer(150)), "Rational 1/2"},
        {"sin 210", unary(sinDegree, integer(210)), "Rational -1/2"},
        {"sin 270", unary(sinDegree, integer(270)), "Integer -1"},
        {"sin -90", unary(sinDegree, integer(-90)), "Integer -1"},
        {"sin 180", unary(sinDegree, integer(180)), "Integer 0"},
        {"sin 0", unary(sinDegree, integer(0)), "Integer 0"},
        {"cos 0", unary(cosDegree, integer(0)), "Integer 1"},
        {"cos 60", unary(cosDegree, integer(60)), "Rational 1/2"},
        {"cos 90", unary(cosDegree, integer(90)), "Integer 0"},
        {"cos 120", unary(cosDegree, integer(120)), "Rational -1/2"},
        {"cos 180", unary(cosDegree, integer(180)), "Integer -1"},
        {"cos 240", unary(cosDegree, integer(240)), "Rational -1/2"},
        {"cos 300", unary(cosDegree, integer(300)), "Rational 1/2"},
        {"cos 720", unary(cosDegree, integer(720)), "Integer 1"},
        {"tan 45", unary(tanDegree, integer(45)), "Integer 1"},
        {"tan 135", unary(tanDegree, integer(135)), "Integer -1"},
        {"tan 225", unary(tanDegree, integer(225)), "Integer 1"},
        {"tan -45", unary(tanDegree, integer(-45)), "Integer -1"},
        {"tan 180", unary(tanDegree, integer(180)), "Integer 0"},
        {"sin 100 grads", unary(sinGrade, integer(100)), "Integer 1"},
        {"sin 300 grads", unary(sinGrade, integer(300)), "Integer -1"},
        {"cos 200 grads", unary(cosGrade, integer(200)), "Integer -1"},
        {"cos -100 grads", unary(cosGrade, integer(-100)), "Integer 0"},
        {"tan 50 grads", unary(tanGrade, integer(50)), "Integer 1"},
        {"tan 150 grads", unary(tanGrade, integer(150)), "Integer -1"},
        {"tan 400 grads", unary(tanGrade, integer(400)), "Integer 0"},
    });
}

// These values involve square roots, so they cannot be Integer or Rational and are only compared
// by closeness. The pairs sin 15 and cos 75, and sin 75 and cos 15, share one expected value.
TEST(TrigonometryDegree, SquareRootValuesAtSpecialAngles)
{
    expectNear({
        {"sin 45", unary(sinDegree, integer(45)), kRootHalf},
        {"cos 225", unary(cosDegree, integer(225)), -kRootHalf},
        {"sin 15", unary(sinDegree, integer(15)), 0.2588190451025207},
        {"cos 15", unary(cosDegree, integer(15)), 0.9659258262890682},
        {"sin 75", unary(sinDegree, integer(75)), 0.9659258262890682},
        {"cos 75", unary(cosDegree, integer(75)), 0.2588190451025207},
        {"sin 195", unary(sinDegree, integer(195)), -0.2588190451025207},
        {"cos 30", unary(cosDegree, integer(30)), 0.8660254037844386},
        {"sin 120", unary(sinDegree, integer(120)), 0.8660254037844386},
        {"tan 15", unary(tanDegree, integer(15)), 0.2679491924311228},
        {"tan -15", unary(tanDegree, integer(-15)), -0.2679491924311228},
        {"tan 30", unary(tanDegree, integer(30)), 0.5773502691896257},
        {"tan 60", unary(tanDegree, integer(60)), 1.7320508075688772},
        {"tan 75", unary(tanDegree, integer(75)), 3.732050807568877},
        {"tan 105", unary(tanDegree, integer(105)), -3.732050807568877},
        {"sin 50 grads", unary(sinGrade, integer(50)), kRootHalf},
        {"cos 150 grads", unary(cosGrade, integer(150)), -kRootHalf},
    });
}

TEST(TrigonometryDegree, OtherAnglesGoThroughRadians)
{
    // The largest Integer, 2^63 - 1, reduces by 360 to 7, because 2^63 leaves 0 modulo 8 and 8
    // modulo 45, hence 8 modulo 360. The smallest Integer, -2^63, reduces to -8. The rational 1/-2
    // must be read as -1/2, which gives a negative sine.
    expectNear({
        {"sin 1", unary(sinDegree, integer(1)), 0.01745240643728351},
        {"sin 30.0 is not exact", unary(sinDegree, floating(30.0)), 0.49999999999999994},
        {"cos 1/2 degree", unary(cosDegree, rational(1, 2)), 0.9999619230641713},
        {"sin 1/-2 degree, the sign in the denominator", unary(sinDegree, rational(1, -2)), -0.008726535498373935},
        {"cos -30.5 is cos 30.5", unary(cosDegree, floating(-30.5)), 0.8616291604415257},
        {"cos -61/2 degrees is cos 61/2", unary(cosDegree, rational(-61, 2)), 0.8616291604415257},
        {"tan -30.5 is -tan 30.5", unary(tanDegree, floating(-30.5)), -0.5890450164205511},
        {"sin of the largest Integer is sin 7", unary(sinDegree, integer(kInt64Max)), 0.12186934340514748},
        {"sin of the smallest Integer is -sin 8", unary(sinDegree, integer(kInt64Min)), -0.13917310096006544},
        {"sin 30 grads", unary(sinGrade, integer(30)), 0.45399049973954675},
        {"cos -30.5 grads is cos 30.5 grads", unary(cosGrade, floating(-30.5)), 0.8874134470592833},
        {"tan 10 grads", unary(tanGrade, integer(10)), 0.15838444032453627},
        {"tan 190 grads folds to -tan 10", unary(tanGrade, integer(190)), -0.15838444032453627},
    });
}

// A Floating angle is reduced exactly, so every multiple of the quarter turn,
// however large, gives an exact zero or one.
TEST(TrigonometryDegree, FloatingQuarterTurnsAreExact)
{
    // Both large angles here are exact doubles below 2^53: 90 + 360e12 is 360000000000090, and
    // -9e16 is -5e14 half turns, so its tangent is an exact zero. The 3e17 rows in Refusals are
    // refused instead.
    expectExact({
        {"sin 180.0", unary(sinDegree, floating(180.0)), "Floating 0"},
        {"sin -540.0", unary(sinDegree, floating(-540.0)), "Floating 0"},
        {"sin 90.0", unary(sinDegree, floating(90.0)), "Floating 1"},
        {"sin -90.0", unary(sinDegree, floating(-90.0)), "Floating -1"},
        {"cos 90.0", unary(cosDegree, floating(90.0)), "Floating 0"},
        {"cos 180.0", unary(cosDegree, floating(180.0)), "Floating -1"},
        {"cos of 90 plus a trillion turns", unary(cosDegree, floating(90.0 + 360e12)), "Floating 0"},
        {"tan 180.0", unary(tanDegree, floating(180.0)), "Floating 0"},
        {"tan -9e16", unary(tanDegree, floating(-9e16)), "Floating 0"},
        {"sin 200.0 grads", unary(sinGrade, floating(200.0)), "Floating 0"},
        {"sin 300.0 grads", unary(sinGrade, floating(300.0)), "Floating -1"},
        {"cos 100.0 grads", unary(cosGrade, floating(100.0)), "Floating 0"},
        {"tan 400.0 grads", unary(tanGrade, floating(400.0)), "Floating 0"},
    });
    // A Floating 30.0 is not a quarter turn, so it goes through radians. The sign still flips
    // exactly, giving the negation of sin 30.0's result, not -0.5.
    expectNear({
        {"sin -30.0 is the negated sin 30.0", unary(sinDegree, floating(-30.0)), -0.49999999999999994},
    });
}

// A Floating angle on a pole is refused by tanRadian with InvalidValue. Compare this with Integer
// poles, which tanDegree and tanGrade refuse themselves with BadArgument.
TEST(TrigonometryDegree, EveryOddQuarterTurnIsAPoleOfTheTangent)
{
    // 1001 odd multiples, from 1 to 2001. The largest angles, 180090 degrees and -200100 grads,
    // are exact doubles.
    for (int64_t k = 0; k <= 1000; ++k) {
        // A new processor for each case, so no case starts from state left by the previous throw.
        GeneralProcessor p;
        const auto odd = static_cast<double>(2 * k + 1);
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.tanDegree(floating(90.0 * odd)); }, "BAD_VAL",
                                                        "engine::GeneralProcessor::tanRadian"))
            << odd << " quarter turns";
        // The grade angles are negative, so the check covers poles on both sides of zero.
        EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.tanGrade(floating(-100.0 * odd)); }, "BAD_VAL",
                                                        "engine::GeneralProcessor::tanRadian"))
            << -odd << " quarter turns";
    }
}

TEST(TrigonometryDegree, InverseFunctions)
{
    // atan at the signed infinities gives the exact quarter turn, 90 degrees or 100 grads. An
    // unsigned infinity gives Error IND, and its row also passes ERR_CALC. atan 1 is exact, while
    // atan -1 in the near table goes through radians.
    expectExact({
        {"atan 1", unary(atanDegree, integer(1)), "Integer 45"},
        {"atan 0", unary(atanDegree, integer(0)), "Integer 0"},
        {"atan +inf", unary(atanDegree, infinity(1)), "Integer 90"},
        {"atan -inf", unary(atanDegree, infinity(-1)), "Integer -90"},
        {"atan unsigned inf", unary(atanDegree, infinity(0)), "Error IND", engine::ERR_CALC},
        {"atan 1 in grads", unary(atanGrade, integer(1)), "Integer 50"},
        {"atan +inf in grads", unary(atanGrade, infinity(1)), "Integer 100"},
        {"atan -inf in grads", unary(atanGrade, infinity(-1)), "Integer -100"},
        {"atan unsigned inf in grads", unary(atanGrade, infinity(0)), "Error IND", engine::ERR_CALC},
    });
    // asin 0.5 lands one unit above 30 because it goes through radians. acos 1/2 is still expected
    // near 60.
    expectNear({
        {"asin 1", unary(asinDegree, integer(1)), 90.0},
        {"asin 0.5", unary(asinDegree, floating(0.5)), 30.000000000000004},
        {"acos -1", unary(acosDegree, integer(-1)), 180.0},
        {"acos 1/2", unary(acosDegree, rational(1, 2)), 60.0},
        {"asin 1 in grads", unary(asinGrade, integer(1)), 100.0},
        {"acos 0.0 in grads", unary(acosGrade, floating(0.0)), 100.0},
        {"atan -1 goes through radians", unary(atanDegree, integer(-1)), -45.0},
        {"atan 1/2", unary(atanDegree, rational(1, 2)), 26.56505117707799},
        {"atan 0.5 in grads", unary(atanGrade, floating(0.5)), 29.516723530086654},
    });
}

// The real domain [-1, 1] of the inverse sine and cosine is decided on the
// exact value: a Rational just beyond 1 is out of range whatever its double.
// Values from mpmath at 300 bits.
TEST(TrigonometryDegree, InverseFunctionsDecideTheRangeByTheExactValue)
{
    // One below 1 by 1e-16, held exactly as a Rational.
    const ElementPtr justBelow = rational(9999999999999999, 10000000000000000);
    // Near 1 the arc cosine is about the square root of twice the gap: sqrt(2e-16) ≈ 1.414e-8
    // radians. That is 9.003e-7 grads, and 90 - 8.103e-7 degrees for the arc sine, matching both
    // references.
    expectReferenceValues({
        {"asin(1 - 1e-16) in degrees", unary(asinDegree, justBelow), {89.99999918971531}},
        {"acos(1 - 1e-16) in grads", unary(acosGrade, justBelow), {9.003163161571061e-07}},
    });
    // The nearest double to 1 + 1e-16 is exactly 1.0, because the gap between doubles just above 1
    // is about 2.2e-16. Only the exact value shows that this input is out of range.
    const ElementPtr justAbove = rational(10000000000000001, 10000000000000000);
    // Likewise its double is -1.0, but the Rational lies below -1.
    const ElementPtr justBelowMinusOne = rational(-10000000000000001, 10000000000000000);
    expectThrows({
        {"asin(1 + 1e-16) in degrees", unary(asinDegree, justAbove), Thrown::BadArgument, "BAD_RNG",
         context("asinDegree")},
        {"acos(1 + 1e-16) in grads", unary(acosGrade, justAbove), Thrown::BadArgument, "BAD_RNG", context("acosGrade")},
        {"acos(-1 - 1e-16) in degrees", unary(acosDegree, justBelowMinusOne), Thrown::BadArgument, "BAD_RNG",
         context("acosDegree")},
        {"asin(-1 - 1e-16) in grads", unary(asinGrade, justBelowMinusOne), Thrown::BadArgument, "BAD_RNG",
         context("asinGrade")},
    });
}

TEST(TrigonometryDegree, Argument)
{
    // A complex zero gives Error IND with ERR_CALC, while a Floating 0.0 is refused with BAD_VAL
    // in Refusals. arg 1 + i and arg -1 - i are exact at 45 and -135, or 50 and -150 grads.
    expectExact({
        {"arg -3", unary(argDegree, integer(-3)), "Integer 180"},
        {"arg -3 in grads", unary(argGrade, integer(-3)), "Integer 200"},
        {"arg 5", unary(argDegree, integer(5)), "Integer 0"},
        {"arg 2i", unary(argDegree, complex(0, 2)), "Integer 90"},
        {"arg -2i", unary(argDegree, complex(0, -2)), "Integer -90"},
        {"arg -2i in grads", unary(argGrade, complex(0, -2)), "Integer -100"},
        {"arg -1 + 0.0i", unary(argDegree, complex(integer(-1), floating(0.0))), "Integer 180"},
        {"arg 1 + i", unary(argDegree, complex(1, 1)), "Integer 45"},
        {"arg -1 - i", unary(argDegree, complex(-1, -1)), "Integer -135"},
        {"arg 1 + i in grads", unary(argGrade, complex(1, 1)), "Integer 50"},
        {"arg -1 - i in grads", unary(argGrade, complex(-1, -1)), "Integer -150"},
        {"arg of a complex zero", unary(argGrade, complex(integer(0), floating(-0.0))), "Error IND", engine::ERR_CALC},
    });
    // Per its label, -1 + i has quotient -1, which is not taken exactly and goes through radians,
    // so 135 is only compared by closeness.
    expectNear({
        {"arg -1 + i: the quotient -1 goes through radians", unary(argDegree, complex(-1, 1)), 135.0},
        {"arg 2 + i", unary(argDegree, complex(2, 1)), 26.56505117707799},
    });
}

TEST(TrigonometryDegree, Refusals)
{
    // Integer poles are refused by the degree or grade method itself as BadArgument, while
    // Floating poles reach tanRadian as InvalidValue. For the 3e17 rows, each row pins its own
    // exception class, which differs between sinGrade and cosGrade.
    expectThrows({
        {"tan 90", unary(tanDegree, integer(90)), Thrown::BadArgument, "BAD_VAL", context("tanDegree")},
        {"tan 270", unary(tanDegree, integer(270)), Thrown::BadArgument, "BAD_VAL", context("tanDegree")},
        {"tan -90", unary(tanDegree, integer(-90)), Thrown::BadArgument, "BAD_VAL", context("tanDegree")},
        {"tan 90.0 meets the pole test of tanRadian", unary(tanDegree, floating(90.0)), Thrown::InvalidValue, "BAD_VAL",
         context("tanRadian")},
        {"tan 100 grads", unary(tanGrade, integer(100)), Thrown::BadArgument, "BAD_VAL", context("tanGrade")},
        {"tan 300 grads", unary(tanGrade, integer(300)), Thrown::BadArgument, "BAD_VAL", context("tanGrade")},
        {"tan 100.0 grads", unary(tanGrade, floating(100.0)), Thrown::InvalidValue, "BAD_VAL", context("tanRadian")},
        {"sin 3e17", unary(sinDegree, floating(3e17)), Thrown::BadArgument, "TOO_LRGE", context("sinDegree")},
        {"cos 3e17", unary(cosDegree, floating(-3e17)), Thrown::BadArgument, "TOO_LRGE", context("cosDegree")},
        {"tan 3e17", unary(tanDegree, floating(3e17)), Thrown::BadArgument, "TOO_LRGE", context("tanDegree")},
        {"sin 3e17 grads", unary(sinGrade, floating(3e17)), Thrown::InvalidValue, "TOO_LRGE", context("sinGrade")},
        {"cos 3e17 grads", unary(cosGrade, floating(3e17)), Thrown::BadArgument, "TOO_LRGE", context("cosGrade")},
        {"tan 3e17 grads", unary(tanGrade, floating(3e17)), Thrown::InvalidValue, "TOO_LRGE", context("tanGrade")},
        {"sin of a Complex", unary(sinDegree, complex(1, 1)), Thrown::BadArgument, "BAD_TYPE", context("sinDegree")},
        {"cos of an infinity", unary(cosGrade, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("cosGrade")},
        {"asin 2", unary(asinDegree, integer(2)), Thrown::BadArgument, "BAD_RNG", context("asinDegree")},
        {"asin -1.5", unary(asinDegree, floating(-1.5)), Thrown::BadArgument, "BAD_RNG", context("asinDegree")},
        {"acos 3/2", unary(acosGrade, rational(3, 2)), Thrown::BadArgument, "BAD_RNG", context("acosGrade")},
        {"acos -2", unary(acosDegree, integer(-2)), Thrown::BadArgument, "BAD_RNG", context("acosDegree")},
        {"asin of a Complex", unary(asinGrade, complex(0, 1)), Thrown::BadArgument, "BAD_TYPE", context("asinGrade")},
        {"asin of an infinity", unary(asinDegree, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("asinDegree")},
        {"atan of a Complex", unary(atanDegree, complex(1, 1)), Thrown::BadArgument, "BAD_TYPE", context("atanDegree")},
        {"arg 0.0", unary(argDegree, floating(0.0)), Thrown::BadArgument, "BAD_VAL", context("argDegree")},
        {"arg of an infinity", unary(argGrade, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("argGrade")},
        {"null sin", unary(sinDegree, nullptr), Thrown::TechnicalError, "NULLPTR", context("sinDegree")},
        {"null acos", unary(acosGrade, nullptr), Thrown::TechnicalError, "NULLPTR", context("acosGrade")},
        {"null atan", unary(atanGrade, nullptr), Thrown::TechnicalError, "NULLPTR", context("atanGrade")},
        {"null arg", unary(argDegree, nullptr), Thrown::TechnicalError, "NULLPTR", context("argDegree")},
    });
}
