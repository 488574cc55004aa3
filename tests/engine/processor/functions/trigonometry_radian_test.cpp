/*
 * Checks the radian-mode trigonometric functions of GeneralProcessor: sine, cosine, tangent, their
 * inverses and the argument of a number. Each case pairs a member pointer with its operand through
 * unary and then compares the outcome. Exact cases compare the described result text. Approximate
 * cases compare a double or a pair of parts within a tolerance, and reference cases compare
 * high-precision values. Refusals compare the thrown exception kind, the message key and the
 * function named as context.
 */
#include <gtest/gtest.h>

#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;

namespace {

// Member pointers let every case below name the function under test once and hand it to unary
// together with a freshly built operand.
const auto sinRadian = &GeneralProcessor::sinRadian;
const auto cosRadian = &GeneralProcessor::cosRadian;
const auto tanRadian = &GeneralProcessor::tanRadian;
const auto asinRadian = &GeneralProcessor::asinRadian;
const auto acosRadian = &GeneralProcessor::acosRadian;
const auto atanRadian = &GeneralProcessor::atanRadian;
const auto argRadian = &GeneralProcessor::argRadian;

}  // namespace

TEST(TrigonometryRadian, ExactResults)
{
    // An exact zero operand keeps an Integer result for sin, cos, tan and atan, while a Floating
    // zero gives a Floating zero; asin 0 and acos 1 come back as Floating although their value is
    // zero. The unsigned infinity, sign 0, has no arc tangent and reports ERR_CALC, as does the
    // argument of a complex zero. A positive real has argument Integer 0 and a negative one pi; a
    // negative zero imaginary part still gives +pi for -1, so the sign of a zero part does not
    // pick a side of the cut.
    expectExact({
        {"sin 0", unary(sinRadian, integer(0)), "Integer 0"},
        {"cos 0", unary(cosRadian, integer(0)), "Integer 1"},
        {"tan 0", unary(tanRadian, integer(0)), "Integer 0"},
        {"atan 0", unary(atanRadian, integer(0)), "Integer 0"},
        {"sin 0.0", unary(sinRadian, floating(0.0)), "Floating 0"},
        {"asin 0 has no exact value", unary(asinRadian, integer(0)), "Floating 0"},
        {"acos 1", unary(acosRadian, integer(1)), "Floating 0"},
        {"atan +inf", unary(atanRadian, infinity(1)), "Floating 1.5707963267948966"},
        {"atan -inf", unary(atanRadian, infinity(-1)), "Floating -1.5707963267948966"},
        {"atan of the unsigned infinity", unary(atanRadian, infinity(0)), "Error IND", engine::ERR_CALC},
        {"arg 5", unary(argRadian, integer(5)), "Integer 0"},
        {"arg 1/3", unary(argRadian, rational(1, 3)), "Integer 0"},
        {"arg -2.5", unary(argRadian, floating(-2.5)), "Floating 3.1415926535897931"},
        {"arg of a complex zero", unary(argRadian, complex(integer(0), floating(0.0))), "Error IND", engine::ERR_CALC},
        {"arg i", unary(argRadian, complex(0, 1)), "Floating 1.5707963267948966"},
        {"arg -i", unary(argRadian, complex(0, -1)), "Floating -1.5707963267948966"},
        {"arg -1 + 0.0i", unary(argRadian, complex(integer(-1), floating(0.0))), "Floating 3.1415926535897931"},
        {"arg -1 - 0.0i is still +pi", unary(argRadian, complex(integer(-1), floating(-0.0))),
         "Floating 3.1415926535897931"},
    });
}

