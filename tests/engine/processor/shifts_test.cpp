/*
 * Tests the nine word shift and rotate operations of GeneralProcessor through one table of member
 * pointers, which the cases look up by name. Every call runs on a fresh processor, so flags from
 * one case cannot reach the next. The tests check the result of each operation on sample words and
 * that every operation returns a new element of the operand's type. They also check that repeated
 * application reaches the expected fixed values, and that non-word operands and null are refused
 * with the exact exception class, code and context.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/elements/test_support.h"
#include "engine/processor/general_processor.h"

using namespace engine;
using test::b16;
using test::b32;
using test::b64;
using test::b8;
using test::describe;

namespace {

using Operation = ElementPtr (GeneralProcessor::*)(const ElementPtr&);

// Pairs a name with a member pointer, so a case can name its operation as a string and the same
// name can appear in trace messages and refusal contexts.
struct Named {
    const char* name;
    Operation operation;
};

// The tests that loop over every operation take their list from here, so an entry added here also
// goes through the type and refusal checks.
const std::vector<Named> kOperations = {
    {"shiftLeft", &GeneralProcessor::shiftLeft},
    {"shiftRight", &GeneralProcessor::shiftRight},
    {"shiftArithmeticRight", &GeneralProcessor::shiftArithmeticRight},
    {"shiftByteLeft", &GeneralProcessor::shiftByteLeft},
    {"shiftByteRight", &GeneralProcessor::shiftByteRight},
    {"shiftNibbleLeft", &GeneralProcessor::shiftNibbleLeft},
    {"shiftNibbleRight", &GeneralProcessor::shiftNibbleRight},
    {"rotateLeft", &GeneralProcessor::rotateLeft},
    {"rotateRight", &GeneralProcessor::rotateRight},
};

// Linear search by name. An unknown name throws std::invalid_argument carrying that name, so a
// misspelt case fails instead of quietly testing nothing.
const Named& op(const char* name)
{
    for (const auto& named : kOperations)
        if (std::string(named.name) == name) return named;
    throw std::invalid_argument(name);
}

// Each call gets its own processor, so during a repeated application no step sees the flags of the
// step before; the flags are not checked here.
ElementPtr applyNamed(const char* name, const ElementPtr& a)
{
    GeneralProcessor p;
    return (p.*op(name).operation)(a);
}

}  // namespace

TEST(Shifts, Results)
{
    struct Case {
        const char* operation;
        ElementPtr a, expected;
    };
    // Arithmetic right shifts copy the sign bit in from the left while the low bit falls out: 0x81
    // = 1000 0001 becomes 1100 0000 = 0xC0. Byte shifts of an 8-bit word leave nothing, and nibble
    // shifts move four bits, so 0xAB becomes 0xB0 or 0x0A.
    const std::vector<Case> cases = {
        {"shiftLeft", b8(0x80), b8(0x00)},
        {"shiftLeft", b8(0x41), b8(0x82)},
        {"shiftLeft", b32(0xC0000001), b32(0x80000002)},
        {"shiftLeft", b64(0xFFFFFFFFFFFFFFFF), b64(0xFFFFFFFFFFFFFFFE)},
        {"shiftRight", b16(0x8001), b16(0x4000)},
        {"shiftRight", b64(0x8000000000000000), b64(0x4000000000000000)},
        {"shiftArithmeticRight", b8(0x80), b8(0xC0)},
        {"shiftArithmeticRight", b8(0x81), b8(0xC0)},
        {"shiftArithmeticRight", b8(0xFF), b8(0xFF)},
        {"shiftArithmeticRight", b8(0x7F), b8(0x3F)},
        {"shiftArithmeticRight", b16(0x8002), b16(0xC001)},
        {"shiftArithmeticRight", b32(0x80000000), b32(0xC0000000)},
        {"shiftArithmeticRight", b64(0x8000000000000000), b64(0xC000000000000000)},
        {"shiftByteLeft", b8(0xFF), b8(0x00)},
        {"shiftByteLeft", b8(0x01), b8(0x00)},
        {"shiftByteLeft", b16(0x12AB), b16(0xAB00)},
        {"shiftByteLeft", b64(0x123456789ABCDEF0), b64(0x3456789ABCDEF000)},
        {"shiftByteRight", b8(0xFF), b8(0x00)},
        {"shiftByteRight", b32(0x12345678), b32(0x00123456)},
        {"shiftByteRight", b64(0xFF00000000000000), b64(0x00FF000000000000)},
        {"shiftNibbleLeft", b8(0xAB), b8(0xB0)},
        {"shiftNibbleLeft", b32(0x12345678), b32(0x23456780)},
        {"shiftNibbleRight", b8(0xAB), b8(0x0A)},
        {"shiftNibbleRight", b16(0xABCD), b16(0x0ABC)},
        {"shiftNibbleRight", b64(0xF000000000000000), b64(0x0F00000000000000)},
        {"rotateLeft", b16(0x8001), b16(0x0003)},
        {"rotateLeft", b64(0x8000000000000000), b64(0x0000000000000001)},
        {"rotateLeft", b8(0x81), b8(0x03)},
        {"rotateLeft", b32(0xFFFFFFFF), b32(0xFFFFFFFF)},
        {"rotateRight", b32(0x00000001), b32(0x80000000)},
        {"rotateRight", b8(0x03), b8(0x81)},
        {"rotateRight", b64(0x0000000000000002), b64(0x0000000000000001)},
        {"rotateRight", b16(0x0001), b16(0x8000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + "(" + describe(c.a) + ")");
        GeneralProcessor p;
        const ElementPtr result = (p.*op(c.operation).operation)(c.a);
        EXPECT_TRUE(test::newElementEqualTo(result, {c.a}, c.expected));
        // No case raises a flag, even when set bits are shifted out, as in shiftLeft of 0x80.
        EXPECT_EQ(p.getFlags(), 0);
    }
}

TEST(Shifts, ResultIsAlwaysANewWordOfTheOperandsClass)
{
    for (const auto& named : kOperations) {
        for (const ElementPtr& a : {b8(0), b16(0xFFFF), b32(0), b64(0xFFFFFFFFFFFFFFFF)}) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ")");
            GeneralProcessor p;
            const ElementPtr result = (p.*named.operation)(a);
            // Compares pointers, so a new element is expected even when the value is unchanged, as
            // with rotating all ones or shifting 0.
            EXPECT_NE(result, a);
            EXPECT_EQ(result->type(), a->type());
        }
    }
}

TEST(Shifts, RepeatedApplication)
{
    ElementPtr rotated = b8(0xA7);
    // 0xA7 = 1010 0111 repeats under no rotation shorter than eight, so it must differ after each
    // of the first seven steps and return on the eighth.
    for (int i = 0; i < 8; ++i) {
        rotated = applyNamed("rotateLeft", rotated);
        if (i < 7) {
            EXPECT_NE(describe(rotated), describe(b8(0xA7))) << i;
        }
    }
    EXPECT_TRUE(test::sameElement(rotated, b8(0xA7)));

    ElementPtr rotatedRight = b16(0x1234);
    for (int i = 0; i < 16; ++i) rotatedRight = applyNamed("rotateRight", rotatedRight);
    EXPECT_TRUE(test::sameElement(rotatedRight, b16(0x1234)));

    ElementPtr shifted = b64(0xFFFFFFFFFFFFFFFF);
    // Each left shift drops the top bit and brings in a zero: 63 shifts of all ones leave only the
    // top bit, and one more shift clears it.
    for (int i = 0; i < 63; ++i) shifted = applyNamed("shiftLeft", shifted);
    EXPECT_TRUE(test::sameElement(shifted, b64(0x8000000000000000)));
    shifted = applyNamed("shiftLeft", shifted);
    EXPECT_TRUE(test::sameElement(shifted, b64(0)));

    // Repeated arithmetic shifts of a negative word end at all ones.
    ElementPtr arithmetic = b32(0x80000000);
    // Forty steps exceed the 32-bit width. Once the sign has filled the word, it stays all ones,
    // like the 0xFF case in the Results table.
    for (int i = 0; i < 40; ++i) arithmetic = applyNamed("shiftArithmeticRight", arithmetic);
    EXPECT_TRUE(test::sameElement(arithmetic, b32(0xFFFFFFFF)));
}

TEST(Shifts, OnlyBinaryWordsAreAccepted)
{
    const std::vector<ElementPtr> rejected = {
        test::boolean(true),
        std::make_shared<Integer>(1),
        std::make_shared<Floating>(1.0),
        std::make_shared<ETuple>(ElementVector{b8(1)}, 1),
        std::make_shared<EString>("s"),
        std::make_shared<UInteger>(1u),
    };
    // Every operation must refuse each non-word type, UInteger included, with BadArgument
    // BAD_TYPE, and must refuse null with TechnicalError NULLPTR, each naming that operation in
    // its context.
    for (const auto& named : kOperations) {
        const std::string context = std::string("engine::GeneralProcessor::") + named.name;
        GeneralProcessor p;
        for (const auto& a : rejected) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ")");
            EXPECT_TRUE(test::throwsExactly<BadArgument>([&] { (p.*named.operation)(a); }, "BAD_TYPE", context));
        }
        SCOPED_TRACE(named.name);
        EXPECT_TRUE(test::throwsExactly<TechnicalError>([&] { (p.*named.operation)(nullptr); }, "NULLPTR", context));
    }
}
