/*
 * Checks the processor's hyperbolic functions and their inverses on Integer, Rational, Floating
 * and Complex operands, including cases that overflow, that leave the real domain, that fall on
 * branch cuts and poles, and that sit at the ends of the double range. Each test builds a table of
 * named cases from unary, which pairs a member-function pointer with an operand. The table then
 * goes to a checker from the support header. The checkers compare against a described result
 * string, near or reference real and imaginary parts, or the exception type, code and context
 * expected.
 */
#include <gtest/gtest.h>

#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;

namespace {

// Pointers to the member functions let each table entry name its operation as data, so one unary
// builder serves all six functions.
const auto sinhOf = &GeneralProcessor::sinh;
const auto coshOf = &GeneralProcessor::cosh;
const auto tanhOf = &GeneralProcessor::tanh;
const auto asinhOf = &GeneralProcessor::asinh;
const auto acoshOf = &GeneralProcessor::acosh;
const auto atanhOf = &GeneralProcessor::atanh;

}  // namespace

// Even an Integer 0 gives "Floating 0", not an Integer, so these functions produce a Floating for
// real results. sinh and cosh of ±1000 overflow to a signed EInfinity and list FLT_OF, while tanh
// 1000 saturates to exactly 1 and lists no flag.
TEST(Hyperbolic, RealOperandsNeverGiveAnExactResult)
{
    expectExact({
        {"sinh 0", unary(sinhOf, integer(0)), "Floating 0"},
        {"cosh 0", unary(coshOf, integer(0)), "Floating 1"},
        {"tanh 0", unary(tanhOf, integer(0)), "Floating 0"},
        {"asinh 0", unary(asinhOf, integer(0)), "Floating 0"},
        {"acosh 1", unary(acoshOf, integer(1)), "Floating 0"},
        {"atanh 0", unary(atanhOf, integer(0)), "Floating 0"},
        {"sinh 1000", unary(sinhOf, integer(1000)), "EInfinity +1", engine::FLT_OF},
        {"sinh -1000", unary(sinhOf, integer(-1000)), "EInfinity -1", engine::FLT_OF},
        {"cosh -1000", unary(coshOf, integer(-1000)), "EInfinity +1", engine::FLT_OF},
        {"tanh 1000", unary(tanhOf, integer(1000)), "Floating 1"},
    });
    // These results are not exact doubles, so only closeness is checked. The operands cover the
    // Integer, Rational and Floating kinds.
    expectNear({
        {"sinh 1", unary(sinhOf, integer(1)), 1.1752011936438014},
        {"tanh 1/2", unary(tanhOf, rational(1, 2)), 0.46211715726000974},
        {"asinh 1.0", unary(asinhOf, floating(1.0)), 0.881373587019543},
        {"acosh 2", unary(acoshOf, integer(2)), 1.3169578969248166},
        {"atanh 0.5", unary(atanhOf, floating(0.5)), 0.5493061443340549},
    });
}

// acosh below 1 and atanh beyond ±1 leave the real domain, so a real operand there gives a Complex
// result.
TEST(Hyperbolic, RealOperandsOutsideTheDomainGiveComplexResults)
{
    // acosh 0 has an exact Integer 0 real part and the double of π/2 as its imaginary part. asinh
    // i reaches the same value from a Complex operand.
    expectExact({
        {"acosh 0", unary(acoshOf, integer(0)), "Complex(Integer 0, Floating 1.5707963267948966)"},
        {"asinh i", unary(asinhOf, complex(0, 1)), "Complex(Integer 0, Floating 1.5707963267948966)"},
    });
    // Each pair is the expected real and imaginary part. atanh 2 and atanh -2 have opposite real
    // parts but the same positive π/2 imaginary part.
    expectNear({
        {"acosh 0.5", unary(acoshOf, floating(0.5)), 0.0, 1.0471975511965979, kFormula},
        {"acosh -2", unary(acoshOf, integer(-2)), 1.3169578969248166, kPi, kFormula},
        {"atanh 2", unary(atanhOf, integer(2)), 0.5493061443340549, kHalfPi, kFormula},
        {"atanh -2: the imaginary part stays positive", unary(atanhOf, integer(-2)), -0.5493061443340549, kHalfPi,
         kFormula},
        {"atanh 3/2", unary(atanhOf, rational(3, 2)), 0.8047189562170503, kHalfPi, kFormula},
    });
}