TEST(TrigonometryRadian, RealOperandsThroughTheLibrary)
{
    // Real operands without an exact result are compared within a tolerance. For tan pi the
    // multiple of pi/2 is k = 2, which is even and so no pole, and the result is the small residue
    // left by rounding pi to a double, about -1.2e-16. By its label, the Integer 11 is not run
    // through the pole test at all.
    expectNear({
        {"sin 1", unary(sinRadian, integer(1)), 0.8414709848078965},
        {"cos 1/2", unary(cosRadian, rational(1, 2)), 0.8775825618903728},
        {"tan pi: k = 2 is no pole", unary(tanRadian, floating(kPi)), -1.2246467991473532e-16},
        {"tan 11 takes no pole test", unary(tanRadian, integer(11)), -225.95084645419513},
        {"asin 1.0", unary(asinRadian, floating(1.0)), kHalfPi},
        {"asin 1/2", unary(asinRadian, rational(1, 2)), 0.5235987755982989},
        {"acos -0.5", unary(acosRadian, floating(-0.5)), 2.0943951023931957},
        {"acos -1", unary(acosRadian, integer(-1)), kPi},
        {"atan 1/2", unary(atanRadian, rational(1, 2)), 0.4636476090008061},
        {"arg 1 + i", unary(argRadian, complex(1, 1)), 0.7853981633974483},
        {"arg -1 + i", unary(argRadian, complex(-1, 1)), 2.356194490192345},
        {"arg -1 - i", unary(argRadian, complex(-1, -1)), -2.356194490192345},
        {"arg 1/2 - 1/2 i", unary(argRadian, complex(rational(1, 2), rational(-1, 2))), -0.7853981633974483},
    });
    // Just below the guard the sine is still computed.
    GeneralProcessor p;
    // 4503599627370495 is 2^52 - 1, one below the operand 2^52 that Refusals shows being rejected,
    // so the sine must still return a Floating here.
    EXPECT_TRUE(p.sinRadian(integer(4503599627370495))->isType(engine::ElementType::Floating));
}

TEST(TrigonometryRadian, ComplexOperands)
{
    // Complex cases give the expected real and imaginary parts and use the kFormula tolerance. For
    // example, sin(1 + i) = sin 1 cosh 1 + i cos 1 sinh 1 = 0.84147 · 1.54308 + i 0.54030 ·
    // 1.17520 = 1.29846 + 0.63496i. The cos i case lists one value because its result is expected
    // to be real.
    expectNear({
        {"sin(1 + i)", unary(sinRadian, complex(1, 1)), 1.2984575814159773, 0.6349639147847361, kFormula},
        {"cos(1 + i)", unary(cosRadian, complex(1, 1)), 0.8337300251311491, -0.9888977057628651, kFormula},
        {"tan(1 + i)", unary(tanRadian, complex(1, 1)), 0.2717525853195118, 1.0839233273386946, kFormula},
        {"atan(1 + i)", unary(atanRadian, complex(1, 1)), 1.0172219678978514, 0.40235947810852507, kFormula},
        {"asin(1 + i)", unary(asinRadian, complex(1, 1)), 0.6662394324925153, 1.0612750619050357, kFormula},
        {"acos(1 + i)", unary(acosRadian, complex(1, 1)), 0.9045568943023813, -1.0612750619050357, kFormula},
        // cos(i) is real: sin 0 is an exact 0 and the imaginary part drops away.
        {"cos i", unary(cosRadian, complex(0, 1)), 1.5430806348152437},
    });
}

