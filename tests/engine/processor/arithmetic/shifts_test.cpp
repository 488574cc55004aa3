/*
 * Tests the processor's nine shift and rotate operations on Binary8 to Binary64 words, calling
 * each through a member pointer looked up by name in kOperations. The cases check results with no
 * flag raised and a new element returned, that the result keeps the operand's type, and repeated
 * use. Rotations come back after as many steps as the word has bits, left shifts end at zero, and
 * arithmetic right shifts of a negative word end at all ones. Operands that are not binary words,
 * and null, must throw with the processor's qualified method name as context.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_test_support.h"

using namespace engine;
using namespace tarvik_test;

namespace {

using Operation = ElementPtr (GeneralProcessor::*)(const ElementPtr&);

// The name is matched by content in op, not by pointer.
struct Named {
    const char* name;
    Operation operation;
};

// Also walked whole by the tests that loop over every operation.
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

// A linear search; an unknown name throws invalid_argument carrying that name, so a misspelled
// case fails the test by exception rather than passing unnoticed.
const Named& op(const char* name)
{
    for (const auto& named : kOperations)
        if (std::string(named.name) == name) return named;
    throw std::invalid_argument(name);
}

ElementPtr applyNamed(const char* name, const ElementPtr& a)
{
    // A fresh processor for each call, so flags never carry from one repeated application to the
    // next.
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
    // For example, shiftLeft drops the top bit (0x80 gives 0x00), shiftArithmeticRight copies the
    // sign bit and drops the low one (0x81 gives 0xC0), shiftByteLeft moves a whole byte out
    // (0x12AB gives 0xAB00), and rotateLeft brings the top bit back at the bottom (0x81 gives
    // 0x03).
    const std::vector<Case> cases = {
        {"shiftLeft", binary8(0x80), binary8(0x00)},
        {"shiftLeft", binary8(0x41), binary8(0x82)},
        {"shiftLeft", binary32(0xC0000001), binary32(0x80000002)},
        {"shiftLeft", binary64(0xFFFFFFFFFFFFFFFF), binary64(0xFFFFFFFFFFFFFFFE)},
        {"shiftRight", binary16(0x8001), binary16(0x4000)},
        {"shiftRight", binary64(0x8000000000000000), binary64(0x4000000000000000)},
        {"shiftArithmeticRight", binary8(0x80), binary8(0xC0)},
        {"shiftArithmeticRight", binary8(0x81), binary8(0xC0)},
        {"shiftArithmeticRight", binary8(0xFF), binary8(0xFF)},
        {"shiftArithmeticRight", binary8(0x7F), binary8(0x3F)},
        {"shiftArithmeticRight", binary16(0x8002), binary16(0xC001)},
        {"shiftArithmeticRight", binary32(0x80000000), binary32(0xC0000000)},
        {"shiftArithmeticRight", binary64(0x8000000000000000), binary64(0xC000000000000000)},
        {"shiftByteLeft", binary8(0xFF), binary8(0x00)},
        {"shiftByteLeft", binary8(0x01), binary8(0x00)},
        {"shiftByteLeft", binary16(0x12AB), binary16(0xAB00)},
        {"shiftByteLeft", binary64(0x123456789ABCDEF0), binary64(0x3456789ABCDEF000)},
        {"shiftByteRight", binary8(0xFF), binary8(0x00)},
        {"shiftByteRight", binary32(0x12345678), binary32(0x00123456)},
        {"shiftByteRight", binary64(0xFF00000000000000), binary64(0x00FF000000000000)},
        {"shiftNibbleLeft", binary8(0xAB), binary8(0xB0)},
        {"shiftNibbleLeft", binary32(0x12345678), binary32(0x23456780)},
        {"shiftNibbleRight", binary8(0xAB), binary8(0x0A)},
        {"shiftNibbleRight", binary16(0xABCD), binary16(0x0ABC)},
        {"shiftNibbleRight", binary64(0xF000000000000000), binary64(0x0F00000000000000)},
        {"rotateLeft", binary16(0x8001), binary16(0x0003)},
        {"rotateLeft", binary64(0x8000000000000000), binary64(0x0000000000000001)},
        {"rotateLeft", binary8(0x81), binary8(0x03)},
        {"rotateLeft", binary32(0xFFFFFFFF), binary32(0xFFFFFFFF)},
        {"rotateRight", binary32(0x00000001), binary32(0x80000000)},
        {"rotateRight", binary8(0x03), binary8(0x81)},
        {"rotateRight", binary64(0x0000000000000002), binary64(0x0000000000000001)},
        {"rotateRight", binary16(0x0001), binary16(0x8000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + "(" + describe(c.a) + ")");
        GeneralProcessor p;
        const ElementPtr result = (p.*op(c.operation).operation)(c.a);
        EXPECT_EQ(describe(result), describe(c.expected));
        // A pointer comparison: a new element is required even when the value is unchanged.
        EXPECT_NE(result, c.a);
        EXPECT_EQ(p.getFlags(), 0);
    }
}

TEST(Shifts, ResultIsAlwaysANewWordOfTheOperandsClass)
{
    for (const auto& named : kOperations) {
        // All-zero and all-one words, on which several operations give back the same value, still
        // must yield a new element of the same type.
        for (const ElementPtr& a : {binary8(0), binary16(0xFFFF), binary32(0), binary64(0xFFFFFFFFFFFFFFFF)}) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ")");
            GeneralProcessor p;
            const ElementPtr result = (p.*named.operation)(a);
            EXPECT_NE(result, a);
            EXPECT_EQ(result->type(), a->type());
        }
    }
}

TEST(Shifts, RepeatedApplication)
{
    // 0xA7 is 10100111; none of its first seven left rotations equals it, so only the eighth may
    // bring it back.
    ElementPtr rotated = binary8(0xA7);
    for (int i = 0; i < 8; ++i) {
        rotated = applyNamed("rotateLeft", rotated);
        if (i < 7) {
            EXPECT_NE(describe(rotated), describe(binary8(0xA7))) << i;
        }
    }
    EXPECT_EQ(describe(rotated), describe(binary8(0xA7)));

    ElementPtr rotatedRight = binary16(0x1234);
    for (int i = 0; i < 16; ++i) rotatedRight = applyNamed("rotateRight", rotatedRight);
    EXPECT_EQ(describe(rotatedRight), describe(binary16(0x1234)));

    // Sixty-three shifts of all ones leave only the top bit; the sixty-fourth clears it.
    ElementPtr shifted = binary64(0xFFFFFFFFFFFFFFFF);
    for (int i = 0; i < 63; ++i) shifted = applyNamed("shiftLeft", shifted);
    EXPECT_EQ(describe(shifted), describe(binary64(0x8000000000000000)));
    shifted = applyNamed("shiftLeft", shifted);
    EXPECT_EQ(describe(shifted), describe(binary64(0)));

    // Repeated arithmetic shifts of a negative word end at all ones.
    ElementPtr arithmetic = binary32(0x80000000);
    // Forty steps outrun the 32 bits; each copies the sign bit in, so from the thirty-first on the
    // word stays all ones.
    for (int i = 0; i < 40; ++i) arithmetic = applyNamed("shiftArithmeticRight", arithmetic);
    EXPECT_EQ(describe(arithmetic), describe(binary32(0xFFFFFFFF)));
}

TEST(Shifts, OnlyBinaryWordsAreAccepted)
{
    // A tuple holding a binary word and a UInteger are rejected as well: only a bare binary word
    // is accepted.
    const std::vector<ElementPtr> rejected = {
        boolean(true),
        std::make_shared<Integer>(1),
        std::make_shared<Floating>(1.0),
        std::make_shared<ETuple>(ElementVector{binary8(1)}, 1),
        std::make_shared<EString>("s"),
        std::make_shared<UInteger>(1u),
    };
    for (const auto& named : kOperations) {
        // The exception must carry the qualified method name as its context.
        const std::string context = std::string("engine::GeneralProcessor::") + named.name;
        GeneralProcessor p;
        for (const auto& a : rejected) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ")");
            EXPECT_TRUE(throwsExactly<BadArgument>([&] { (p.*named.operation)(a); }, "BAD_TYPE", context.c_str()));
        }
        SCOPED_TRACE(named.name);
        // Null is a TechnicalError with NULLPTR, not a BadArgument.
        EXPECT_TRUE(throwsExactly<TechnicalError>([&] { (p.*named.operation)(nullptr); }, "NULLPTR", context.c_str()));
    }
}
