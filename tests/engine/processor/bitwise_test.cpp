/*
 * Tests the five two-operand bitwise operations of GeneralProcessor and bitwiseNot, with the same
 * name-table layout as the arithmetic tests but with results checked through
 * test::newElementEqualTo. Or, Xor and Nor give the wider of the two word widths, while And and
 * Nand give the narrower width and use only the low bits of the wider operand. Booleans pair only
 * with Booleans, Not takes only Booleans and words, and empty pointers give TechnicalError
 * NULLPTR.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/test_support.h"
#include "engine/processor/general_processor.h"

using namespace engine;
using test::b16;
using test::b32;
using test::b64;
using test::b8;
using test::binaryWord;
using test::boolean;
using test::describe;

namespace {

using Operation = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);

struct Named {
    const char* name;
    Operation operation;
};

const std::vector<Named> kOperations = {
    {"bitwiseOr", &GeneralProcessor::bitwiseOr},     {"bitwiseAnd", &GeneralProcessor::bitwiseAnd},
    {"bitwiseXor", &GeneralProcessor::bitwiseXor},   {"bitwiseNor", &GeneralProcessor::bitwiseNor},
    {"bitwiseNand", &GeneralProcessor::bitwiseNand},
};

// A misspelt name throws std::invalid_argument instead of running another operation.
const Named& op(const char* name)
{
    for (const auto& named : kOperations)
        if (std::string(named.name) == name) return named;
    throw std::invalid_argument(name);
}

// This builds the expected error context, so an exception raised under another method's name does
// not pass.
std::string context(const char* name) { return std::string("engine::GeneralProcessor::") + name; }

void expectResult(const Named& op, const ElementPtr& a, const ElementPtr& b, const ElementPtr& expected)
{
    SCOPED_TRACE(std::string(op.name) + "(" + describe(a) + ", " + describe(b) + ")");
    GeneralProcessor p;
    const ElementPtr result = (p.*op.operation)(a, b);
    EXPECT_TRUE(test::newElementEqualTo(result, {a, b}, expected));
    EXPECT_EQ(p.getFlags(), 0);
}

}  // namespace

TEST(Bitwise, WordResults)
{
    struct Case {
        const char* operation;
        ElementPtr a, b, expected;
    };
    // And and Nand keep the low bits of the wider operand: 0x12345678 & 0xFF00 uses 0x5678 and
    // gives 16-bit 0x5600, and 32-bit all ones Nand 0x0000FFFF00000000 sees a zero low half and
    // gives 0xFFFFFFFF. Or, Xor and Nor zero-extend the narrower operand: 0x0F Nor 0x00F0
    // complements 0x00FF in 16 bits to 0xFF00.
    const std::vector<Case> cases = {
        {"bitwiseOr", b8(0xF0), b16(0x000F), b16(0x00FF)},
        {"bitwiseOr", b16(0x000F), b8(0xF0), b16(0x00FF)},
        {"bitwiseOr", b64(0x8000000000000000), b8(0x01), b64(0x8000000000000001)},
        {"bitwiseAnd", b8(0x0F), b32(0xFFFFFFFF), b8(0x0F)},
        {"bitwiseAnd", b32(0xFFFFFFFF), b8(0x0F), b8(0x0F)},
        {"bitwiseAnd", b32(0x12345678), b16(0xFF00), b16(0x5600)},
        {"bitwiseAnd", b64(0xFFFFFFFFFFFFFFFF), b64(0x8000000000000001), b64(0x8000000000000001)},
        {"bitwiseXor", b16(0x00FF), b32(0xFFFFFFFF), b32(0xFFFFFF00)},
        {"bitwiseXor", b32(0xFFFFFFFF), b16(0x00FF), b32(0xFFFFFF00)},
        {"bitwiseXor", b16(0xABCD), b16(0xABCD), b16(0x0000)},
        {"bitwiseNor", b8(0x00), b8(0x00), b8(0xFF)},
        {"bitwiseNor", b8(0x0F), b16(0x00F0), b16(0xFF00)},
        {"bitwiseNor", b64(0), b32(0), b64(0xFFFFFFFFFFFFFFFF)},
        {"bitwiseNand", b8(0x0F), b32(0x000000FF), b8(0xF0)},
        {"bitwiseNand", b16(0xFFFF), b16(0xFFFF), b16(0x0000)},
        {"bitwiseNand", b32(0xFFFFFFFF), b64(0x0000FFFF00000000), b32(0xFFFFFFFF)},
        {"bitwiseNand", b64(0xFFFFFFFFFFFFFFFF), b16(0x00FF), b16(0xFF00)},
    };
    for (const auto& c : cases) expectResult(op(c.operation), c.a, c.b, c.expected);
}

TEST(Bitwise, ResultWidths)
{
    const std::vector<int> widths = {8, 16, 32, 64};
    const int wider[4][4] = {{8, 16, 32, 64}, {16, 16, 32, 64}, {32, 32, 32, 64}, {64, 64, 64, 64}};
    // narrower[i][j] is the smaller of widths[i] and widths[j], the counterpart of wider; for
    // example, 16 with 64 gives 16 here and 64 in wider.
    const int narrower[4][4] = {{8, 8, 8, 8}, {8, 16, 16, 16}, {8, 16, 32, 32}, {8, 16, 32, 64}};
    for (const auto& named : kOperations) {
        // Only bitwiseAnd and bitwiseNand take the narrower table; the other three take the wider
        // one.
        const bool takesNarrower = std::string(named.name) == "bitwiseAnd" || std::string(named.name) == "bitwiseNand";
        for (size_t i = 0; i < widths.size(); ++i) {
            for (size_t j = 0; j < widths.size(); ++j) {
                SCOPED_TRACE(std::string(named.name) + " " + std::to_string(widths[i]) + " with " +
                             std::to_string(widths[j]));
                GeneralProcessor p;
                const ElementPtr result =
                    (p.*named.operation)(binaryWord(widths[i], 0x5A), binaryWord(widths[j], 0x3C));
                const int expectedWidth = takesNarrower ? narrower[i][j] : wider[i][j];
                EXPECT_EQ(result->type(), binaryWord(expectedWidth, 0)->type());
            }
        }
    }
}

TEST(Bitwise, BooleanForms)
{
    struct Case {
        bool a, b;
        bool orResult, andResult, xorResult, norResult, nandResult;
    };
    // Each row lists a, b and then the results of or, and, xor, nor and nand; for Booleans, Nor
    // and Nand are the negations of Or and And.
    const std::vector<Case> cases = {
        {false, false, false, false, false, true, true},
        {false, true, true, false, true, false, true},
        {true, false, true, false, true, false, true},
        {true, true, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        expectResult(op("bitwiseOr"), boolean(c.a), boolean(c.b), boolean(c.orResult));
        expectResult(op("bitwiseAnd"), boolean(c.a), boolean(c.b), boolean(c.andResult));
        expectResult(op("bitwiseXor"), boolean(c.a), boolean(c.b), boolean(c.xorResult));
        expectResult(op("bitwiseNor"), boolean(c.a), boolean(c.b), boolean(c.norResult));
        expectResult(op("bitwiseNand"), boolean(c.a), boolean(c.b), boolean(c.nandResult));
    }
}

TEST(Bitwise, Not)
{
    // bitwiseNot flips every bit within the operand's own width, so the type is kept: the byte
    // 0x0F gives 0xF0, and the 32-bit 0x12345678 gives 0xEDCBA987.
    const std::vector<std::pair<ElementPtr, ElementPtr>> cases = {
        {boolean(true), boolean(false)},
        {boolean(false), boolean(true)},
        {b8(0x0F), b8(0xF0)},
        {b16(0), b16(0xFFFF)},
        {b32(0x12345678), b32(0xEDCBA987)},
        {b64(0), b64(0xFFFFFFFFFFFFFFFF)},
        {b64(0xFFFFFFFFFFFFFFFF), b64(0)},
    };
    for (const auto& [a, expected] : cases) {
        SCOPED_TRACE(describe(a));
        GeneralProcessor p;
        const ElementPtr result = p.bitwiseNot(a);
        EXPECT_TRUE(test::newElementEqualTo(result, {a}, expected));
        EXPECT_EQ(p.getFlags(), 0);
    }
}

TEST(Bitwise, NotRejectsEverythingButBooleansAndWords)
{
    // One processor serves every call. The six wrong types give BadArgument BAD_TYPE and nullptr
    // gives TechnicalError NULLPTR, both in bitwiseNot's context.
    GeneralProcessor p;
    const std::string notContext = context("bitwiseNot");
    for (const ElementPtr& a : std::vector<ElementPtr>{
             std::make_shared<Integer>(1), std::make_shared<Floating>(1.0), std::make_shared<EString>("s"),
             std::make_shared<Rational>(1, 2), std::make_shared<EInfinity>(1), std::make_shared<UInteger>(1u)}) {
        SCOPED_TRACE(describe(a));
        EXPECT_TRUE(test::throwsExactly<BadArgument>([&] { p.bitwiseNot(a); }, "BAD_TYPE", notContext));
    }
    EXPECT_TRUE(test::throwsExactly<TechnicalError>([&] { p.bitwiseNot(nullptr); }, "NULLPTR", notContext));
}

TEST(Bitwise, RejectedPairsAndEmptyOperands)
{
    const ElementPtr byte = b8(1);
    // Boolean and word operands are each accepted on their own, but a mixed pair is refused in
    // both orders.
    const std::vector<std::pair<ElementPtr, ElementPtr>> rejected = {
        {boolean(true), byte},
        {byte, boolean(false)},
        {std::make_shared<Integer>(1), byte},
        {b64(1), std::make_shared<Integer>(1)},
        {boolean(true), std::make_shared<Integer>(1)},
        {std::make_shared<Floating>(1.0), std::make_shared<Floating>(2.0)},
        {std::make_shared<EString>("a"), b16(1)},
        {byte, std::make_shared<ETuple>(ElementVector{byte}, 1)},
    };
    for (const auto& named : kOperations) {
        GeneralProcessor p;
        for (const auto& [a, b] : rejected) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ", " + describe(b) + ")");
            EXPECT_TRUE(
                test::throwsExactly<BadArgument>([&] { (p.*named.operation)(a, b); }, "BAD_TYPE", context(named.name)));
        }
        // An Integer, which is refused on its own, still gives NULLPTR beside an empty pointer, so
        // the pointer check comes before the type check.
        for (const auto& [a, b] : std::vector<std::pair<ElementPtr, ElementPtr>>{
                 {nullptr, byte}, {byte, nullptr}, {std::make_shared<Integer>(1), nullptr}}) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ", " + describe(b) + ")");
            EXPECT_TRUE(test::throwsExactly<TechnicalError>([&] { (p.*named.operation)(a, b); }, "NULLPTR",
                                                            context(named.name)));
        }
    }
}