TEST(TrigonometryRadian, InverseSineAndCosineContinueBeyondOne)
{
    // Beyond [-1, 1] asin and acos continue into the complex plane instead of refusing. asin 2 =
    // pi/2 - i ln(2 + sqrt 3), and ln 3.7320508 = 1.3169579. acos x = pi/2 - asin x then gives
    // acos 2 = 0 + 1.3169579i and acos -2 = pi - 1.3169579i. The sign of the imaginary part
    // follows the sign of the operand.
    expectNear({
        {"asin 2", unary(asinRadian, integer(2)), kHalfPi, -1.3169578969248166, kFormula},
        {"asin -2", unary(asinRadian, integer(-2)), -kHalfPi, 1.3169578969248166, kFormula},
        {"acos 2", unary(acosRadian, integer(2)), 0.0, 1.3169578969248166, kFormula},
        {"acos -2", unary(acosRadian, integer(-2)), kPi, -1.3169578969248166, kFormula},
        {"asin 1.5", unary(asinRadian, floating(1.5)), kHalfPi, -0.9624236501192069, kFormula},
        {"acos 3/2", unary(acosRadian, rational(3, 2)), 0.0, 0.9624236501192069, kFormula},
    });
    // A large Integer needs no square on the way, so nothing overflows.
    GeneralProcessor p;
    // For x = 4e9, x squared would be 1.6e19, past the signed 64-bit range. The imaginary part
    // matches -ln(2x) = -ln 8e9 = -22.8027, and a flags value of 0 shows that no overflow was
    // raised on the way.
    const ElementPtr result = p.asinRadian(integer(4000000000));
    EXPECT_EQ(p.getFlags(), 0);
    ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << describe(result);
    EXPECT_NEAR(partValue(engine::as<engine::Complex>(result).getReal()), kHalfPi, 1e-12);
    EXPECT_NEAR(partValue(engine::as<engine::Complex>(result).getImaginary()), -22.80270737862625, 1e-10);
}

// Near 1 and -1 an exact operand keeps its distance to the unit, which its
// double loses. Values from a 400-bit reference.
TEST(TrigonometryRadian, ExactOperandsNearTheUnitKeepTheirAccuracy)
{
    // Each expected list holds the real part, then the imaginary part if there is one; a single
    // value means a real result. For x = 1 + 1e-9, asin has imaginary part -sqrt(2 · 1e-9) =
    // -4.4721e-5 to first order. For -1001/1000, sqrt(2 · 1e-3) gives about 0.0447 in the same
    // way.
    expectReferenceValues({
        {"asin 1000000001/1000000000",
         unary(asinRadian, rational(1000000001, 1000000000)),
         {kHalfPi, -4.472135954626901e-05}},
        {"asin -1000000001/1000000000",
         unary(asinRadian, rational(-1000000001, 1000000000)),
         {-kHalfPi, 4.472135954626901e-05}},
        {"acos 1000000001/1000000000",
         unary(acosRadian, rational(1000000001, 1000000000)),
         {0.0, 4.472135954626901e-05}},
        {"acos -1001/1000", unary(acosRadian, rational(-1001, 1000)), {kPi, -0.04471763360830931}},
        {"asin 999999999/1000000000", unary(asinRadian, rational(999999999, 1000000000)), {1.570751605435343}},
        {"asin -999/1000", unary(asinRadian, rational(-999, 1000)), {-1.526071239626163}},
        {"acos 999999999/1000000000", unary(acosRadian, rational(999999999, 1000000000)), {4.472135955372257e-05}},
        {"acos -999999999/1000000000", unary(acosRadian, rational(-999999999, 1000000000)), {3.1415479322302393}},
        {"acos 999/1000", unary(acosRadian, rational(999, 1000)), {0.044725087168733434}},
    });
}

// Near a multiple of pi/2 the rest of a Rational's rounding moves the sine,
// cosine or tangent by as much as the double's own value. Values from a
// 200-bit reference.
TEST(TrigonometryRadian, ExactOperandsNearMultiplesOfAQuarterTurnKeepTheirAccuracy)
{
    // 355/113 exceeds pi by about 2.6676e-7, so its sine is minus that gap. The other fractions
    // approximate pi or pi/2 more closely, down to a sine near 7.8e-17, which is where rounding
    // the fraction to a double would matter as much as the answer itself. Near pi/2 the tangent
    // grows large, 2.04e11 for 157079632679/10^11.
    expectReferenceValues({
        {"sin 355/113", unary(sinRadian, rational(355, 113)), {-2.6676418906241917e-07}},
        {"sin -312689/99532", unary(sinRadian, rational(-312689, 99532)), {2.914338493485692e-11}},
        {"sin 245850922/78256779", unary(sinRadian, rational(245850922, 78256779)), {7.817936619907544e-17}},
        {"cos 1570796326794897/10^15",
         unary(cosRadian, rational(1570796326794897, 1000000000000000)),
         {-3.8076867830836023e-16}},
        {"cos 3/2", unary(cosRadian, rational(3, 2)), {0.0707372016677029}},
        {"tan 103993/33102", unary(tanRadian, rational(103993, 33102)), {-5.778906343903818e-10}},
        {"tan 157079632679/10^11", unary(tanRadian, rational(157079632679, 100000000000)), {204222536562.24783}},
    });
}

