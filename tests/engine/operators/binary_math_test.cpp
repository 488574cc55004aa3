/*
 * Checks two-operand arithmetic words through the shared operator fixture, with Y the deeper
 * operand and X the top one. A success replaces both operands with one result. A warning such as
 * an Integer overflow still counts as success and keeps its result. A rejection reports its error
 * code.
 */
#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using BinaryMath = OperatorTest;

// Order matters: 5 3 - gives 2 and 3 5 - gives -2. For -7 2 % the result -1 takes the sign of Y. 5
// 2 perm is 5!/3! = 20, and the 2-norm of (3, 4) is sqrt(9 + 16) = 5.
TEST_F(BinaryMath, YIsTheLeftOperand)
{
    const auto below = string("below");
    expectCases({
        {{below, integer(1), integer(2)}, "add", {below, integer(3)}, "OP_ADD", "NO_ERROR", succeeds},
        {{integer(5), integer(3)}, "-", {integer(2)}, "OP_SUB", "NO_ERROR", succeeds},
        {{integer(3), integer(5)}, "-", {integer(-2)}, "OP_SUB", "NO_ERROR", succeeds},
        {{integer(6), integer(3)}, "/", {integer(2)}, "OP_DIV", "NO_ERROR", succeeds},
        {{integer(1), integer(3)}, "/", {rational(1, 3)}, "OP_DIV", "NO_ERROR", succeeds},
        {{integer(-7), integer(2)}, "%", {integer(-1)}, "OP_MOD", "NO_ERROR", succeeds},
        {{integer(2), integer(10)}, "^", {integer(1024)}, "OP_POW", "NO_ERROR", succeeds},
        {{integer(5), integer(2)}, "perm", {integer(20)}, "OP_PERM", "NO_ERROR", succeeds},
        {{integer(4), integer(6)}, "lcm", {integer(12)}, "OP_LCM", "NO_ERROR", succeeds},
        {{row({integer(3), integer(4)}), integer(2)}, "pnorm", {integer(5)}, "OP_LPN", "NO_ERROR", succeeds},
        {{row({integer(1), integer(0), integer(0)}), row({integer(0), integer(1), integer(0)})},
         "cross",
         {row({integer(0), integer(0), integer(1)})},
         "OP_OPRD",
         "NO_ERROR",
         succeeds},
    });
}

// 8^(2/3) comes out as the exact Integer 4, not a Floating.
TEST_F(BinaryMath, PowersFollowTheProcessor)
{
    expectCases({
        {{integer(8), rational(2, 3)}, "pow", {integer(4)}, "OP_POW", "NO_ERROR", succeeds},
        // The square root's road: (-8)^0.5 is 2 sqrt 2 i exactly, its parts Floating.
        {{integer(-8), floating(0.5)},
         "**",
         {complex(floating(0.0), floating(2.8284271247461903))},
         "OP_POW",
         "NO_ERROR",
         succeeds},
    });
}

// kInt64Max + 1 leaves the Integer range and becomes the Floating 2^63 with INT_OF. An error
// operand gives an error element with ERR_CALC. Both still count as success.
TEST_F(BinaryMath, WarningsKeepTheResult)
{
    expectCases({
        {{integer(kInt64Max), integer(1)}, "+", {floating(9223372036854775808.0)}, "OP_ADD", "INT_OF", succeeds},
        {{error("X"), integer(1)}, "add", {error("ERROR")}, "OP_ADD", "ERR_CALC", succeeds},
    });
}

// 2 5 perm asks for 5 things chosen from 2, and a 2-norm order given as Floating 2.0 is refused as
// a type. A row crossed with a column is a size mismatch even at equal length.
TEST_F(BinaryMath, RejectionsLeaveBothOperandsInPlace)
{
    expectCases({
        {{integer(1), integer(0)}, "div", {}, "OP_DIV", "DIV_ZERO", fails},
        {{integer(1), integer(0)}, "%", {}, "OP_MOD", "DIV_ZERO", fails},
        {{integer(0), integer(0)}, "^", {}, "OP_POW", "ZPOWZ", fails},
        {{integer(0), integer(-1)}, "^", {}, "OP_POW", "ZPOWN", fails},
        {{integer(0), integer(5)}, "gcd", {}, "OP_GCD", "BAD_VAL", fails},
        {{integer(2), integer(5)}, "perm", {}, "OP_PERM", "BAD_VAL", fails},
        {{row({integer(3), integer(4)}), integer(0)}, "pnorm", {}, "OP_LPN", "BAD_VAL", fails},
        {{row({integer(3), integer(4)}), floating(2.0)}, "pnorm", {}, "OP_LPN", "BAD_TYPE", fails},
        {{row({integer(1), integer(0), integer(0)}), column({integer(0), integer(1), integer(0)})},
         "cross",
         {},
         "OP_OPRD",
         "BAD_TSIZ",
         fails},
        {{row({integer(1), integer(2)}), row({integer(1), integer(2), integer(3)})},
         "dot",
         {},
         "OP_IPRD",
         "BAD_TSIZ",
         fails},
        {{integer(1)}, "mul", {}, "OP_MUL", "FEW_ARG", fails},
    });
}

}  // namespace
