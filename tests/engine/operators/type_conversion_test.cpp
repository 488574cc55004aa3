/*
 * Tests the words that convert an element to an Integer, Rational, Floating, Boolean, or a binary
 * word of a given width, using the fixture's case tables. The cases fix the rounding of toint and
 * how each word width is read as signed or unsigned. They also fix truncation and sign or zero
 * extension between widths, and the limits beyond which torat and toint refuse with TOO_LRGE. One
 * test checks that a word already of the target width comes back as the very same element.
 */
#include <gtest/gtest.h>

#include "engine/operators/operator_test_support.h"

namespace {

using namespace tarvik_test;

using TypeConversion = OperatorTest;

// toint floors: -2.5 becomes -3 and 7/2 becomes 3. An all-ones Binary64 reads as the signed -1,
// while an all-ones Binary32 reads as the unsigned 4294967295. toflt reads the all-ones Binary64
// unsigned, so 2^64-1 rounds to the double 2^64. torat of 3.0 reduces to the Integer 3.
TEST_F(TypeConversion, ToNumbersAndBooleans)
{
    expectCases({
        {{floating(-2.5)}, "toint", {integer(-3)}, "OP_CINT", "NO_ERROR", succeeds},
        {{rational(7, 2)}, "toint", {integer(3)}, "OP_CINT", "NO_ERROR", succeeds},
        {{binary64(~uint64_t{0})}, "toint", {integer(-1)}, "OP_CINT", "NO_ERROR", succeeds},
        {{binary32(0xFFFFFFFF)}, "toint", {integer(4294967295)}, "OP_CINT", "NO_ERROR", succeeds},
        {{floating(0.5)}, "torat", {rational(1, 2)}, "OP_CRAT", "NO_ERROR", succeeds},
        {{floating(3.0)}, "torat", {integer(3)}, "OP_CRAT", "NO_ERROR", succeeds},
        {{integer(3)}, "toflt", {floating(3.0)}, "OP_CFLT", "NO_ERROR", succeeds},
        {{binary64(~uint64_t{0})}, "toflt", {floating(18446744073709551616.0)}, "OP_CFLT", "NO_ERROR", succeeds},
        {{integer(0)}, "tobool", {boolean(false)}, "OP_CBOL", "NO_ERROR", succeeds},
        {{rational(1, 3)}, "tobool", {boolean(true)}, "OP_CBOL", "NO_ERROR", succeeds},
        {{binary8(0)}, "tobool", {boolean(false)}, "OP_CBOL", "NO_ERROR", succeeds},
    });
}

// tobyte keeps the low 8 bits: 300 is 0x12C, so it gives 0x2C, and -1 gives 0xFF. toword
// zero-extends 0x80, while tosword sign-extends it to 0xFF80. todword truncates 0x1FFFFFFFF to
// 0xFFFFFFFF.
TEST_F(TypeConversion, ToBinaryWords)
{
    expectCases({
        {{integer(300)}, "tobyte", {binary8(0x2C)}, "OP_CBYT", "NO_ERROR", succeeds},
        {{integer(-1)}, "tobyte", {binary8(0xFF)}, "OP_CBYT", "NO_ERROR", succeeds},
        {{boolean(true)}, "tobyte", {binary8(0x01)}, "OP_CBYT", "NO_ERROR", succeeds},
        {{binary8(0x80)}, "toword", {binary16(0x0080)}, "OP_CWRD", "NO_ERROR", succeeds},
        {{binary8(0x80)}, "tosword", {binary16(0xFF80)}, "OP_CSWD", "NO_ERROR", succeeds},
        {{binary32(0x80000000)}, "tosqword", {binary64(0xFFFFFFFF80000000)}, "OP_CSQW", "NO_ERROR", succeeds},
        {{binary32(0x80000000)}, "toqword", {binary64(0x80000000)}, "OP_CQWD", "NO_ERROR", succeeds},
        {{binary64(0x1FFFFFFFF)}, "todword", {binary32(0xFFFFFFFF)}, "OP_CDWD", "NO_ERROR", succeeds},
    });
}

TEST_F(TypeConversion, AWordOfTheTargetWidthIsItself)
{
    // A word paired with the conversion whose width it already has; the signed and unsigned
    // keywords of the same width are both listed.
    struct Same {
        engine::ElementPtr word;
        const char* keyword;
        const char* operationCode;
    };
    const Same cases[] = {
        {binary8(0xA5), "tobyte", "OP_CBYT"},          {binary16(0xA5A5), "toword", "OP_CWRD"},
        {binary16(0xA5A5), "tosword", "OP_CSWD"},      {binary32(0xA5A5A5A5), "todword", "OP_CDWD"},
        {binary32(0xA5A5A5A5), "tosdword", "OP_CSDW"}, {binary64(0xA5), "toqword", "OP_CQWD"},
        {binary64(0xA5), "tosqword", "OP_CSQW"},
    };
    for (const Same& c : cases) {
        expectCase({{c.word}, c.keyword, {c.word}, c.operationCode, "NO_ERROR", succeeds});
        // Besides the described value, the element on the stack must be the very pointer that went
        // in, so a conversion to the same width may not build a copy.
        ASSERT_EQ(state().stack().size(), 1u);
        EXPECT_EQ(state().stack()[0], c.word) << c.keyword;
    }
}

// 1e19 exceeds the Integer maximum of about 9.22e18, so toint refuses it. torat refuses 1e10.
// Floating and Rational operands cannot become binary words, and a Complex cannot become a
// Floating.
TEST_F(TypeConversion, RejectionsLeaveXInPlace)
{
    expectCases({
        {{floating(1e19)}, "toint", {}, "OP_CINT", "TOO_LRGE", fails},
        {{floating(1e10)}, "torat", {}, "OP_CRAT", "TOO_LRGE", fails},
        {{floating(1.0)}, "tobyte", {}, "OP_CBYT", "BAD_TYPE", fails},
        {{rational(1, 2)}, "toword", {}, "OP_CWRD", "BAD_TYPE", fails},
        {{complex(1, 1)}, "toflt", {}, "OP_CFLT", "BAD_TYPE", fails},
        {{}, "tobool", {}, "OP_CBOL", "FEW_ARG", fails},
    });
}

// Tiny nonzero magnitudes are refused with TOO_LRGE, like huge ones, while 0.0 and -0.0 both
// become the Integer 0 with no sign kept.
TEST_F(TypeConversion, RationalOfATinyNonzeroFloatingIsRefused)
{
    expectCases({
        {{floating(1e-10)}, "torat", {}, "OP_CRAT", "TOO_LRGE", fails},
        {{floating(-1e-12)}, "torat", {}, "OP_CRAT", "TOO_LRGE", fails},
        {{floating(1e-300)}, "torat", {}, "OP_CRAT", "TOO_LRGE", fails},
        {{floating(3.2e-10)}, "torat", {}, "OP_CRAT", "TOO_LRGE", fails},
        {{floating(0.5)}, "torat", {rational(1, 2)}, "OP_CRAT", "NO_ERROR", succeeds},
        {{floating(0.0)}, "torat", {integer(0)}, "OP_CRAT", "NO_ERROR", succeeds},
        {{floating(-0.0)}, "torat", {integer(0)}, "OP_CRAT", "NO_ERROR", succeeds},
    });

    // Just above the limit the expansion has a second term: a Rational that reads back as the same double.
    state().stack() = {floating(3.3e-10)};
    // 3.3e-10 is accepted, and the Rational it gives must convert back to exactly the same double,
    // not merely a close one.
    EXPECT_FALSE(calculator.execute("torat"));
    EXPECT_EQ(state().errorCode(), "NO_ERROR");
    ASSERT_EQ(state().stack().size(), 1u);
    const engine::ElementPtr x = state().stack()[0];
    ASSERT_TRUE(x->isType(engine::ElementType::Rational)) << describe(x);
    EXPECT_EQ(engine::as<engine::Rational>(x).getValue().toDouble(), 3.3e-10);
}

}  // namespace