// An exact operand whose double is 1 or -1 lies inside or beyond [-1, 1] by its
// exact value, and its result comes from its exact distance to the unit.
// Values from mpmath at 300 bits.
TEST(TrigonometryRadian, ExactOperandsNextToTheUnitAreDecidedByTheirValue)
{
    // Both fractions round to the double 1.0, so only their exact value shows that justAbove lies
    // outside the unit and justBelow inside it. For justAbove, asin has imaginary part -sqrt(2 ·
    // 1e-16) = -1.414e-8, and for justBelow acos is that same 1.414e-8 as a real value.
    const ElementPtr justAbove = rational(10000000000000001, 10000000000000000);
    const ElementPtr justBelow = rational(9999999999999999, 10000000000000000);
    expectReferenceValues({
        {"asin(1 + 1e-16)", unary(asinRadian, justAbove), {kHalfPi, -1.414213562373095e-08}},
        {"asin(-1 - 1e-16)",
         unary(asinRadian, rational(-10000000000000001, 10000000000000000)),
         {-kHalfPi, 1.414213562373095e-08}},
        {"acos(-1 - 1e-16)",
         unary(acosRadian, rational(-10000000000000001, 10000000000000000)),
         {kPi, -1.414213562373095e-08}},
        {"asin(1 - 1e-16)", unary(asinRadian, justBelow), {1.570796312652761}},
        {"acos(1 - 1e-16)", unary(acosRadian, justBelow), {1.414213562373095e-08}},
        {"acos(-1 + 1e-16)", unary(acosRadian, rational(-9999999999999999, 10000000000000000)), {3.1415926394476577}},
    });
    // acos just above 1 keeps an exact Integer 0 real part, so its outcome is checked as text
    // rather than within a tolerance.
    expectExact({
        {"acos(1 + 1e-16)", unary(acosRadian, justAbove), "Complex(Integer 0, Floating 1.414213562373095e-08)"},
    });
}

// Just below 1 with a numerator and denominator that add past the 64-bit
// range: x + 1 is positive all the same, so x lies inside the unit. Values from
// mpmath at 50 digits.
TEST(TrigonometryRadian, AnOperandWhoseTermsAddPastTheRangeLiesWithinTheUnit)
{
    // The denominator is 2^63 - 1, so numerator plus denominator passes the signed 64-bit range.
    // Here 1 - x = 2/(2^63 - 1), and acos x is about sqrt(2(1 - x)) = 6.585e-10. acosh of this x
    // has real part 0 and imaginary part equal to acos x. atanh x = 0.5 ln((1 + x)/(1 - x)) is
    // about 0.5 ln(2^63 - 1) = 21.83.
    const ElementPtr justBelowOne = rational(9223372036854775805, 9223372036854775807);
    expectReferenceValues({
        {"asin", unary(asinRadian, justBelowOne), {1.57079632613635211124860244492}},
        {"acos", unary(acosRadian, justBelowOne), {6.58544507982719246718989818041e-10}},
        {"acosh", unary(&GeneralProcessor::acosh, justBelowOne), {0.0, 6.58544507982719246718989818041e-10}},
        {"atanh", unary(&GeneralProcessor::atanh, justBelowOne), {21.8341361876382772465343916087}},
    });
}

