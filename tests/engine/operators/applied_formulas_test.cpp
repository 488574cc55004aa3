/*
 * Checks the applied-formula words through the shared operator fixture, with one table of cases
 * for each formula family. Each case gives the stack before, the word, the expected stack, the
 * operator name, the error code and whether the word succeeds. expectClose checks numeric results
 * by closeness instead. A string "below" under the operands shows that deeper entries pass through
 * unchanged. Exact Integer and Rational operands keep exact results wherever the tables show them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using AppliedFormulas = OperatorTest;

// Worked values: 15 percent of 200 is 30, and 3 pc 15 is 3*15/100 = 45/100 = 9/20. dp from 3 to 4
// is (4 - 3)/3*100 = 100/3, and 80 to 60 is (60 - 80)/80*100 = -25. From -1e308 to 1e308 the
// difference 2e308 alone overflows, yet the result -200 matches -1 to 1. intax 1000 at 8 gives
// 1080, extax undoes it, and 100 at one half percent gives 201/2.
TEST_F(AppliedFormulas, PercentagesAndTaxStayExact)
{
    const auto below = string("below");
    expectCases({
        // The base stays under the percentage.
        {{below, integer(200), integer(15)},
         "perc",
         {below, integer(200), integer(30)},
         "OP_PERC",
         "NO_ERROR",
         succeeds},
        {{integer(200), floating(15.0)}, "pc", {integer(200), floating(30.0)}, "OP_PERC", "NO_ERROR", succeeds},
        {{integer(3), integer(15)}, "pc", {integer(3), rational(9, 20)}, "OP_PERC", "NO_ERROR", succeeds},
        {{below, integer(3), integer(4)}, "dp", {below, rational(100, 3)}, "OP_DPRC", "NO_ERROR", succeeds},
        {{integer(80), integer(60)}, "dperc", {integer(-25)}, "OP_DPRC", "NO_ERROR", succeeds},
        // A change whose difference alone would leave the double range rounds
        // as the same change does at ordinary magnitudes (from 1.5 to -1).
        {{floating(-1e308), floating(1e308)}, "dp", {floating(-200.0)}, "OP_DPRC", "NO_ERROR", succeeds},
        {{floating(1.5e308), floating(-1e308)}, "dp", {floating(-166.66666666666669)}, "OP_DPRC", "NO_ERROR", succeeds},
        {{floating(-1.7e308), floating(1.7e308)}, "dp", {floating(-200.0)}, "OP_DPRC", "NO_ERROR", succeeds},
        {{integer(1000), integer(8)}, "intax", {integer(1080)}, "OP_INTAX", "NO_ERROR", succeeds},
        {{integer(1080), integer(8)}, "extax", {integer(1000)}, "OP_EXTAX", "NO_ERROR", succeeds},
        {{integer(100), rational(1, 2)}, "intax", {rational(201, 2)}, "OP_INTAX", "NO_ERROR", succeeds},
    });
}

TEST_F(AppliedFormulas, BodyMassAndDiscomfortIndices)
{
    expectCases({
        {{integer(175), integer(70)}, "bmi", {floating(22.857142857142858)}, "OP_BMI", "NO_ERROR", succeeds},
        {{integer(30), integer(70)}, "discom", {floating(81.38)}, "OP_DCM", "NO_ERROR", succeeds},
        {{integer(0), integer(70)}, "bmi", {}, "OP_BMI", "DIV_ZERO", fails},
        // No check of their own: the processor refuses what it cannot multiply.
        {{string("175"), integer(70)}, "bmi", {}, "OP_BMI", "BAD_TYPE", fails},
        {{integer(30), boolean(true)}, "discom", {}, "OP_DCM", "BAD_TYPE", fails},
    });
}

TEST_F(AppliedFormulas, DecibelsAndEarthquakeEnergy)
{
    // dbto raises 10 to X/10, so 20 gives 100 and -10 gives exactly 1/10. todb is 10*log10 of the
    // magnitude, so 100 and -100 both give 20 and zero has no logarithm. toeqm solves log10(E) =
    // 4.8 + 1.5M, so 1e15 gives (15 - 4.8)/1.5 = 6.8, and eqmto 7 is 10^15.3. Energies at or below
    // zero, even -0.0, are bad values.
    expectCases({
        // An Integer exponent keeps the power exact.
        {{integer(20)}, "dbto", {integer(100)}, "OP_DBTO", "NO_ERROR", succeeds},
        {{integer(-10)}, "dbto", {rational(1, 10)}, "OP_DBTO", "NO_ERROR", succeeds},
        {{integer(100)}, "todb", {floating(20.0)}, "OP_TODB", "NO_ERROR", succeeds},
        {{integer(-100)}, "todb", {floating(20.0)}, "OP_TODB", "NO_ERROR", succeeds},
        {{integer(0)}, "todb", {}, "OP_TODB", "BAD_VAL", fails},
        {{floating(1e15)}, "toeqm", {floating(6.8)}, "OP_TEQM", "NO_ERROR", succeeds},
        {{integer(-1)}, "toeqm", {}, "OP_TEQM", "BAD_VAL", fails},
        {{integer(0)}, "toeqm", {}, "OP_TEQM", "BAD_VAL", fails},
        {{floating(-0.0)}, "toeqm", {}, "OP_TEQM", "BAD_VAL", fails},
        {{infinity(1)}, "toeqm", {}, "OP_TEQM", "BAD_TYPE", fails},
        // An overflowing power keeps its infinity as a warning.
        {{floating(4000.0)}, "dbto", {infinity(1)}, "OP_DBTO", "FLT_OF", succeeds},
        {{floating(1000.0)}, "eqmto", {infinity(1)}, "OP_EQMT", "FLT_OF", succeeds},
    });
    // 10^0.3 is about 1.9953, and 3+4i has magnitude 5, so todb gives 10*log10 5, about 6.9897.
    expectClose({
        {{integer(3)}, "dbto", {}, 1.9952623149688795},
        {{complex(3, 4)}, "todb", {}, 6.989700043360188},
        // The exponent 15.3 is itself rounded, and the power magnifies its error.
        {{integer(7)}, "eqmto", {}, 1995262314968879.6, std::nullopt, 64},
    });
}

// dmsto sums D + M/60 + S/3600, so 10 30 36 gives 10 + 1/2 + 1/100 = 1051/100. For todms, 10.1 -
// 10 is just under 0.1, so the minutes come to 5 and the seconds to just under 60. With -0.5 the
// Integer 0 degrees cannot carry the sign, so the minutes carry it. The degrees of 1e19 lie beyond
// the 64-bit Integer range.
TEST_F(AppliedFormulas, DegreesMinutesSeconds)
{
    const auto below = string("below");
    expectCases({
        {{below, integer(10), integer(30), integer(0)},
         "dmsto",
         {below, rational(21, 2)},
         "OP_DMST",
         "NO_ERROR",
         succeeds},
        {{integer(10), integer(30), integer(36)}, "dmsto", {rational(1051, 100)}, "OP_DMST", "NO_ERROR", succeeds},
        {{below, rational(21, 2)},
         "todms",
         {below, integer(10), integer(30), integer(0)},
         "OP_TDMS",
         "NO_ERROR",
         succeeds},
        {{floating(10.5)}, "todms", {integer(10), integer(30), floating(0.0)}, "OP_TDMS", "NO_ERROR", succeeds},
        // A negative angle negates all three parts; no rounding of the seconds.
        {{floating(-10.5)}, "todms", {integer(-10), integer(-30), floating(-0.0)}, "OP_TDMS", "NO_ERROR", succeeds},
        {{floating(-0.5)}, "todms", {integer(0), integer(-30), floating(-0.0)}, "OP_TDMS", "NO_ERROR", succeeds},
        {{floating(10.1)},
         "todms",
         {integer(10), integer(5), floating(59.99999999999872)},
         "OP_TDMS",
         "NO_ERROR",
         succeeds},
        {{integer(-7)}, "todms", {integer(-7), integer(0), integer(0)}, "OP_TDMS", "NO_ERROR", succeeds},
        {{floating(1e19)}, "todms", {}, "OP_TDMS", "TOO_LRGE", fails},
        {{integer(10), integer(30)}, "dmsto", {}, "OP_DMST", "FEW_ARG", fails},
    });
}

TEST_F(AppliedFormulas, TwoPiAndParallelValues)
{
    expectCases({
        {{integer(1)}, "tpix", {floating(6.283185307179586)}, "OP_TPIX", "NO_ERROR", succeeds},
        {{row({integer(1), integer(2)})},
         "tpix",
         {row({floating(6.283185307179586), floating(12.566370614359172)})},
         "OP_TPIX",
         "NO_ERROR",
         succeeds},
        {{floating(3.141592653589793)}, "dtpi", {floating(0.5)}, "OP_DTPI", "NO_ERROR", succeeds},
        {{integer(0)}, "dtpi", {integer(0)}, "OP_DTPI", "NO_ERROR", succeeds},
        {{string("x")}, "tpix", {}, "OP_TPIX", "BAD_TYPE", fails},
        {{integer(2), integer(3)}, "para", {rational(6, 5)}, "OP_PARA", "NO_ERROR", succeeds},
        {{complex(1, 1), complex(1, 1)},
         "para",
         {complex(rational(1, 2), rational(1, 2))},
         "OP_PARA",
         "NO_ERROR",
         succeeds},
        {{integer(2), integer(0)}, "para", {}, "OP_PARA", "DIV_ZERO", fails},
        // The inverses sum to zero.
        {{integer(2), integer(-2)}, "para", {}, "OP_PARA", "DIV_ZERO", fails},
        {{row({integer(1)}), integer(2)}, "para", {}, "OP_PARA", "BAD_TYPE", fails},
    });
}

// ratio pushes a Rational's numerator, which carries the sign, then its denominator. An Integer is
// refused as a type, and so is a Floating, even 0.75.
TEST_F(AppliedFormulas, RatioSplitsARational)
{
    const auto below = string("below");
    expectCases({
        {{below, rational(3, 4)}, "ratio", {below, integer(3), integer(4)}, "OP_RAT", "NO_ERROR", succeeds},
        {{rational(-7, 2)}, "ratio", {integer(-7), integer(2)}, "OP_RAT", "NO_ERROR", succeeds},
        {{integer(3)}, "ratio", {}, "OP_RAT", "BAD_TYPE", fails},
        {{floating(0.75)}, "ratio", {}, "OP_RAT", "BAD_TYPE", fails},
        {{}, "ratio", {}, "OP_RAT", "FEW_ARG", fails},
    });
}

// Each formula here refuses the complex z, though para and todb above accept complex operands.
// Binary, infinite and string operands are refused the same way.
TEST_F(AppliedFormulas, RealOperandsOnlyWhereTheFormulaAsksForThem)
{
    const auto z = complex(1, 1);
    expectCases({
        {{integer(200), z}, "perc", {}, "OP_PERC", "BAD_TYPE", fails},
        {{z, integer(4)}, "dp", {}, "OP_DPRC", "BAD_TYPE", fails},
        {{integer(1000), z}, "intax", {}, "OP_INTAX", "BAD_TYPE", fails},
        {{z, integer(8)}, "extax", {}, "OP_EXTAX", "BAD_TYPE", fails},
        {{z}, "dbto", {}, "OP_DBTO", "BAD_TYPE", fails},
        {{z}, "eqmto", {}, "OP_EQMT", "BAD_TYPE", fails},
        {{z}, "toeqm", {}, "OP_TEQM", "BAD_TYPE", fails},
        {{z, integer(30), integer(0)}, "dmsto", {}, "OP_DMST", "BAD_TYPE", fails},
        {{z}, "todms", {}, "OP_TDMS", "BAD_TYPE", fails},
        {{binary8(1), integer(2)}, "perc", {}, "OP_PERC", "BAD_TYPE", fails},
        {{integer(1000), infinity(1)}, "intax", {}, "OP_INTAX", "BAD_TYPE", fails},
        {{string("1")}, "todb", {}, "OP_TODB", "BAD_TYPE", fails},
    });
}

}  // namespace
