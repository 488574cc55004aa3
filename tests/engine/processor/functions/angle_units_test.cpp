/*
 * Tests the angle conversions of GeneralProcessor, each reached through a member pointer wrapped
 * by unary into a call. The radian conversions are checked to the last bit, since they multiply by
 * a rounded factor. The degree and grad conversions are checked to keep Integers and Rationals
 * exact. The last test checks refusals: a null operand, and operands the multiplication cannot
 * take.
 */
#include <gtest/gtest.h>

#include "engine/processor/transcendental_test_support.h"

using namespace tarvik_test;

namespace {

// Member pointers, so one test table can hand any conversion to unary without repeating the
// qualified name.
const auto radianToDegree = &GeneralProcessor::radianToDegree;
const auto radianToGrade = &GeneralProcessor::radianToGrade;
const auto degreeToRadian = &GeneralProcessor::degreeToRadian;
const auto gradeToRadian = &GeneralProcessor::gradeToRadian;
const auto degreeToGrade = &GeneralProcessor::degreeToGrade;
const auto gradeToDegree = &GeneralProcessor::gradeToDegree;

}  // namespace

// The factor is rounded before the angle is multiplied: these last bits tell
// x * (pi / 180) from x * pi / 180.
TEST(AngleUnits, RadianConversionsMultiplyByTheRoundedFactor)
{
    // Each expected description is checked exactly. For example, 200 grads takes the rounded
    // factor pi/200 times 200, which lands one unit above the double of pi.
    expectExact({
        {"pi in degrees", unary(radianToDegree, floating(3.141592653589793)), "Floating 180"},
        {"pi/2 in degrees", unary(radianToDegree, floating(1.5707963267948966)), "Floating 90"},
        {"pi in grads", unary(radianToGrade, floating(3.141592653589793)), "Floating 200"},
        {"1/2 rad in degrees", unary(radianToDegree, rational(1, 2)), "Floating 28.647889756541161"},
        {"180 degrees", unary(degreeToRadian, integer(180)), "Floating 3.1415926535897931"},
        {"90 degrees", unary(degreeToRadian, integer(90)), "Floating 1.5707963267948966"},
        {"45 degrees", unary(degreeToRadian, integer(45)), "Floating 0.78539816339744828"},
        {"360 degrees", unary(degreeToRadian, integer(360)), "Floating 6.2831853071795862"},
        {"200 grads is one unit above pi", unary(gradeToRadian, integer(200)), "Floating 3.1415926535897936"},
        {"100 grads is one unit above pi/2", unary(gradeToRadian, integer(100)), "Floating 1.5707963267948968"},
        {"400 grads", unary(gradeToRadian, integer(400)), "Floating 6.2831853071795871"},
        {"Integer 0 stays exact", unary(radianToDegree, integer(0)), "Integer 0"},
        {"Floating 0.0", unary(degreeToRadian, floating(0.0)), "Floating 0"},
        {"a Complex part by part", unary(degreeToRadian, complex(180, 90)),
         "Complex(Floating 3.1415926535897931, Floating 1.5707963267948966)"},
        {"+inf", unary(gradeToRadian, infinity(1)), "EInfinity +1"},
    });
}

// Degrees and grads differ by the ratio 10/9, so whole and rational operands stay exact: 9 degrees
// times 10/9 is Integer 10, while 1 degree is Rational 10/9.
TEST(AngleUnits, DegreesAndGradsConvertExactly)
{
    // kInt64Max/2 times 10/9 needs a numerator beyond 64 bits, so the result falls back to
    // Floating, near 5.124e18, and raises RAT_OF.
    expectExact({
        {"9 degrees", unary(degreeToGrade, integer(9)), "Integer 10"},
        {"90 degrees", unary(degreeToGrade, integer(90)), "Integer 100"},
        {"1 degree", unary(degreeToGrade, integer(1)), "Rational 10/9"},
        {"9/10 degree", unary(degreeToGrade, rational(9, 10)), "Integer 1"},
        {"10 grads", unary(gradeToDegree, integer(10)), "Integer 9"},
        {"100 grads", unary(gradeToDegree, integer(100)), "Integer 90"},
        {"1 grad", unary(gradeToDegree, integer(1)), "Rational 9/10"},
        {"90.0 degrees", unary(degreeToGrade, floating(90.0)), "Floating 100"},
        {"a Rational product beyond 64 bits", unary(degreeToGrade, rational(kInt64Max, 2)),
         "Floating 5.1240955760304312e+18", engine::RAT_OF},
    });
}

TEST(AngleUnits, Refusals)
{
    // A null operand throws TechnicalError NULLPTR, with a context that names the conversion.
    expectThrows({
        {"null", unary(radianToDegree, nullptr), Thrown::TechnicalError, "NULLPTR", context("radianToDegree")},
        {"null", unary(radianToGrade, nullptr), Thrown::TechnicalError, "NULLPTR", context("radianToGrade")},
        {"null", unary(degreeToRadian, nullptr), Thrown::TechnicalError, "NULLPTR", context("degreeToRadian")},
        {"null", unary(gradeToRadian, nullptr), Thrown::TechnicalError, "NULLPTR", context("gradeToRadian")},
        {"null", unary(degreeToGrade, nullptr), Thrown::TechnicalError, "NULLPTR", context("degreeToGrade")},
        {"null", unary(gradeToDegree, nullptr), Thrown::TechnicalError, "NULLPTR", context("gradeToDegree")},
    });
    // The multiplication refuses what it cannot take; the conversion adds nothing.
    GeneralProcessor p;
    // A Boolean and a String, neither of which the multiplication accepts.
    for (const auto& operand : {boolean(true), string("90")}) {
        try {
            p.degreeToRadian(operand);
            // Reached only if no exception was thrown. An exception of another type escapes the
            // catch and fails the test.
            ADD_FAILURE() << describe(operand);
        } catch (const engine::BadArgument& e) {
            EXPECT_STREQ(e.what(), "BAD_TYPE") << describe(operand);
        }
    }
}
