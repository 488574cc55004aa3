/*
 * Tests the degree, grad and radian commands through the OperatorTest fixture. In each expectCases
 * row the fields are the stack before, the command, the stack expected after, the operation name,
 * the error name, and whether the command succeeds. expectClose rows instead give the exact
 * elements expected below the result, then its expected real part and an optional imaginary part.
 * Exact operands at special angles must give exact Integer or Rational results, and rejected
 * commands give no expected stack.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;
using AngleMode = OperatorTest;

// In grads a right angle is 100: sing 100 is 1, cosg 200 is -1 and tang 150 is -1. argg of -1-i
// gives -150 grads, which is -135 degrees.
TEST_F(AngleMode, SpecialDegreeAndGradAnglesAreExact)
{
    expectCases({
        {{integer(30)}, "sind", {rational(1, 2)}, "OP_SIND", "NO_ERROR", succeeds},
        {{integer(-90)}, "sind", {integer(-1)}, "OP_SIND", "NO_ERROR", succeeds},
        {{integer(60)}, "cosd", {rational(1, 2)}, "OP_COSD", "NO_ERROR", succeeds},
        {{integer(45)}, "tand", {integer(1)}, "OP_TAND", "NO_ERROR", succeeds},
        {{integer(100)}, "sing", {integer(1)}, "OP_SING", "NO_ERROR", succeeds},
        {{integer(200)}, "cosg", {integer(-1)}, "OP_COSG", "NO_ERROR", succeeds},
        {{integer(150)}, "tang", {integer(-1)}, "OP_TANG", "NO_ERROR", succeeds},
        {{integer(1)}, "atand", {integer(45)}, "OP_ATAND", "NO_ERROR", succeeds},
        {{infinity(-1)}, "atang", {integer(-100)}, "OP_ATANG", "NO_ERROR", succeeds},
        {{integer(5)}, "argd", {integer(0)}, "OP_ARGD", "NO_ERROR", succeeds},
        {{complex(-1, -1)}, "argg", {integer(-150)}, "OP_ARGG", "NO_ERROR", succeeds},
        {{integer(0)}, "sinr", {integer(0)}, "OP_SINR", "NO_ERROR", succeeds},
    });
}

TEST_F(AngleMode, LibraryValuesAreClose)
{
    expectClose({
        {{integer(1)}, "asind", {}, 90.0},
        {{rational(1, 2)}, "acosd", {}, 60.0},
        {{floating(0.0)}, "acosg", {}, 100.0},
        {{integer(1)}, "asinr", {}, 1.5707963267948966},
        {{integer(-1)}, "acosr", {}, 3.141592653589793},
        {{integer(1)}, "atanr", {}, 0.7853981633974483},
        {{floating(1.0)}, "cosr", {}, 0.5403023058681398},
        {{floating(0.5)}, "tanr", {}, 0.5463024898437905},
        {{complex(-1, 0)}, "argr", {}, 3.141592653589793},
        {{complex(floating(1.0), floating(1.0))}, "sinr", {}, 1.2984575814159773, 0.6349639147847361},
    });
}

// The complement is 90 or 100 minus x and the supplement is 180 or 200 minus x: cangg 130 gives
// -30, and sangd 1/2 gives 359/2. 180 minus kInt64Min overflows int64, so the result falls back to
// Floating 2^63 and raises INT_OF, yet the command still succeeds.
TEST_F(AngleMode, ComplementaryAndSupplementaryAnglesKeepExactOperandsExact)
{
    const auto below = string("below");
    expectCases({
        {{integer(30)}, "cangd", {integer(60)}, "OP_CAGD", "NO_ERROR", succeeds},
        {{integer(130)}, "cangg", {integer(-30)}, "OP_CAGG", "NO_ERROR", succeeds},
        {{below, rational(1, 2)}, "sangd", {below, rational(359, 2)}, "OP_SAGD", "NO_ERROR", succeeds},
        {{integer(50)}, "sangg", {integer(150)}, "OP_SAGG", "NO_ERROR", succeeds},
        {{floating(1.0)}, "cangr", {floating(0.5707963267948966)}, "OP_CAGR", "NO_ERROR", succeeds},
        {{integer(0)}, "sangr", {floating(3.141592653589793)}, "OP_SAGR", "NO_ERROR", succeeds},
        {{complex(1, 2)}, "sangd", {complex(179, -2)}, "OP_SAGD", "NO_ERROR", succeeds},
        {{integer(kInt64Min)}, "sangd", {floating(9223372036854775808.0)}, "OP_SAGD", "INT_OF", succeeds},
        {{string("x")}, "cangr", {}, "OP_CAGR", "BAD_TYPE", fails},
        {{}, "sangg", {}, "OP_SAGG", "FEW_ARG", fails},
    });
}

// tand at 90 and 270, and tang at 100, are rejected as BAD_VAL. Inverse sines and cosines outside
// [-1, 1] give BAD_RNG, and cosr of 1e16 gives TOO_LRGE.
TEST_F(AngleMode, ProcessorRejectionsLeaveXInPlace)
{
    expectCases({
        {{integer(90)}, "tand", {}, "OP_TAND", "BAD_VAL", fails},
        {{integer(270)}, "tand", {}, "OP_TAND", "BAD_VAL", fails},
        {{integer(100)}, "tang", {}, "OP_TANG", "BAD_VAL", fails},
        {{integer(2)}, "asind", {}, "OP_ASIND", "BAD_RNG", fails},
        {{rational(-3, 2)}, "acosg", {}, "OP_ACOSG", "BAD_RNG", fails},
        {{complex(1, 1)}, "sind", {}, "OP_SIND", "BAD_TYPE", fails},
        {{floating(1e16)}, "cosr", {}, "OP_COSR", "TOO_LRGE", fails},
        {{integer(0)}, "argr", {}, "OP_ARGR", "BAD_VAL", fails},
        {{boolean(true)}, "argd", {}, "OP_ARGD", "BAD_TYPE", fails},
        {{}, "sinr", {}, "OP_SINR", "FEW_ARG", fails},
    });
}

// An undefined angle yields Error("IND") as the result and raises ERR_CALC, but the command still
// counts as succeeding.
TEST_F(AngleMode, ErrorResultsAreWarnings)
{
    expectCases({
        {{infinity(0)}, "atand", {error("IND")}, "OP_ATAND", "ERR_CALC", succeeds},
        {{complex(floating(0.0), floating(0.0))}, "argr", {error("IND")}, "OP_ARGR", "ERR_CALC", succeeds},
    });
}

// The modulus goes below and the argument on top: 0-2i gives 2 and -90 degrees, and -3 gives 3 and
// 200 grads.
TEST_F(AngleMode, ModulusAndArgumentReplaceAComplex)
{
    const auto below = string("below");
    expectCases({
        {{below, complex(0, -2)}, "magad", {below, integer(2), integer(-90)}, "OP_MAD", "NO_ERROR", succeeds},
        {{complex(-3, 0)}, "magag", {integer(3), integer(200)}, "OP_MAG", "NO_ERROR", succeeds},
        {{complex(floating(0.0), floating(0.0))},
         "magar",
         {floating(0.0), error("IND")},
         "OP_MAR",
         "ERR_CALC",
         succeeds},
        // Real numbers are refused, though the argument alone takes them.
        {{integer(5)}, "magad", {}, "OP_MAD", "BAD_TYPE", fails},
        {{floating(-1.0)}, "magar", {}, "OP_MAR", "BAD_TYPE", fails},
        {{}, "magag", {}, "OP_MAG", "FEW_ARG", fails},
    });
    // For 3+4i the modulus is exactly Integer 5, and only the angle is compared approximately.
    expectClose({
        {{complex(3, 4)}, "magad", {integer(5)}, 53.13010235415598},
        {{complex(3, 4)}, "magar", {integer(5)}, 0.9272952180016122},
    });
}

// The modulus is taken from below and the angle from the top. An exact angle keeps exact parts: 2
// at 90 degrees gives 0+2i, and 1/2 at -100 grads gives 0 - i/2. A Floating 0.0 imaginary part
// still makes a Complex, whereas Integer 0 does not.
TEST_F(AngleMode, PolarBuildersMakeOneComplex)
{
    const auto below = string("below");
    expectCases({
        {{below, integer(2), integer(90)}, "mked", {below, complex(0, 2)}, "OP_MKED", "NO_ERROR", succeeds},
        // An imaginary part of Integer 0 leaves the real part alone.
        {{integer(5), integer(0)}, "mked", {integer(5)}, "OP_MKED", "NO_ERROR", succeeds},
        {{rational(1, 2), integer(-100)},
         "mkeg",
         {complex(integer(0), rational(-1, 2))},
         "OP_MKEG",
         "NO_ERROR",
         succeeds},
        {{integer(4), integer(60)},
         "mked",
         {complex(integer(2), floating(3.4641016151377544))},
         "OP_MKED",
         "NO_ERROR",
         succeeds},
        {{floating(2.0), integer(0)}, "mker", {floating(2.0)}, "OP_MKER", "NO_ERROR", succeeds},
        {{floating(2.0), floating(0.0)},
         "mker",
         {complex(floating(2.0), floating(0.0))},
         "OP_MKER",
         "NO_ERROR",
         succeeds},
    });
}

// Complex, Boolean, String and infinity operands are refused as BAD_TYPE in either position. An
// angle too large for the library gives TOO_LRGE.
TEST_F(AngleMode, PolarBuildersTakeRealNumbersOnly)
{
    expectCases({
        {{complex(1, 1), integer(0)}, "mked", {}, "OP_MKED", "BAD_TYPE", fails},
        {{integer(1), complex(1, 1)}, "mked", {}, "OP_MKED", "BAD_TYPE", fails},
        {{boolean(true), integer(0)}, "mkeg", {}, "OP_MKEG", "BAD_TYPE", fails},
        {{integer(1), string("30")}, "mker", {}, "OP_MKER", "BAD_TYPE", fails},
        {{infinity(1), integer(0)}, "mker", {}, "OP_MKER", "BAD_TYPE", fails},
        {{integer(1), floating(1e16)}, "mker", {}, "OP_MKER", "TOO_LRGE", fails},
        {{integer(1)}, "mked", {}, "OP_MKED", "FEW_ARG", fails},
    });
}

// The polar builders read the flags themselves: an overflowed or undefined part
// refuses the result, an integer overflow that fell back to Floating does not.
TEST_F(AngleMode, PolarBuildersRefuseOverflowAndErrorParts)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectCases({
        {{floating(inf), integer(0)}, "mkeg", {}, "OP_MKEG", "TOO_LRGE", fails},
        {{floating(nan), integer(0)}, "mked", {}, "OP_MKED", "ERR_CALC", fails},
        {{integer(kInt64Min), integer(180)},
         "mked",
         {floating(9223372036854775808.0)},
         "OP_MKED",
         "NO_ERROR",
         succeeds},
    });
}

}  // namespace