// acosh x = i acos x on [-1, 1): the real part is exactly zero.
TEST(Hyperbolic, AcoshBelowOneHasAnExactZeroRealPart)
{
    // The loop includes -1.0, the closed end of [-1, 1). There acosh(-1) = iπ, and its real part
    // must still be an exact zero.
    for (const double x : {0.5, -0.9, 0.999999, -1.0}) {
        GeneralProcessor p;
        const ElementPtr result = p.acosh(floating(x));
        // ASSERT ends this iteration before the cast to Complex when the result is of another
        // kind.
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << x << ": " << describe(result);
        EXPECT_EQ(describe(engine::as<engine::Complex>(result).getReal()), "Integer 0") << x;
    }
}

// Near 1 and -1 an exact operand keeps its distance to the unit, which its
// double loses; beyond the unit the real part of atanh is taken without
// cancellation for a Floating too. Values from a 400-bit reference.
TEST(Hyperbolic, ExactOperandsNearTheUnitKeepTheirAccuracy)
{
    // An expected list with one entry means a real result; with two, the second is the imaginary
    // part. For example, 999999999/1000000000 lies inside (-1, 1), so its atanh is real.
    // 1000000001/1000000000 lies beyond, so its atanh gains an imaginary π/2.
    expectReferenceValues({
        {"atanh -1.0000000074505806", unary(atanhOf, floating(-1.0000000074505806)), {-9.704060529701879, kHalfPi}},
        {"atanh 1000000001/1000000000",
         unary(atanhOf, rational(1000000001, 1000000000)),
         {10.708206509003178, kHalfPi}},
        {"atanh -1000000001/1000000000",
         unary(atanhOf, rational(-1000000001, 1000000000)),
         {-10.708206509003178, kHalfPi}},
        {"atanh 1001/1000", unary(atanhOf, rational(1001, 1000)), {3.8007011672918667, kHalfPi}},
        {"atanh 999999999/1000000000", unary(atanhOf, rational(999999999, 1000000000)), {10.708206508503178}},
        {"atanh -999/1000", unary(atanhOf, rational(-999, 1000)), {-3.8002011672502}},
        {"acosh 1000000001/1000000000", unary(acoshOf, rational(1000000001, 1000000000)), {4.472135954626901e-05}},
        {"acosh 1001/1000", unary(acoshOf, rational(1001, 1000)), {0.04471763360830931}},
        {"acosh -1000000001/1000000000",
         unary(acoshOf, rational(-1000000001, 1000000000)),
         {4.472135954626901e-05, kPi}},
        {"acosh 999999999/1000000000", unary(acoshOf, rational(999999999, 1000000000)), {0.0, 4.472135955372257e-05}},
        {"acosh -999999999/1000000000", unary(acoshOf, rational(-999999999, 1000000000)), {0.0, 3.1415479322302393}},
    });
}

// An exact operand whose double is 1 or -1 lies inside or beyond the unit by
// its exact value, and its result comes from its exact distance to the unit;
// only an exact 1 or -1 is a pole. Values from mpmath at 300 bits.
TEST(Hyperbolic, ExactOperandsNextToTheUnitAreDecidedByTheirValue)
{
    // Both operands are held as exact Rationals, and justAbove is reused for atanh and for acosh.
    // As a worked check, atanh(1 - 1e-16) ≈ ½·ln(2/1e-16) = ½·(0.693 + 36.841) ≈ 18.767, and
    // acosh(1 + 1e-16) ≈ √(2·1e-16) ≈ 1.414e-8.
    const ElementPtr justBelow = rational(9999999999999999, 10000000000000000);
    const ElementPtr justAbove = rational(10000000000000001, 10000000000000000);
    expectReferenceValues({
        {"atanh(1 - 1e-16)", unary(atanhOf, justBelow), {18.767254334232337}},
        {"atanh(1 - 1e-18)", unary(atanhOf, rational(999999999999999999, 1000000000000000000)), {21.069839427226384}},
        {"atanh(-1 + 1e-16)", unary(atanhOf, rational(-9999999999999999, 10000000000000000)), {-18.767254334232337}},
        {"atanh(1 + 1e-16)", unary(atanhOf, justAbove), {18.767254334232337, kHalfPi}},
        {"acosh(1 + 1e-16)", unary(acoshOf, justAbove), {1.414213562373095e-08}},
        {"acosh(-1 - 1e-16)",
         unary(acoshOf, rational(-10000000000000001, 10000000000000000)),
         {1.414213562373095e-08, kPi}},
        {"acosh(-1 + 1e-16)",
         unary(acoshOf, rational(-9999999999999999, 10000000000000000)),
         {0.0, 3.1415926394476577}},
    });
    // Below 1 the real part is an exact zero.
    expectExact({
        {"acosh(1 - 1e-16)", unary(acoshOf, justBelow), "Complex(Integer 0, Floating 1.414213562373095e-08)"},
    });
    // The pole is decided by the exact value. A Rational -1/1 is refused, and so is a Complex
    // whose exact real part is 1 beside a Floating 0.0 imaginary part.
    expectThrows({
        {"atanh of the Rational -1/1", unary(atanhOf, rational(-1, 1)), Thrown::InvalidValue, "BAD_VAL",
         context("atanh")},
        {"atanh 1 + 0.0i", unary(atanhOf, complex(integer(1), floating(0.0))), Thrown::InvalidValue, "BAD_VAL",
         context("atanh")},
    });
}

