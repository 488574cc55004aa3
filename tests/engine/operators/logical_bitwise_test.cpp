/*
 * Checks the bitwise and logical words through the calculator harness: binary words of different
 * widths, Booleans, and rejected operands that leave the stack as it was.
 */
#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using LogicalBitwise = OperatorTest;

TEST_F(LogicalBitwise, WordsCombineInTheWidthOfTheirOperation)
{
    // and and nand take the narrower width, or and xor the wider. For example, 0x1234 & 0xFF gives
    // binary8 0x34, and 0x0F nand 0xFF is the eight-bit complement of 0x0F, which is 0xF0.
    expectCases({
        {{binary16(0x1234), binary8(0xFF)}, "and", {binary8(0x34)}, "OP_AND", "NO_ERROR", succeeds},
        {{binary8(0x0F), binary16(0x0100)}, "or", {binary16(0x010F)}, "OP_OR", "NO_ERROR", succeeds},
        {{binary16(0x0001), binary32(0x0003)}, "xor", {binary32(0x0002)}, "OP_XOR", "NO_ERROR", succeeds},
        {{binary8(0x0F), binary64(0xFF)}, "nand", {binary8(0xF0)}, "OP_NAND", "NO_ERROR", succeeds},
        {{binary8(0x0F), binary8(0xF0)}, "nor", {binary8(0x00)}, "OP_NOR", "NO_ERROR", succeeds},
        {{binary64(0)}, "not", {binary64(~uint64_t{0})}, "OP_NOT", "NO_ERROR", succeeds},
    });
}

TEST_F(LogicalBitwise, BooleansCombineAsLogic)
{
    expectCases({
        {{boolean(true), boolean(true)}, "nand", {boolean(false)}, "OP_NAND", "NO_ERROR", succeeds},
        {{boolean(true), boolean(false)}, "nand", {boolean(true)}, "OP_NAND", "NO_ERROR", succeeds},
        {{boolean(false), boolean(false)}, "nor", {boolean(true)}, "OP_NOR", "NO_ERROR", succeeds},
        {{boolean(true)}, "~", {boolean(false)}, "OP_NOT", "NO_ERROR", succeeds},
    });
}

TEST_F(LogicalBitwise, MixedOrOtherTypesAreRejected)
{
    // A Boolean mixed with a binary word is BAD_TYPE in either order, and a lone operand for and
    // is FEW_ARG.
    expectCases({
        {{integer(5)}, "not", {}, "OP_NOT", "BAD_TYPE", fails},
        {{boolean(true), binary8(1)}, "and", {}, "OP_AND", "BAD_TYPE", fails},
        {{binary8(1), boolean(true)}, "|", {}, "OP_OR", "BAD_TYPE", fails},
        {{binary8(1)}, "&", {}, "OP_AND", "FEW_ARG", fails},
    });
}

}  // namespace
