#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using TimeUnits = OperatorTest;

TEST_F(TimeUnits, ExactValuesStayExact)
{
    expectCases({
        {{integer(36)}, "htod", {rational(3, 2)}, "OP_HTOD", "NO_ERROR", succeeds},
        {{integer(48)}, "htod", {integer(2)}, "OP_HTOD", "NO_ERROR", succeeds},
        {{integer(-36)}, "htod", {rational(-3, 2)}, "OP_HTOD", "NO_ERROR", succeeds},
        {{integer(90)}, "stom", {rational(3, 2)}, "OP_STOM", "NO_ERROR", succeeds},
        {{integer(1)}, "wtos", {integer(604800)}, "OP_WTOS", "NO_ERROR", succeeds},
        {{integer(1)}, "stow", {rational(1, 604800)}, "OP_STOW", "NO_ERROR", succeeds},
        {{integer(0)}, "stod", {integer(0)}, "OP_STOD", "NO_ERROR", succeeds},
        {{rational(1, 24)}, "dtoh", {integer(1)}, "OP_DTOH", "NO_ERROR", succeeds},
        {{integer(3)}, "htom", {integer(180)}, "OP_HTOM", "NO_ERROR", succeeds},
        {{integer(2)}, "mtod", {rational(1, 720)}, "OP_MTOD", "NO_ERROR", succeeds},
        {{floating(1.5)}, "dtoh", {floating(36.0)}, "OP_DTOH", "NO_ERROR", succeeds},
    });
}

TEST_F(TimeUnits, OverflowIsAWarning)
{
    expectCases({
        {{integer(kInt64Max)}, "dtoh", {floating(221360928884514619392.0)}, "OP_DTOH", "INT_OF", succeeds},
        {{floating(1e304)}, "wtos", {infinity(1)}, "OP_WTOS", "FLT_OF", succeeds},
    });
}

TEST_F(TimeUnits, OnlyRealNumbersAreTaken)
{
    expectCases({
        {{infinity(1)}, "dtoh", {}, "OP_DTOH", "BAD_TYPE", fails},
        {{complex(1, 1)}, "dtoh", {}, "OP_DTOH", "BAD_TYPE", fails},
        {{row({integer(1)})}, "dtoh", {}, "OP_DTOH", "BAD_TYPE", fails},
        {{binary8(0)}, "stom", {}, "OP_STOM", "BAD_TYPE", fails},
        {{error("X")}, "wtod", {}, "OP_WTOD", "BAD_TYPE", fails},
        {{}, "dtoh", {}, "OP_DTOH", "FEW_ARG", fails},
    });
}

}  // namespace