// The operands are Complex values with Integer parts. The expected values are pairs of real and
// imaginary parts.
TEST(Hyperbolic, ComplexOperands)
{
    expectNear({
        {"sinh(1 + i)", unary(sinhOf, complex(1, 1)), 0.6349639147847361, 1.2984575814159773, kFormula},
        {"cosh(1 + i)", unary(coshOf, complex(1, 1)), 0.8337300251311491, 0.9888977057628651, kFormula},
        {"tanh(1 + i)", unary(tanhOf, complex(1, 1)), 1.0839233273386946, 0.2717525853195118, kFormula},
        {"asinh(1 + i)", unary(asinhOf, complex(1, 1)), 1.0612750619050357, 0.6662394324925153, kFormula},
        {"acosh(1 + i)", unary(acoshOf, complex(1, 1)), 1.0612750619050357, 0.9045568943023813, kFormula},
        {"atanh(1 + i)", unary(atanhOf, complex(1, 1)), 0.40235947810852507, 1.0172219678978514, kFormula},
        // A Floating 0.0 imaginary part keeps the result complex.
        {"cosh i", unary(coshOf, complex(0, 1)), 0.5403023058681398, 0.0},
    });
}

// Each part keeps its own digits where the logarithmic formulas cancel: a part
// tiny beside the other, an operand right beside a branch point, a large one.
// Values from mpmath at 4000 bits.
TEST(Hyperbolic, ComplexOperandsKeepEveryPart)
{
    // For tiny z, asinh z ≈ z and atanh z ≈ z, so the expected parts equal the operand's parts.
    // For large z, atanh z ≈ 1/z + iπ/2, which gives the 1e-300 real part of atanh(1e300 +
    // 1e-10i). For acosh(1 + 1e-10i) ≈ √(2e-10·i) = 1.414e-5·e^{iπ/4}, each part comes out near
    // 1e-5.
    expectReferenceValues({
        {"asinh(1e-20 + 1e-30i)", unary(asinhOf, complex(floating(1e-20), floating(1e-30))), {1e-20, 1e-30}},
        {"asinh(2^-53 - 4.47e-197i)",
         unary(asinhOf, complex(floating(1.1102230246251564e-16), floating(-4.4694636209920476e-197))),
         {1.1102230246251564e-16, -4.4694636209920476e-197}},
        {"asinh(0.5 - 1e-25i)",
         unary(asinhOf, complex(floating(0.5), floating(-1e-25))),
         {0.48121182505960347, -8.944271909999159e-26}},
        {"atanh(1e-20 + 1e-30i)", unary(atanhOf, complex(floating(1e-20), floating(1e-30))), {1e-20, 1e-30}},
        {"atanh(6.12e-17 - 4.47e-197i)",
         unary(atanhOf, complex(floating(6.123233995736766e-17), floating(-4.469463620992048e-197))),
         {6.123233995736766e-17, -4.469463620992048e-197}},
        {"atanh(1 + 1e-200i)",
         unary(atanhOf, complex(floating(1.0), floating(1e-200))),
         {230.60508288968455, 0.7853981633974483}},
        {"atanh(1e300 + 1e-10i)", unary(atanhOf, complex(floating(1e300), floating(1e-10))), {1e-300, kHalfPi}},
        {"atanh(3e100 + 1e200i)", unary(atanhOf, complex(floating(3e100), floating(1e200))), {3e-300, kHalfPi}},
        {"acosh(1e-20 + 1e-30i)", unary(acoshOf, complex(floating(1e-20), floating(1e-30))), {1e-30, kHalfPi}},
        {"acosh(1 + 1e-10i)",
         unary(acoshOf, complex(floating(1.0), floating(1e-10))),
         {1.0000000000083334e-05, 9.999999999916666e-06}},
        // The real part is the exact Rational 1 + 1e-16, whose double is 1.
        {"atanh((1 + 1e-16) + 0.0i)",
         unary(atanhOf, complex(rational(10000000000000001, 10000000000000000), floating(0.0))),
         {18.767254334232337, kHalfPi}},
    });
}