// Each part keeps its own digits where the logarithmic formulas cancel.
// Values from mpmath at 4000 bits.
TEST(TrigonometryRadian, InverseFunctionsOfComplexOperandsKeepEveryPart)
{
    // For tiny z, asin z and atan z are close to z, so both parts must come back whole, 1e-20 and
    // 1e-30, rather than the smaller one being lost. For 1e300i, asin has imaginary part ln(2 ·
    // 1e300) = 691.47. The last case lies just past the pole of atan at i, with real part -pi/2.
    expectReferenceValues({
        {"asin(1e-20 + 1e-30i)", unary(asinRadian, complex(floating(1e-20), floating(1e-30))), {1e-20, 1e-30}},
        {"acos(1e-20 + 1e-30i)", unary(acosRadian, complex(floating(1e-20), floating(1e-30))), {kHalfPi, -1e-30}},
        {"atan(1e-30 + 1e-20i)", unary(atanRadian, complex(floating(1e-30), floating(1e-20))), {1e-30, 1e-20}},
        {"asin(1 + 1e-10i)",
         unary(asinRadian, complex(floating(1.0), floating(1e-10))),
         {1.5707863267948967, 1.0000000000083334e-05}},
        {"acos(1 + 1e-10i)",
         unary(acosRadian, complex(floating(1.0), floating(1e-10))),
         {9.999999999916666e-06, -1.0000000000083334e-05}},
        {"asin(1e-300 + 1e300i)",
         unary(asinRadian, complex(floating(1e-300), floating(1e300))),
         {0.0, 691.4686750787737}},
        {"atan(1e-25 + 2i)", unary(atanRadian, complex(floating(1e-25), floating(2.0))), {kHalfPi, 0.5493061443340549}},
        // The imaginary part is the exact Rational 1 + 1e-16, whose double is 1: no pole.
        {"atan i(1 + 1e-16)",
         unary(atanRadian, complex(integer(0), rational(10000000000000001, 10000000000000000))),
         {-kHalfPi, 18.767254334232337}},
    });
    // On a cut a zero imaginary part gives the values of the real operand.
    expectReferenceValues({
        {"asin(2 + 0.0i)", unary(asinRadian, complex(integer(2), floating(0.0))), {kHalfPi, -1.3169578969248168}},
        {"asin(-2 + 0.0i)", unary(asinRadian, complex(integer(-2), floating(0.0))), {-kHalfPi, 1.3169578969248168}},
        {"acos(2 + 0.0i)", unary(acosRadian, complex(integer(2), floating(0.0))), {0.0, 1.3169578969248168}},
        {"acos(-2 + 0.0i)", unary(acosRadian, complex(integer(-2), floating(0.0))), {kPi, -1.3169578969248168}},
        {"atan 2i", unary(atanRadian, complex(0, 2)), {-kHalfPi, 0.5493061443340549}},
        {"atan -2i", unary(atanRadian, complex(0, -2)), {-kHalfPi, -0.5493061443340549}},
    });
    // For purely imaginary operands, asin and atan (within ±i) are purely imaginary. These results
    // must therefore carry an exact zero real part, not a rounding residue.
    expectExactZeroRealParts({
        {"asin i/2", unary(asinRadian, complex(integer(0), rational(1, 2)))},
        {"atan i/2", unary(atanRadian, complex(integer(0), rational(1, 2)))},
        {"asin 3i", unary(asinRadian, complex(0, 3))},
    });
}

