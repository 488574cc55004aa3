/*
 * Checks the shift and rotate keywords through the shared operator harness. Each case gives a
 * starting stack, a keyword, the expected stack, the operation and error codes and whether
 * execution fails. Fixed forms act on one binary word and keep its width. Counted forms take Y as
 * the word and X as the count, and they judge the count before they look at Y.
 */
#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using ShiftRotate = OperatorTest;

TEST_F(ShiftRotate, FixedShiftsKeepTheWidth)
{
    // Traced on 0x81 (1000 0001): shl drops the top bit to give 0x02, rol carries it round to
    // 0x03, and ror carries the low bit up to 0xC0. ">>>" maps to the arithmetic shift, which
    // copies the sign bit to give 0xC0, while ">>" shifts in a zero to give 0x40. The byte and
    // nibble forms move 8 and 4 bits, so 0x1234 under snl gives 0x2340.
    expectCases({
        {{binary8(0x81)}, "shl", {binary8(0x02)}, "OP_SHL", "NO_ERROR", succeeds},
        {{binary8(0x81)}, "rol", {binary8(0x03)}, "OP_ROL", "NO_ERROR", succeeds},
        {{binary8(0x81)}, "ror", {binary8(0xC0)}, "OP_ROR", "NO_ERROR", succeeds},
        {{binary8(0x81)}, ">>>", {binary8(0xC0)}, "OP_SAR", "NO_ERROR", succeeds},
        {{binary8(0x81)}, ">>", {binary8(0x40)}, "OP_SHR", "NO_ERROR", succeeds},
        {{binary16(0x8000)}, "sar", {binary16(0xC000)}, "OP_SAR", "NO_ERROR", succeeds},
        {{binary8(0xAB)}, "sbl", {binary8(0x00)}, "OP_SBL", "NO_ERROR", succeeds},
        {{binary16(0x12AB)}, "sbl", {binary16(0xAB00)}, "OP_SBL", "NO_ERROR", succeeds},
        {{binary16(0x12AB)}, "sbr", {binary16(0x0012)}, "OP_SBR", "NO_ERROR", succeeds},
        {{binary16(0x1234)}, "snl", {binary16(0x2340)}, "OP_SNL", "NO_ERROR", succeeds},
        {{binary16(0x1234)}, "snr", {binary16(0x0123)}, "OP_SNR", "NO_ERROR", succeeds},
        {{boolean(true)}, "shl", {}, "OP_SHL", "BAD_TYPE", fails},
        {{integer(1)}, "<<", {}, "OP_SHL", "BAD_TYPE", fails},
    });
}

TEST_F(ShiftRotate, CountedShiftsTakeTheirCountFromX)
{
    // Any count up to 63 is accepted at every width, so 8 or 63 on an 8-bit word shifts each bit
    // out to give zero. A binary count such as 0x03 serves like an integer.
    expectCases({
        {{binary8(0x01), integer(7)}, "shlc", {binary8(0x80)}, "OP_SHLC", "NO_ERROR", succeeds},
        {{binary8(0x01), integer(8)}, "shlc", {binary8(0x00)}, "OP_SHLC", "NO_ERROR", succeeds},
        {{binary8(0x01), integer(63)}, "shlc", {binary8(0x00)}, "OP_SHLC", "NO_ERROR", succeeds},
        {{binary8(0x01), binary8(0x03)}, "shlc", {binary8(0x08)}, "OP_SHLC", "NO_ERROR", succeeds},
        {{binary8(0x80), integer(7)}, "sarc", {binary8(0xFF)}, "OP_SARC", "NO_ERROR", succeeds},
        {{binary8(0x80), integer(7)}, "shrc", {binary8(0x01)}, "OP_SHRC", "NO_ERROR", succeeds},
        {{binary64(uint64_t{1} << 63), integer(63)}, "sarc", {binary64(~uint64_t{0})}, "OP_SARC", "NO_ERROR", succeeds},
    });
}

TEST_F(ShiftRotate, CountIsCheckedBeforeTheWord)
{
    // The count is read unsigned: a binary64 with only its top bit set is TOO_LRGE, not negative,
    // while a negative integer, a float or a boolean is NOT_PINT.
    expectCases({
        {{binary8(0x01), integer(64)}, "shlc", {}, "OP_SHLC", "TOO_LRGE", fails},
        {{binary8(0x01), binary64(uint64_t{1} << 63)}, "shrc", {}, "OP_SHRC", "TOO_LRGE", fails},
        {{binary8(0x01), integer(-1)}, "shlc", {}, "OP_SHLC", "NOT_PINT", fails},
        {{binary8(0x01), floating(2.0)}, "shlc", {}, "OP_SHLC", "NOT_PINT", fails},
        {{binary8(0x01), boolean(true)}, "sarc", {}, "OP_SARC", "NOT_PINT", fails},
        // The count fails before anyone looks at the word that is no word.
        {{string("x"), integer(64)}, "shlc", {}, "OP_SHLC", "TOO_LRGE", fails},
        {{integer(5), integer(1)}, "shlc", {}, "OP_SHLC", "BAD_TYPE", fails},
        {{integer(1)}, "shlc", {}, "OP_SHLC", "FEW_ARG", fails},
    });
}

TEST_F(ShiftRotate, CountZeroGivesYBackUnexamined)
{
    const auto notAWord = integer(5);
    expectCases({
        {{notAWord, integer(0)}, "shlc", {integer(5)}, "OP_SHLC", "NO_ERROR", succeeds},
    });
    // A count of zero is consumed and Y itself is what remains.
    ASSERT_EQ(state().stack().size(), 1u);
    EXPECT_EQ(state().stack()[0], notAWord);
}

}  // namespace