// On a branch cut a zero imaginary part takes the side that matches the real
// operand there; a part that vanishes for an exact operand is an exact zero.
TEST(Hyperbolic, ComplexOperandsOnTheCuts)
{
    // asinh(±2i) has real part ±ln(2 + √3) ≈ ±1.3169, and its imaginary part follows the sign of
    // the operand. atanh(-2 + 0.0i) keeps the positive π/2 that the real atanh -2 gives.
    expectReferenceValues({
        {"asinh 2i", unary(asinhOf, complex(0, 2)), {1.3169578969248168, kHalfPi}},
        {"asinh -2i", unary(asinhOf, complex(0, -2)), {-1.3169578969248168, -kHalfPi}},
        {"atanh(2 + 0.0i)", unary(atanhOf, complex(integer(2), floating(0.0))), {0.5493061443340549, kHalfPi}},
        {"atanh(-2 + 0.0i)", unary(atanhOf, complex(integer(-2), floating(0.0))), {-0.5493061443340549, kHalfPi}},
        {"acosh(-2 + 0.0i)", unary(acoshOf, complex(integer(-2), floating(0.0))), {1.3169578969248168, kPi}},
        {"acosh(0.5 + 0.0i)", unary(acoshOf, complex(floating(0.5), floating(0.0))), {0.0, 1.0471975511965979}},
    });
    // For a purely imaginary exact operand, asinh(iy) = i·asin y when |y| ≤ 1, and atanh(iy) =
    // i·atan y. The real part therefore vanishes and must come out as an exact zero.
    expectExactZeroRealParts({
        {"asinh i/2", unary(asinhOf, complex(integer(0), rational(1, 2)))},
        {"asinh i", unary(asinhOf, complex(0, 1))},
        {"atanh i/2", unary(atanhOf, complex(integer(0), rational(1, 2)))},
        {"atanh 3i", unary(atanhOf, complex(0, 3))},
    });
}

