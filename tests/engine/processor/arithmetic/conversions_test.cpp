/*
 * Tests how GeneralProcessor converts elements between numeric, boolean and binary-word types.
 * Each conversion is called through a member pointer on the fixture's processor p. Most tests are
 * tables that pair a conversion and an operand with the expected describe() text of the result.
 * Other tests check when the operand element itself is returned, and which exception type, code
 * and context a refusal raises, using throwsExactly. Tests that convert successfully also require
 * the processor's flags to stay at zero afterwards.
 */
#include <cmath>
#include <limits>

#include "engine/processor/processor_test_support.h"

namespace tarvik_test {
namespace {

using engine::GeneralProcessor;
using Conversion = ElementPtr (GeneralProcessor::*)(const ElementPtr&);

// One table row. name labels a failing expectation, conversion is called on p with operand, and
// expected is the describe() text of the result.
struct ConversionCase {
    const char* name;
    Conversion conversion;
    ElementPtr operand;
    const char* expected;
};

using Conversions = ProcessorTest;

// An operand already of the target type is returned as that same element. An Integer counts as
// already rational. The signed forms use the same Binary16/32/64 types as the unsigned ones, so
// toSWord of binary16(0x8000) hands the operand back instead of sign-extending a word of equal
// width.
TEST_F(Conversions, ElementOfTheTargetTypeIsReturnedItself)
{
    const std::vector<std::pair<Conversion, ElementPtr>> cases = {
        {&GeneralProcessor::toInteger, integer(-4)},         {&GeneralProcessor::toFloating, floating(2.5)},
        {&GeneralProcessor::toRational, integer(7)},         {&GeneralProcessor::toRational, rational(1, 3)},
        {&GeneralProcessor::toBoolean, boolean(false)},      {&GeneralProcessor::toByte, binary8(0x80)},
        {&GeneralProcessor::toWord, binary16(0x8000)},       {&GeneralProcessor::toSWord, binary16(0x8000)},
        {&GeneralProcessor::toDword, binary32(0x80000000u)}, {&GeneralProcessor::toSDword, binary32(0x80000000u)},
        {&GeneralProcessor::toQword, binary64(1)},           {&GeneralProcessor::toSQword, binary64(1)},
    };
    for (const auto& [conversion, operand] : cases) {
        EXPECT_EQ((p.*conversion)(operand), operand) << describe(operand);
    }
}

// Conversion into a binary word keeps the low bits of a wider source and extends a narrower one:
// the plain forms fill with zeros, the S forms copy the top bit. For example, 300 = 256 + 44 gives
// byte 44, word 0x1234 keeps 0x34 = 52, and byte 0x80 becomes 128 through toWord but 0xFF80 =
// 65408 through toSWord. Dword 0x12348001 narrowed to 16 bits is 0x8001 = 32769 through either
// form. Boolean true gives 1 even through a signed form.
TEST_F(Conversions, IntoBinaryWordsTruncateOrExtend)
{
    const std::vector<ConversionCase> cases = {
        {"byte of -1", &GeneralProcessor::toByte, integer(-1), "Binary8 255"},
        {"byte of 256", &GeneralProcessor::toByte, integer(256), "Binary8 0"},
        {"byte of 300", &GeneralProcessor::toByte, integer(300), "Binary8 44"},
        {"byte of word", &GeneralProcessor::toByte, binary16(0x1234), "Binary8 52"},
        {"byte of qword", &GeneralProcessor::toByte, binary64(0xFFFFFFFFFFFFFF01u), "Binary8 1"},
        {"word of byte 0x80", &GeneralProcessor::toWord, binary8(0x80), "Binary16 128"},
        {"sword of byte 0x80", &GeneralProcessor::toSWord, binary8(0x80), "Binary16 65408"},
        {"sword of byte 0x7F", &GeneralProcessor::toSWord, binary8(0x7F), "Binary16 127"},
        {"sword of dword", &GeneralProcessor::toSWord, binary32(0x12348001u), "Binary16 32769"},
        {"sword of qword", &GeneralProcessor::toSWord, binary64(0xFFFFFFFFFFFF8001u), "Binary16 32769"},
        {"word of qword", &GeneralProcessor::toWord, binary64(0xFFFFFFFFFFFF8001u), "Binary16 32769"},
        {"dword of -1", &GeneralProcessor::toDword, integer(-1), "Binary32 4294967295"},
        {"dword of byte 0xFF", &GeneralProcessor::toDword, binary8(0xFF), "Binary32 255"},
        {"sdword of byte 0x80", &GeneralProcessor::toSDword, binary8(0x80), "Binary32 4294967168"},
        {"sdword of word 0x8000", &GeneralProcessor::toSDword, binary16(0x8000), "Binary32 4294934528"},
        {"sdword of qword", &GeneralProcessor::toSDword, binary64(0x80000000FFFFFFFFu), "Binary32 4294967295"},
        {"qword of dword", &GeneralProcessor::toQword, binary32(0x80000000u), "Binary64 2147483648"},
        {"sqword of dword", &GeneralProcessor::toSQword, binary32(0x80000000u),
         "Binary64 18446744071562067968"},  // 0xFFFFFFFF80000000
        {"sqword of word 0x7FFF", &GeneralProcessor::toSQword, binary16(0x7FFF), "Binary64 32767"},
        {"sqword of smallest integer", &GeneralProcessor::toSQword, integer(kInt64Min), "Binary64 9223372036854775808"},
        {"qword of -2", &GeneralProcessor::toQword, integer(-2), "Binary64 18446744073709551614"},
        {"sqword of true is 1, never all ones", &GeneralProcessor::toSQword, boolean(true), "Binary64 1"},
        {"sword of false", &GeneralProcessor::toSWord, boolean(false), "Binary16 0"},
        {"byte of true", &GeneralProcessor::toByte, boolean(true), "Binary8 1"},
    };
    // Every row runs on the same p, and the row name is attached to any mismatch.
    for (const auto& c : cases) EXPECT_EQ(describe((p.*c.conversion)(c.operand)), c.expected) << c.name;
    // A single check after all rows: none of the wrapping or extending conversions above raised a
    // flag.
    EXPECT_EQ(p.getFlags(), 0);
}

// The integer and rational targets read a 64-bit word as signed, so all-ones gives -1. A 32-bit
// all-ones word still gives 4294967295. toFloating reads the 64-bit word unsigned, so all-ones
// gives 2^64, about 1.8446744073709552e+19. toBoolean treats -0.0 as false and NaN as true.
TEST_F(Conversions, IntoNumbersAndBooleans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // toFloating rounds to the nearest double. 2^53 + 1 has no exact double and becomes 2^53, and
    // 0x8000000000000001 = 2^63 + 1 becomes 2^63. toRational expands a Floating into a fraction,
    // so 0.1 gives 1/10 rather than its exact binary value. A result with denominator 1, as from
    // 2.0, -0.0 or 3e9, comes back as an Integer.
    const std::vector<ConversionCase> cases = {
        {"integer of all-ones qword", &GeneralProcessor::toInteger, binary64(0xFFFFFFFFFFFFFFFFu), "Integer -1"},
        {"integer of all-ones dword", &GeneralProcessor::toInteger, binary32(0xFFFFFFFFu), "Integer 4294967295"},
        {"integer of byte", &GeneralProcessor::toInteger, binary8(200), "Integer 200"},
        {"integer of true", &GeneralProcessor::toInteger, boolean(true), "Integer 1"},
        {"integer of false", &GeneralProcessor::toInteger, boolean(false), "Integer 0"},
        {"floating of all-ones qword", &GeneralProcessor::toFloating, binary64(0xFFFFFFFFFFFFFFFFu),
         "Floating 1.8446744073709552e+19"},
        {"floating of top-bit qword", &GeneralProcessor::toFloating, binary64(0x8000000000000001u),
         "Floating 9.2233720368547758e+18"},
        {"floating of word", &GeneralProcessor::toFloating, binary16(65535), "Floating 65535"},
        {"floating of true", &GeneralProcessor::toFloating, boolean(true), "Floating 1"},
        // A zero reading is no negative word: nothing is added to it.
        {"floating of zero qword", &GeneralProcessor::toFloating, binary64(0), "Floating 0"},
        {"floating of zero byte", &GeneralProcessor::toFloating, binary8(0), "Floating 0"},
        {"floating of false", &GeneralProcessor::toFloating, boolean(false), "Floating 0"},
        {"floating of integer", &GeneralProcessor::toFloating, integer(-3), "Floating -3"},
        {"floating of 2^53 + 1 rounds", &GeneralProcessor::toFloating, integer(9007199254740993),
         "Floating 9007199254740992"},
        {"floating of rational", &GeneralProcessor::toFloating, rational(-1, 4), "Floating -0.25"},
        {"boolean of -0.0", &GeneralProcessor::toBoolean, floating(-0.0), "Boolean false"},
        {"boolean of NaN", &GeneralProcessor::toBoolean, floating(nan), "Boolean true"},
        {"boolean of -5", &GeneralProcessor::toBoolean, integer(-5), "Boolean true"},
        {"boolean of 0", &GeneralProcessor::toBoolean, integer(0), "Boolean false"},
        {"boolean of 1/3", &GeneralProcessor::toBoolean, rational(1, 3), "Boolean true"},
        {"boolean of top-bit qword", &GeneralProcessor::toBoolean, binary64(0x8000000000000000u), "Boolean true"},
        {"boolean of zero byte", &GeneralProcessor::toBoolean, binary8(0), "Boolean false"},
        {"rational of 2.0 is an Integer", &GeneralProcessor::toRational, floating(2.0), "Integer 2"},
        {"rational of 0.5", &GeneralProcessor::toRational, floating(0.5), "Rational 1/2"},
        {"rational of -2.5", &GeneralProcessor::toRational, floating(-2.5), "Rational -5/2"},
        {"rational of 0.1", &GeneralProcessor::toRational, floating(0.1), "Rational 1/10"},
        {"rational of -0.0", &GeneralProcessor::toRational, floating(-0.0), "Integer 0"},
        {"rational of 3e9", &GeneralProcessor::toRational, floating(3e9), "Integer 3000000000"},
        {"rational of false", &GeneralProcessor::toRational, boolean(false), "Integer 0"},
        {"rational of byte 0xFF", &GeneralProcessor::toRational, binary8(0xFF), "Integer 255"},
        {"rational of all-ones qword", &GeneralProcessor::toRational, binary64(0xFFFFFFFFFFFFFFFFu), "Integer -1"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe((p.*c.conversion)(c.operand)), c.expected) << c.name;
    // Like the previous table, none of these conversions leaves a flag set on p.
    EXPECT_EQ(p.getFlags(), 0);
}

// Floating and Rational operands are floored toward minus infinity, not truncated: -2.5 gives -3
// and -7/2 gives -4, while 2.99 gives 2.
TEST_F(Conversions, IntegerOfRealsFloorsThroughFloor)
{
    EXPECT_EQ(describe(p.toInteger(floating(-2.5))), "Integer -3");
    EXPECT_EQ(describe(p.toInteger(floating(2.99))), "Integer 2");
    EXPECT_EQ(describe(p.toInteger(rational(-7, 2))), "Integer -4");
    // 1e19 exceeds the int64 range, so the failure is an InvalidValue "TOO_LRGE" whose context is
    // floor rather than toInteger.
    EXPECT_TRUE(throwsExactly<engine::InvalidValue>([&] { p.toInteger(floating(1e19)); }, "TOO_LRGE",
                                                    "engine::GeneralProcessor::floor"));
}

// 3e9 converts to Integer 3000000000 in an earlier table, but 5e9, -5e9 and 1e300 raise
// BadArgument "TOO_LRGE" from toRational. So the magnitude limit lies between 3e9 and 5e9 for
// either sign.
TEST_F(Conversions, RationalOfAFloatingBeyondTheExpansionIsTooLarge)
{
    for (const double x : {5e9, -5e9, 1e300}) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.toRational(floating(x)); }, "TOO_LRGE",
                                                       "engine::GeneralProcessor::toRational"))
            << x;
    }
}

