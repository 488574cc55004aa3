/*
 * Checks the SI and binary prefix words through the calculator harness. A prefix word multiplies X
 * by its factor and its to-form divides by it, so kilo on 5 gives 5000, milli on 2000 gives 2 and
 * tokilo on 1500 gives 3/2. Exact factors keep Integer and Rational results exact. Factors outside
 * the int64 range give Floating, and overflows keep their result with a warning status.
 */
#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using Prefixes = OperatorTest;

TEST_F(Prefixes, ExactFactorsKeepExactValuesExact)
{
    expectCases({
        {{integer(5)}, "kilo", {integer(5000)}, "OP_KILO", "NO_ERROR", succeeds},
        {{integer(1500)}, "tokilo", {rational(3, 2)}, "OP_TKILO", "NO_ERROR", succeeds},
        {{integer(2000)}, "milli", {integer(2)}, "OP_MILL", "NO_ERROR", succeeds},
        {{integer(3)}, "tomilli", {integer(3000)}, "OP_TMILL", "NO_ERROR", succeeds},
        {{integer(1)}, "kibi", {integer(1024)}, "OP_KIBI", "NO_ERROR", succeeds},
        {{integer(2048)}, "tokibi", {integer(2)}, "OP_TKIBI", "NO_ERROR", succeeds},
        {{integer(7)}, "deca", {integer(70)}, "OP_DECA", "NO_ERROR", succeeds},
        {{integer(3)}, "micro", {rational(3, 1000000)}, "OP_MICR", "NO_ERROR", succeeds},
    });
}

TEST_F(Prefixes, FloatingFactorsAndOtherShapes)
{
    // The yocto and zebi factors lie outside the int64 range, so a single Integer becomes
    // Floating, yet zero times yocto stays Integer 0. A column and a complex are scaled part by
    // part, and an infinity passes through.
    expectCases({
        {{integer(1)}, "yocto", {floating(1e-24)}, "OP_YOCT", "NO_ERROR", succeeds},
        {{integer(0)}, "yocto", {integer(0)}, "OP_YOCT", "NO_ERROR", succeeds},
        {{integer(1)}, "zebi", {floating(1.18059162071741e21)}, "OP_ZEBI", "NO_ERROR", succeeds},
        {{column({integer(2000), rational(1, 2)})},
         "milli",
         {column({integer(2), rational(1, 2000)})},
         "OP_MILL",
         "NO_ERROR",
         succeeds},
        {{complex(2, 3)}, "hecto", {complex(200, 300)}, "OP_HECT", "NO_ERROR", succeeds},
        {{infinity(-1)}, "tokilo", {infinity(-1)}, "OP_TKILO", "NO_ERROR", succeeds},
    });
}

TEST_F(Prefixes, WarningsKeepTheResult)
{
    // Each row succeeds and keeps its result. 10 exa is 1e19, above the int64 maximum of about
    // 9.22e18, so it gives INT_OF with a Floating; 1e300 yotta overflows to infinity with FLT_OF.
    expectCases({
        {{integer(10)}, "exa", {floating(1e19)}, "OP_EXA", "INT_OF", succeeds},
        {{integer(10)}, "toatto", {floating(1e19)}, "OP_TATTO", "RAT_OF", succeeds},
        {{floating(1e300)}, "yotta", {infinity(1)}, "OP_YOTT", "FLT_OF", succeeds},
        {{error("X")}, "kilo", {error("ERROR")}, "OP_KILO", "ERR_CALC", succeeds},
    });
}

TEST_F(Prefixes, DividingGivesZerosOfAnyTypeBack)
{
    for (const auto& zero : {binary8(0), binary64(0), integer(0), floating(-0.0), complex(0, 0)}) {
        expectCase({{zero}, "tokilo", {zero}, "OP_TKILO", "NO_ERROR", succeeds});
        ASSERT_EQ(state().stack().size(), 1u);
        // The very element comes back, compared as a pointer, so dividing a zero builds nothing
        // new. This holds even for a binary zero, although tokilo rejects a nonzero binary word.
        EXPECT_EQ(state().stack()[0], zero) << describe(zero);
    }
}

TEST_F(Prefixes, RejectionsLeaveXInPlace)
{
    // A row whose entry would overflow is rejected with TOO_LRGE, unlike the scalar case above
    // that keeps infinity. Binary words under kilo, Booleans and strings are BAD_TYPE.
    expectCases({
        {{binary8(5)}, "tokilo", {}, "OP_TKILO", "BAD_TYPE", fails},
        {{binary8(0)}, "kilo", {}, "OP_KILO", "BAD_TYPE", fails},
        {{boolean(true)}, "kilo", {}, "OP_KILO", "BAD_TYPE", fails},
        {{string("k")}, "kilo", {}, "OP_KILO", "BAD_TYPE", fails},
        {{row({floating(1e300)})}, "yotta", {}, "OP_YOTT", "TOO_LRGE", fails},
        {{}, "kilo", {}, "OP_KILO", "FEW_ARG", fails},
    });
}

}  // namespace