TEST(TrigonometryRadian, Refusals)
{
    // The sine and cosine refuse a magnitude from 2^52 = 4503599627370496 on, and 1e16 lies above
    // it. tan also refuses an operand on an odd multiple of pi/2, whether a double or a Rational,
    // and its complex form names sinRadian as the refusing context. atan refuses its poles ±i, and
    // arg refuses a zero of either sign and an infinity. Wrong types give BAD_TYPE, and a null
    // operand gives TechnicalError NULLPTR.
    expectThrows({
        {"sin 2^52", unary(sinRadian, integer(4503599627370496)), Thrown::BadArgument, "TOO_LRGE",
         context("sinRadian")},
        {"sin -2^52", unary(sinRadian, integer(-4503599627370496)), Thrown::BadArgument, "TOO_LRGE",
         context("sinRadian")},
        {"cos 1e16", unary(cosRadian, floating(1e16)), Thrown::BadArgument, "TOO_LRGE", context("cosRadian")},
        {"tan 1e16", unary(tanRadian, floating(1e16)), Thrown::InvalidValue, "TOO_LRGE", context("tanRadian")},
        {"tan pi/2", unary(tanRadian, floating(kHalfPi)), Thrown::InvalidValue, "BAD_VAL", context("tanRadian")},
        {"tan 3pi/2", unary(tanRadian, floating(4.71238898038469)), Thrown::InvalidValue, "BAD_VAL",
         context("tanRadian")},
        {"tan -pi/2", unary(tanRadian, floating(-kHalfPi)), Thrown::InvalidValue, "BAD_VAL", context("tanRadian")},
        {"tan of a Rational at pi/2", unary(tanRadian, rational(1570796326794896619, 1000000000000000000)),
         Thrown::BadArgument, "BAD_VAL", context("tanRadian")},
        {"tan(2^52 + i): the real part reaches the guard", unary(tanRadian, complex(4503599627370496, 1)),
         Thrown::BadArgument, "TOO_LRGE", context("sinRadian")},
        {"atan i", unary(atanRadian, complex(0, 1)), Thrown::InvalidValue, "BAD_VAL", context("atanRadian")},
        {"atan -i", unary(atanRadian, complex(floating(0.0), floating(-1.0))), Thrown::InvalidValue, "BAD_VAL",
         context("atanRadian")},
        {"arg 0", unary(argRadian, integer(0)), Thrown::BadArgument, "BAD_VAL", context("argRadian")},
        {"arg -0.0", unary(argRadian, floating(-0.0)), Thrown::BadArgument, "BAD_VAL", context("argRadian")},
        {"arg +inf", unary(argRadian, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("argRadian")},
        {"sin of a string", unary(sinRadian, string("x")), Thrown::BadArgument, "BAD_TYPE", context("sinRadian")},
        {"cos of an infinity", unary(cosRadian, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("cosRadian")},
        {"tan of a Boolean", unary(tanRadian, boolean(true)), Thrown::BadArgument, "BAD_TYPE", context("tanRadian")},
        {"asin of an infinity", unary(asinRadian, infinity(1)), Thrown::BadArgument, "BAD_TYPE", context("asinRadian")},
        {"acos of a byte", unary(acosRadian, binary8(1)), Thrown::BadArgument, "BAD_TYPE", context("acosRadian")},
        {"atan of a string", unary(atanRadian, string("1")), Thrown::BadArgument, "BAD_TYPE", context("atanRadian")},
        {"null sin", unary(sinRadian, nullptr), Thrown::TechnicalError, "NULLPTR", context("sinRadian")},
        {"null acos", unary(acosRadian, nullptr), Thrown::TechnicalError, "NULLPTR", context("acosRadian")},
        {"null arg", unary(argRadian, nullptr), Thrown::TechnicalError, "NULLPTR", context("argRadian")},
    });
}

// The inverse sine and cosine of a Complex whose modulus passes the largest
// double, or whose parts lie below the normal range. Values from mpmath at 3000
// bits.
TEST(TrigonometryRadian, InverseFunctionsOfComplexOperandsAtBothEndsOfTheRange)
{
    // Parts near the largest double, about 1.8e308, would overflow if the modulus were formed
    // directly. Parts near 1e-320 are subnormal and would vanish when squared. Expected parts are
    // written as hexadecimal doubles so that the reference bits are stated exactly.
    expectReferenceValues({
        {"asin(1.5e+308+1.5e+308i)",
         unary(asinRadian, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.921fb54442d18p-1, 0x1.6352193736027p+9}},
        {"acos(1.5e+308+1.5e+308i)",
         unary(acosRadian, floatingComplex(1.5e+308, 1.5e+308)),
         {0x1.921fb54442d18p-1, -0x1.6352193736027p+9}},
        {"asin(-1.7e+308+3e-300i)",
         unary(asinRadian, floatingComplex(-1.7e+308, 3e-300)),
         {-0x1.921fb54442d18p+0, 0x1.6335c209c2e17p+9}},
        {"acos(-1e+300-1.7e+308i)",
         unary(acosRadian, floatingComplex(-1e+300, -1.7e+308)),
         {0x1.921fb55d8688bp+0, 0x1.6335c209c2e17p+9}},
        {"asin(1e-320+1e-320i)",
         unary(asinRadian, floatingComplex(1e-320, 1e-320)),
         {0x0.00000000007e8p-1022, 0x0.00000000007e8p-1022}},
        {"asin(-5e-324+3e-320i)",
         unary(asinRadian, floatingComplex(-5e-324, 3e-320)),
         {-0x0.0000000000001p-1022, 0x0.00000000017b8p-1022}},
        {"acos(1e-320-2e-321i)",
         unary(acosRadian, floatingComplex(1e-320, -2e-321)),
         {0x1.921fb54442d18p+0, 0x0.0000000000195p-1022}},
    });
}

// The complex tangent next to its poles, where the textbook denominator
// cos 2a + cosh 2b cancels, and with a real part up to the range guard of the
// sine and cosine, 2^52. Values from mpmath at 3000 bits.
TEST(TrigonometryRadian, ComplexTangentNearItsPolesAndUpToTheRangeGuard)
{
    // 3e15 lies above 2^51 = 2251799813685248 but below the 2^52 guard, so the real part is still
    // accepted. The two cases with real part ±1.5707963267948966 sit next to a pole, where a tiny
    // imaginary part leaves a very large result.
    expectReferenceValues({
        {"tan(3000000000000000.0+1.0i)",
         unary(tanRadian, floatingComplex(3000000000000000.0, 1.0)),
         {0x1.3bbab28b0153ap-6, 0x1.86480b733ad31p-1}},
        {"tan(2^51 + i): below the guard",
         unary(tanRadian, floatingComplex(2251799813685248.0, 1.0)),
         {0x1.11345ad4e0876p-2, 0x1.1b5c4a0813116p+0}},
        {"tan(1.5707963267948966+1e-10i)",
         unary(tanRadian, floatingComplex(1.5707963267948966, 1e-10)),
         {0x1.7eb3be724faf3p+12, 0x1.2a05f1ffff852p+33}},
        {"tan(-1.5707963267948966+1e-300i)",
         unary(tanRadian, floatingComplex(-1.5707963267948966, 1e-300)),
         {-0x1.d02967c31cdb5p+53, 0x1.19cd5dcbac612p-889}},
    });
}

// Far from the real axis (|d| from 355 on) the circular part of tan(t + id),
// 4 sin t cos t e^(-2d), lies below the normal range: formed with e^(-2d)
// scaled, it rounds once, where the plain product rounded e^(-2d) to a
// subnormal first (26 of these 40 were the nearest double then). Sampled t
// and d; references from mpmath at 600 bits, sin 2t / (cos 2t + cosh 2d).
TEST(TrigonometryRadian, FarTangentRoundsItsCircularPartOnce)
{
    // t and d are the real and imaginary parts of the operand. circular is the reference real part
    // of tan(t + id), written in the subnormal form in every row.
    struct Case {
        double t;
        double d;
        double circular;
    };
    const std::vector<Case> cases = {
        {2.477370081040158, -356.30355251945406, -0x0.075fc781c5bd2p-1022},
        {-0.6087278528000559, -363.9401586368199, -0x0.0000001bd5039p-1022},
        {1.3969556065703248, 356.2781930430229, 0x0.02b909359ec44p-1022},
        {0.7217372016152415, -364.4761499475613, 0x0.0000000a12a94p-1022},
        {-0.7170510476313208, -364.82382702146367, -0x0.0000000504e36p-1022},
        {-2.842049160568246, 360.3928295904104, 0x0.00004ec54956dp-1022},
        {-0.694050760683103, 355.47591118831633, -0x0.2719c275b3742p-1022},
        {1.7027382971890521, 363.8260533052309, -0x0.00000009b8948p-1022},
        {2.2610402173549558, -360.66760565369606, -0x0.00004f2cf1a3bp-1022},
        {1.1952898279980166, -359.98139474803975, 0x0.0000d90d726f6p-1022},
        {-1.7090954499532742, 360.0207211622763, 0x0.0000504b03a3cp-1022},
        {-2.3217857193820732, 358.86171962968746, 0x0.000ba2d6d8c0cp-1022},
        {-1.8490857727257535, 355.28112183507704, 0x0.1f031ca7202e0p-1022},
        {0.5062901627412577, -357.9950113732436, 0x0.0037feb202456p-1022},
        {-2.892305708372744, 355.7776712740702, 0x0.0a65e71986560p-1022},
        {-1.0300000743933906, 358.7989386088501, -0x0.000bac4c395e9p-1022},
        {2.690691209562602, 355.6183200909197, -0x0.1775ef2946d35p-1022},
        {2.037804881550202, 357.549597663332, -0x0.00815bc98bac4p-1022},
        {0.2732666171072289, -356.18303933364604, 0x0.05062169951b6p-1022},
        {2.1509373152080142, 355.21645753836674, -0x0.3d41f3a471c68p-1022},
        {-1.518917573938948, -357.2641979418778, -0x0.001d7d499b133p-1022},
        {-1.6599125496350102, 356.08037368818, 0x0.021ab9c3e3236p-1022},
        {2.4956901346313947, 357.1912133268074, -0x0.013cbbbd4024cp-1022},
        {-2.6636707741439225, -362.7843776571827, 0x0.000000f47c8c5p-1022},
        {-1.4151970446503437, 358.66428767660085, -0x0.00054cf6e15c3p-1022},
        {-2.227094383263221, -363.9645620055116, 0x0.0000001b50ac4p-1022},
        {-0.11172541857129836, -356.01191117417244, -0x0.03042a5855fb6p-1022},
        {-2.7633121879976845, -363.9118115507571, 0x0.000000158ce5dp-1022},
        {1.4546166522023087, -358.0941479345017, 0x0.000c77b9f9e7dp-1022},
        {-0.8162262924492851, -358.7675796463213, -0x0.000e0da703c91p-1022},
        {1.629633655113313, 360.03031763024603, -0x0.000021dcebe71p-1022},
        {-1.6439098702463997, -362.40837040824704, 0x0.0000005c83ea1p-1022},
        {-0.0756829198060478, -363.3882436691136, -0x0.0000000d7d4f6p-1022},
        {2.77376505617839, -364.9031436957008, -0x0.00000002e6b27p-1022},
        {-2.120008083715401, -364.17011909941453, 0x0.00000010ad6adp-1022},
        {-1.747129114760109, -363.9685824782233, 0x0.00000009ae135p-1022},
        {1.2965823326500052, -358.89460606268113, 0x0.0005b1992900bp-1022},
        {-1.7831058698392634, -359.5984465710366, 0x0.000119dc1101fp-1022},
        {-0.6811130461413146, 358.28602684732937, -0x0.0024167e240b9p-1022},
        {-2.835406662480092, -360.0033300624795, 0x0.0000aefd2548bp-1022},
    };
    // Counts the results that equal the reference bit for bit, beyond merely lying within one unit
    // of it.
    int nearest = 0;
    for (const Case& c : cases) {
        GeneralProcessor p;
        const ElementPtr result = p.tanRadian(floatingComplex(c.t, c.d));
        ASSERT_TRUE(result->isType(engine::ElementType::Complex)) << describe(result);
        const double circular = partValue(engine::as<engine::Complex>(result).getReal());
        // 0x1p-1074 is the smallest positive subnormal, so each real part may be off by at most
        // one unit of the subnormal spacing.
        EXPECT_LE(std::fabs(circular - c.circular), 0x1p-1074) << c.t << " " << c.d;
        if (circular == c.circular) ++nearest;
    }
    // At most two of the 40 cases may miss the nearest double, and only by that single unit.
    EXPECT_GE(nearest, 38);
}