// Refusals carry the context of the routine that detects them. The large imaginary angle of tanh
// and cosh is rejected inside sinRadian or cosRadian with TOO_LRGE, not by the hyperbolic function
// itself. Infinities are refused as BAD_TYPE rather than evaluated, and null operands give
// TechnicalError NULLPTR.
TEST(Hyperbolic, Refusals)
{
    expectThrows({
        {"atanh 1", unary(atanhOf, integer(1)), Thrown::InvalidValue, "BAD_VAL", context("atanh")},
        {"atanh -1.0", unary(atanhOf, floating(-1.0)), Thrown::InvalidValue, "BAD_VAL", context("atanh")},
        {"atanh 1 + 0.0i", unary(atanhOf, complex(integer(1), floating(0.0))), Thrown::InvalidValue, "BAD_VAL",
         context("atanh")},
        {"atanh -1 + 0i", unary(atanhOf, complex(-1, 0)), Thrown::InvalidValue, "BAD_VAL", context("atanh")},
        {"tanh(0 + 2^52 i): the angle reaches the guard", unary(tanhOf, complex(0, 4503599627370496)),
         Thrown::BadArgument, "TOO_LRGE", context("sinRadian")},
        {"cosh(1 + 2^52 i)", unary(coshOf, complex(1, 4503599627370496)), Thrown::BadArgument, "TOO_LRGE",
         context("cosRadian")},
        {"sinh of a string", unary(sinhOf, string("x")), Thrown::BadArgument, "BAD_TYPE", context("sinh")},
        {"cosh of an infinity", unary(coshOf, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("cosh")},
        {"acosh of an infinity", unary(acoshOf, infinity(-1)), Thrown::BadArgument, "BAD_TYPE", context("acosh")},
        {"atanh of a Boolean", unary(atanhOf, boolean(false)), Thrown::BadArgument, "BAD_TYPE", context("atanh")},
        {"null tanh", unary(tanhOf, nullptr), Thrown::TechnicalError, "NULLPTR", context("tanh")},
        {"null acosh", unary(acoshOf, nullptr), Thrown::TechnicalError, "NULLPTR", context("acosh")},
    });
}

// The inverse functions of a Complex whose modulus passes the largest double,
// or whose parts lie below the normal range, the hyperbolic tangent next to its
// poles, and sinh and cosh whose e^|a| alone passes the range. Values from
// mpmath at 3000 bits.
TEST(Hyperbolic, ComplexOperandsAtBothEndsOfTheRange)
{
    // The expected parts are written as hexadecimal double literals, so each reference value is
    // one exact double; the subnormal results use the 0x0.…p-1022 form. sinh(710.6 + iπ/4) is
    // finite, although e^710.6 is beyond the double range, because halving and the cos and sin
    // factors bring each part back below the maximum. For cosh(-710.6 + iπ/4), the imaginary part
    // is sinh(-710.6)·sin(π/4), which makes it negative.
    expectReferenceValues({
        {"asinh(1.5e+308+1.5e+308i)",
         unary(asinhOf, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.6352193736027p+9, 0x1.921fb54442d18p-1}},
        {"acosh(1.5e+308+1.5e+308i)",
         unary(acoshOf, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.6352193736027p+9, 0x1.921fb54442d18p-1}},
        {"asinh(-1e+308-1.7e+308i)",
         unary(asinhOf, floatingComplex(-1e+308, -1.7e+308)),
         {-0x1.6348c6965535cp+9, -0x1.0a00a3bce369fp+0}},
        {"acosh(-1.7e+308+1e-300i)",
         unary(acoshOf, floatingComplex(-1.7e+308, 1e-300)),
         {0x1.6335c209c2e17p+9, 0x1.921fb54442d18p+1}},
        {"asinh(2e-320-1e-321i)",
         unary(asinhOf, floatingComplex(2e-320, -1e-321)),
         {0x0.0000000000fd0p-1022, -0x0.00000000000cap-1022}},
        {"acosh(1e-320+1e-320i)",
         unary(acoshOf, floatingComplex(1e-320, 1e-320)),
         {0x0.00000000007e8p-1022, 0x1.921fb54442d18p+0}},
        {"acosh(-3e-321-1e-320i)",
         unary(acoshOf, floatingComplex(-3e-321, -1e-320)),
         {0x0.00000000007e8p-1022, -0x1.921fb54442d18p+0}},
        {"tanh at the pole i pi/2: the value at the double nearest it",
         unary(tanhOf, floatingComplex(0.0, 1.5707963267948966)),
         {0.0, 0x1.d02967c31cdb5p+53}},
        {"tanh(0.0001780067061734507+1.5690561442970854i)",
         unary(tanhOf, floatingComplex(0.0001780067061734507, 1.5690561442970854)),
         {0x1.d163b11b6f99ep+5, 0x1.1c59bd9057218p+9}},
        {"tanh(1e-10-4.71238898038469i)",
         unary(tanhOf, floatingComplex(1e-10, -4.71238898038469)),
         {0x1.2a05f1fffbae4p+33, -0x1.1f06ced5b810dp+14}},
        {"sinh(710.6+0.7853981633974483i)",
         unary(sinhOf, floatingComplex(710.6, 0.7853981633974483)),
         {0x1.99e4104078e15p+1023, 0x1.99e4104078e15p+1023}},
        {"cosh(-710.6+0.7853981633974483i)",
         unary(coshOf, floatingComplex(-710.6, 0.7853981633974483)),
         {0x1.99e4104078e15p+1023, -0x1.99e4104078e15p+1023}},
    });
}