// Below about 3.29e-10 the reciprocal passes the term limit, the expansion
// keeps only its first term 0, and a nonzero value must not become 0.
TEST_F(Conversions, RationalOfANonzeroFloatingBelowTheExpansionIsRefused)
{
    // 3.2e-10 sits just under the threshold. 5e-324 is the smallest positive subnormal double.
    // -1e-12 shows that negative values are refused too.
    for (const double x : {1e-10, -1e-12, 3.2e-10, 1e-300, 5e-324}) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { p.toRational(floating(x)); }, "TOO_LRGE",
                                                       "engine::GeneralProcessor::toRational"))
            << x;
    }
}

// A source type that a conversion does not accept raises BadArgument "BAD_TYPE" with that
// conversion as context instead of being coerced. Examples include a Floating or Rational into a
// binary word, and complex, matrix, row, string, error or infinity operands.
TEST_F(Conversions, UnlistedSourcesAreRejected)
{
    // Each rejection carries the context that the exception must name, alongside the conversion
    // and its operand.
    struct Rejection {
        const char* context;
        Conversion conversion;
        ElementPtr operand;
    };
    const std::vector<Rejection> cases = {
        {"engine::GeneralProcessor::toByte", &GeneralProcessor::toByte, floating(1.0)},
        {"engine::GeneralProcessor::toByte", &GeneralProcessor::toByte, rational(1, 2)},
        {"engine::GeneralProcessor::toSQword", &GeneralProcessor::toSQword, floating(1.0)},
        {"engine::GeneralProcessor::toSQword", &GeneralProcessor::toSQword, matrix({{integer(1)}})},
        {"engine::GeneralProcessor::toWord", &GeneralProcessor::toWord, complex(1, 1)},
        {"engine::GeneralProcessor::toInteger", &GeneralProcessor::toInteger, complex(1, 2)},
        {"engine::GeneralProcessor::toInteger", &GeneralProcessor::toInteger, row({integer(1)})},
        {"engine::GeneralProcessor::toFloating", &GeneralProcessor::toFloating, infinity(1)},
        {"engine::GeneralProcessor::toRational", &GeneralProcessor::toRational, error("NAN")},
        {"engine::GeneralProcessor::toBoolean", &GeneralProcessor::toBoolean, string("x")},
        {"engine::GeneralProcessor::toSDword", &GeneralProcessor::toSDword, infinity(0)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(throwsExactly<engine::BadArgument>([&] { (p.*c.conversion)(c.operand); }, "BAD_TYPE", c.context))
            << c.context << " " << describe(c.operand);
    }
}

// A null operand is a TechnicalError "NULLPTR", not a bad argument. Each of the eleven conversions
// must raise it and name itself as context.
TEST_F(Conversions, EmptyOperandIsATechnicalError)
{
    const std::vector<std::pair<Conversion, const char*>> cases = {
        {&GeneralProcessor::toInteger, "engine::GeneralProcessor::toInteger"},
        {&GeneralProcessor::toFloating, "engine::GeneralProcessor::toFloating"},
        {&GeneralProcessor::toRational, "engine::GeneralProcessor::toRational"},
        {&GeneralProcessor::toBoolean, "engine::GeneralProcessor::toBoolean"},
        {&GeneralProcessor::toByte, "engine::GeneralProcessor::toByte"},
        {&GeneralProcessor::toWord, "engine::GeneralProcessor::toWord"},
        {&GeneralProcessor::toDword, "engine::GeneralProcessor::toDword"},
        {&GeneralProcessor::toQword, "engine::GeneralProcessor::toQword"},
        {&GeneralProcessor::toSWord, "engine::GeneralProcessor::toSWord"},
        {&GeneralProcessor::toSDword, "engine::GeneralProcessor::toSDword"},
        {&GeneralProcessor::toSQword, "engine::GeneralProcessor::toSQword"},
    };
    for (const auto& [conversion, context] : cases) {
        EXPECT_TRUE(throwsExactly<engine::TechnicalError>([&] { (p.*conversion)(nullptr); }, "NULLPTR", context));
    }
}

}  // namespace
}  // namespace tarvik_test
