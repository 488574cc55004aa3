/*
 * Tests one-operand words through the fixture. Each result replaces only X, results of exact
 * operands stay exact where they can, warnings still leave a result on the stack, and each refusal
 * reports its error code.
 */
#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using UnaryMath = OperatorTest;

TEST_F(UnaryMath, ResultsReplaceX)
{
    // The string below X must come out unchanged, which shows that inv consumes only X: 4 becomes
    // 1/4 and "below" stays where it is.
    const auto below = string("below");
    // The norm of 3+4i is the exact Integer 5. ln of -1 is 0 + πi with an Integer real part. The
    // square root of -4 is 2i. gamma of 5 is 4! = 24, while ! of 5 is 120. Both flr and round take
    // -2.5 to -3.
    expectCases({
        {{below, integer(4)}, "inv", {below, rational(1, 4)}, "OP_INV", "NO_ERROR", succeeds},
        {{integer(5)}, "conj", {integer(5)}, "OP_CONJ", "NO_ERROR", succeeds},
        {{complex(3, 4)}, "conj", {complex(3, -4)}, "OP_CONJ", "NO_ERROR", succeeds},
        {{complex(3, 4)}, "im", {integer(4)}, "OP_IM", "NO_ERROR", succeeds},
        {{complex(3, 4)}, "norm", {integer(5)}, "OP_NORM", "NO_ERROR", succeeds},
        {{integer(-1)}, "ln", {complex(integer(0), floating(3.141592653589793))}, "OP_LOGE", "NO_ERROR", succeeds},
        {{integer(-4)}, "sqrt", {complex(0, 2)}, "OP_SQRT", "NO_ERROR", succeeds},
        {{floating(-2.5)}, "flr", {integer(-3)}, "OP_FLR", "NO_ERROR", succeeds},
        {{floating(-2.5)}, "round", {integer(-3)}, "OP_ROND", "NO_ERROR", succeeds},
        {{integer(5)}, "!", {integer(120)}, "OP_FACT", "NO_ERROR", succeeds},
        {{integer(5)}, "gamma", {integer(24)}, "OP_GAM", "NO_ERROR", succeeds},
        {{integer(0)}, "erfc", {integer(1)}, "OP_ERFC", "NO_ERROR", succeeds},
        {{integer(10)}, "bpow", {integer(1024)}, "OP_BPOW", "NO_ERROR", succeeds},
        {{matrix({{integer(1), integer(2)}, {integer(3), integer(4)}})},
         "det",
         {integer(-2)},
         "OP_DET",
         "NO_ERROR",
         succeeds},
        {{row({complex(1, 2)})}, "hconj", {column({complex(1, -2)})}, "OP_HTRP", "NO_ERROR", succeeds},
    });
}

// 90 degrees is exactly the Integer 100 grads and back again, while radians to degrees goes
// through a Floating π.
TEST_F(UnaryMath, DegreesAndGradsStayExact)
{
    expectCases({
        {{integer(90)}, "dtog", {integer(100)}, "OP_DTOG", "NO_ERROR", succeeds},
        {{integer(100)}, "gtod", {integer(90)}, "OP_GTOD", "NO_ERROR", succeeds},
        {{floating(3.141592653589793)}, "rtod", {floating(180.0)}, "OP_RTOD", "NO_ERROR", succeeds},
    });
}

TEST_F(UnaryMath, EachWarningKeepsItsResult)
{
    // Negating kInt64Min has no Integer result, so it becomes the Floating 2^63 with INT_OF. abs
    // of an infinity yields the element Error NAN with ERR_CALC. All of these still count as
    // successes.
    expectCases({
        {{integer(kInt64Min)}, "neg", {floating(9223372036854775808.0)}, "OP_NEG", "INT_OF", succeeds},
        {{floating(1e200)}, "sq", {infinity(1)}, "OP_SQ", "FLT_OF", succeeds},
        {{infinity(1)}, "abs", {error("NAN")}, "OP_ABS", "ERR_CALC", succeeds},
        // The square 0 + 2e400i has a part beyond the range: the complex infinity,
        // as where one part of the square overflows alone.
        {{complex(floating(1e200), floating(1e200))}, "sq", {infinity(0)}, "OP_SQ", "FLT_OF", succeeds},
        {{complex(floating(1e200), floating(1e-200))}, "sq", {infinity(0)}, "OP_SQ", "FLT_OF", succeeds},
    });
}

TEST_F(UnaryMath, RejectionsLeaveXInPlace)
{
    // inc at the maximum and dec at the minimum are refused, unlike neg, which falls back to a
    // Floating. re and im refuse an Integer even though conj accepts one. A 1x2 matrix has no
    // trace (BAD_MSIZ), and sqrt is refused on a string X even when a number lies below it.
    expectCases({
        {{integer(kInt64Max)}, "inc", {}, "OP_INC", "MAX_INT", fails},
        {{integer(kInt64Min)}, "dec", {}, "OP_DEC", "MIN_INT", fails},
        {{integer(5)}, "re", {}, "OP_RE", "BAD_TYPE", fails},
        {{integer(5)}, "im", {}, "OP_IM", "BAD_TYPE", fails},
        {{integer(0)}, "inv", {}, "OP_INV", "DIV_ZERO", fails},
        {{integer(0)}, "ln", {}, "OP_LOGE", "BAD_VAL", fails},
        {{integer(-1)}, "fact", {}, "OP_FACT", "BAD_VAL", fails},
        {{matrix({{integer(1), integer(2)}})}, "trace", {}, "OP_TRC", "BAD_MSIZ", fails},
        {{integer(1), string("x")}, "sqrt", {}, "OP_SQRT", "BAD_TYPE", fails},
        {{}, "exp", {}, "OP_EXP", "FEW_ARG", fails},
        {{}, "gtor", {}, "OP_GTOR", "FEW_ARG", fails},
    });
}

}  // namespace
