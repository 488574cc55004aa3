/*
 * Tests the time-unit conversion words between seconds, minutes, hours, days and weeks through the
 * shared operator fixture. Each case sets the stack, runs a keyword, and compares the resulting
 * stack, the operation code, the error code and whether the word succeeded. Exact operands must
 * give exact results in lowest terms, and a Floating operand stays Floating. Overflow is a warning
 * that still leaves a result, and anything that is not a real number is refused.
 */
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

// Every conversion by its factor and direction: 1 becomes the factor or its
// reciprocal, and 1/11 (11 divides no factor) the factor over 11 or 1 over 11
// times the factor.
TEST_F(TimeUnits, EveryConversionHasItsFactor)
{
    // One conversion: its keyword, its operation code, the factor between its two units, and
    // whether it multiplies by that factor (towards the smaller unit) or divides by it.
    struct Row {
        const char* keyword;
        const char* operationCode;
        int64_t factor;
        bool multiplies;
    };
    const std::vector<Row> rows = {
        {"stom", "OP_STOM", 60, false},     {"stoh", "OP_STOH", 3600, false},  {"stod", "OP_STOD", 86400, false},
        {"stow", "OP_STOW", 604800, false}, {"mtos", "OP_MTOS", 60, true},     {"mtoh", "OP_MTOH", 60, false},
        {"mtod", "OP_MTOD", 1440, false},   {"mtow", "OP_MTOW", 10080, false}, {"htos", "OP_HTOS", 3600, true},
        {"htom", "OP_HTOM", 60, true},      {"htod", "OP_HTOD", 24, false},    {"htow", "OP_HTOW", 168, false},
        {"dtos", "OP_DTOS", 86400, true},   {"dtom", "OP_DTOM", 1440, true},   {"dtoh", "OP_DTOH", 24, true},
        {"dtow", "OP_DTOW", 7, false},      {"wtos", "OP_WTOS", 604800, true}, {"wtom", "OP_WTOM", 10080, true},
        {"wtoh", "OP_WTOH", 168, true},     {"wtod", "OP_WTOD", 7, true},
    };
    for (const Row& row : rows) {
        // From 1, a multiplying word gives the factor itself as an Integer and a dividing word
        // gives 1/factor; for example stom turns 1 second into 1/60 minute.
        const ElementPtr fromOne = row.multiplies ? integer(row.factor) : rational(1, row.factor);
        // Since 11 divides none of the factors, neither fraction can reduce: htos turns 1/11 into
        // 3600/11, and stom turns it into 1/(11·60) = 1/660.
        const ElementPtr fromEleventh = row.multiplies ? rational(row.factor, 11) : rational(1, 11 * row.factor);
        expectCases({
            {{integer(1)}, row.keyword, {fromOne}, row.operationCode, "NO_ERROR", succeeds},
            {{rational(1, 11)}, row.keyword, {fromEleventh}, row.operationCode, "NO_ERROR", succeeds},
        });
    }
}

// kInt64Max days times 24 leaves the Integer range, so it comes back as a Floating with INT_OF.
// 1e304 weeks times 604800 exceeds the double range and becomes positive infinity with FLT_OF.
// Both still count as successes.
TEST_F(TimeUnits, OverflowIsAWarning)
{
    expectCases({
        {{integer(kInt64Max)}, "dtoh", {floating(221360928884514619392.0)}, "OP_DTOH", "INT_OF", succeeds},
        {{floating(1e304)}, "wtos", {infinity(1)}, "OP_WTOS", "FLT_OF", succeeds},
    });
}

// Infinities, Complex numbers, tuples, binary words and Errors are refused with BAD_TYPE, and an
// empty stack gives FEW_ARG.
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
