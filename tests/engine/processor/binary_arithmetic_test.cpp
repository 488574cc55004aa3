/*
 * Tests the four word arithmetic operations of GeneralProcessor (addBinary, subBinary, mulBinary,
 * divBinary), reached through member-function pointers in a name table so that each test can loop
 * over all of them or pick one by name. expectResult runs one call on a fresh processor, compares
 * the described result, checks that the result is a different object from both operands and that
 * no flag was raised. The cases cover results that wrap, the width of mixed-width results, the
 * Boolean forms, division by zero, BAD_TYPE refusals, and NULLPTR taking precedence over a
 * rejected type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"
#include "engine/processor/processor_test_support.h"

using namespace engine;
using namespace tarvik_test;

namespace {

using Operation = ElementPtr (GeneralProcessor::*)(const ElementPtr&, const ElementPtr&);

// Pairs a printable name with an operation, so that SCOPED_TRACE text and the expected error
// context are built from the same entry.
struct Named {
    const char* name;
    Operation operation;
};

// The loops in ResultTakesTheWiderWidth, RejectedPairs and EmptyOperands run every entry here, so
// an operation added to this table is held to all of their rules.
const std::vector<Named> kOperations = {
    {"addBinary", &GeneralProcessor::addBinary},
    {"subBinary", &GeneralProcessor::subBinary},
    {"mulBinary", &GeneralProcessor::mulBinary},
    {"divBinary", &GeneralProcessor::divBinary},
};

std::string context(const char* name) { return std::string("engine::GeneralProcessor::") + name; }

// Runs one operation on a fresh processor and checks that it built a new
// element equal to the expected one without raising a flag.
void expectResult(const Named& op, const ElementPtr& a, const ElementPtr& b, const ElementPtr& expected)
{
    SCOPED_TRACE(std::string(op.name) + "(" + describe(a) + ", " + describe(b) + ")");
    GeneralProcessor p;
    // The call goes through the member pointer on p; a fresh processor per call keeps flags raised
    // by one case out of the getFlags check of the next.
    const ElementPtr result = (p.*op.operation)(a, b);
    EXPECT_EQ(describe(result), describe(expected));
    // EXPECT_NE compares the shared pointers, so the result must be a newly built element and not
    // an operand handed back, even when the value is unchanged, as in 0x1234 plus a zero byte
    // giving Binary16 0x1234.
    EXPECT_NE(result, a);
    EXPECT_NE(result, b);
    EXPECT_EQ(p.getFlags(), 0);
}

// This is a linear look-up by name; an unknown name throws std::invalid_argument, which fails the
// test instead of running some other operation.
const Named& op(const char* name)
{
    for (const auto& named : kOperations)
        if (std::string(named.name) == name) return named;
    throw std::invalid_argument(name);
}

}  // namespace

TEST(BinaryArithmetic, WordResults)
{
    struct Case {
        const char* operation;
        ElementPtr a, b, expected;
    };
    // Results wrap at the result width. Two bytes 0xFF + 0x01 give 0x00, but with a 16-bit right
    // operand the sum widens to 0x0100. In 32 bits, 0 - 0xFF wraps to 0xFFFFFF01, and 0xFFFF *
    // 0xFFFF = 0xFFFE0001 keeps 0x0001. Quotients are unsigned: 0x80000000 / 0xFFFFFFFF is 0, and
    // 0x07 / 0x0100 is 0.
    const std::vector<Case> cases = {
        {"addBinary", binary8(0xFF), binary8(0x01), binary8(0x00)},
        {"addBinary", binary8(0xFF), binary16(0x0001), binary16(0x0100)},
        {"addBinary", binary16(0x0001), binary8(0xFF), binary16(0x0100)},
        {"addBinary", binary64(0xFFFFFFFFFFFFFFFF), binary32(0x00000001), binary64(0)},
        {"addBinary", binary32(0x80000000), binary32(0x80000000), binary32(0)},
        {"addBinary", binary16(0x1234), binary8(0x00), binary16(0x1234)},
        {"subBinary", binary8(0x00), binary8(0x01), binary8(0xFF)},
        {"subBinary", binary8(0x01), binary32(0x00000002), binary32(0xFFFFFFFF)},
        {"subBinary", binary32(0), binary8(0xFF), binary32(0xFFFFFF01)},
        {"subBinary", binary64(0), binary16(1), binary64(0xFFFFFFFFFFFFFFFF)},
        {"subBinary", binary16(0x1234), binary16(0x0234), binary16(0x1000)},
        {"mulBinary", binary16(0xFFFF), binary16(0xFFFF), binary16(0x0001)},
        {"mulBinary", binary8(0x10), binary8(0x10), binary8(0x00)},
        {"mulBinary", binary8(0x10), binary16(0x0010), binary16(0x0100)},
        {"mulBinary", binary64(0x8000000000000000), binary8(0x02), binary64(0)},
        {"mulBinary", binary64(0xFFFFFFFFFFFFFFFF), binary64(0xFFFFFFFFFFFFFFFF), binary64(1)},
        {"mulBinary", binary32(0x10000), binary32(0x10000), binary32(0)},
        {"divBinary", binary8(0xFF), binary8(0x02), binary8(0x7F)},
        {"divBinary", binary64(0xFFFFFFFFFFFFFFFF), binary8(0x02), binary64(0x7FFFFFFFFFFFFFFF)},
        {"divBinary", binary32(0x80000000), binary32(0xFFFFFFFF), binary32(0)},
        {"divBinary", binary8(0x07), binary16(0x0100), binary16(0x0000)},
        {"divBinary", binary16(0xFFFF), binary8(0x10), binary16(0x0FFF)},
        {"divBinary", binary8(0), binary64(5), binary64(0)},
        {"divBinary", binary32(0), binary8(1), binary32(0)},
    };
    for (const auto& c : cases) expectResult(op(c.operation), c.a, c.b, c.expected);
}

TEST(BinaryArithmetic, ResultTakesTheWiderWidth)
{
    const std::vector<int> widths = {8, 16, 32, 64};
    // wider[i][j] is the larger of widths[i] and widths[j], so 8 with 32 gives 32. The operands 6
    // and 3 are non-zero, which lets divBinary run through every pair without a zero divisor.
    const int wider[4][4] = {{8, 16, 32, 64}, {16, 16, 32, 64}, {32, 32, 32, 64}, {64, 64, 64, 64}};
    for (const auto& named : kOperations) {
        for (size_t i = 0; i < widths.size(); ++i) {
            for (size_t j = 0; j < widths.size(); ++j) {
                SCOPED_TRACE(std::string(named.name) + " " + std::to_string(widths[i]) + " with " +
                             std::to_string(widths[j]));
                GeneralProcessor p;
                const ElementPtr result =
                    (p.*named.operation)(support::makeBinaryWord(widths[i], 6), support::makeBinaryWord(widths[j], 3));
                // Only the type is compared; a zero word of the expected width serves purely as a
                // source of that type.
                EXPECT_EQ(result->type(), support::makeBinaryWord(wider[i][j], 0)->type());
            }
        }
    }
}

TEST(BinaryArithmetic, BooleanForms)
{
    struct Case {
        bool a, b;
        bool sum, product;
    };
    // With Booleans, addBinary acts as exclusive or (true + true is false) and mulBinary acts as
    // and.
    const std::vector<Case> cases = {
        {false, false, false, false},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, true},
    };
    for (const auto& c : cases) {
        expectResult(op("addBinary"), boolean(c.a), boolean(c.b), boolean(c.sum));
        expectResult(op("mulBinary"), boolean(c.a), boolean(c.b), boolean(c.product));
    }
}

TEST(BinaryArithmetic, DivisionByAZeroWordOfAnyWidth)
{
    // Every dividend width is tried against a zero divisor of every width, 16 pairs, each
    // expecting BadArgument DIV_ZERO in divBinary's context.
    for (const int dividendWidth : {8, 16, 32, 64}) {
        for (const int divisorWidth : {8, 16, 32, 64}) {
            SCOPED_TRACE(std::to_string(dividendWidth) + " by " + std::to_string(divisorWidth));
            GeneralProcessor p;
            const ElementPtr dividend = support::makeBinaryWord(dividendWidth, 0xFF);
            const ElementPtr divisor = support::makeBinaryWord(divisorWidth, 0);
            EXPECT_TRUE(throwsExactly<BadArgument>([&] { p.divBinary(dividend, divisor); }, "DIV_ZERO",
                                                   "engine::GeneralProcessor::divBinary"));
        }
    }
}

TEST(BinaryArithmetic, RejectedPairs)
{
    const ElementPtr byte = binary8(1);
    // All four operations refuse every pair here. A Boolean beside a word is refused in both
    // orders, and words do not pair with Integer, UInteger, Floating, Rational, strings, errors,
    // infinities, complex numbers or tuples.
    const std::vector<std::pair<ElementPtr, ElementPtr>> rejectedByAll = {
        {boolean(true), byte},
        {byte, boolean(true)},
        {std::make_shared<Integer>(1), byte},
        {byte, std::make_shared<Integer>(1)},
        {std::make_shared<Floating>(1.0), binary16(1)},
        {binary32(1), std::make_shared<Rational>(1, 2)},
        {std::make_shared<EString>("a"), std::make_shared<EString>("b")},
        {binary64(1), std::make_shared<EString>("b")},
        {boolean(true), std::make_shared<Integer>(1)},
        {std::make_shared<Error>("NAN"), byte},
        {std::make_shared<EInfinity>(1), byte},
        {std::make_shared<UInteger>(1u), byte},
        {std::make_shared<Complex>(std::make_shared<Integer>(1), std::make_shared<Integer>(2)), byte},
        {byte, std::make_shared<ETuple>(ElementVector{byte}, 1)},
        {std::make_shared<Integer>(1), std::make_shared<Integer>(2)},
    };
    for (const auto& named : kOperations) {
        GeneralProcessor p;
        for (const auto& [a, b] : rejectedByAll) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ", " + describe(b) + ")");
            EXPECT_TRUE(throwsExactly<BadArgument>([&] { (p.*named.operation)(a, b); }, "BAD_TYPE",
                                                   context(named.name).c_str()));
        }
    }
    // Two Booleans are accepted by addBinary and mulBinary, as BooleanForms shows, but subBinary
    // and divBinary refuse them with BAD_TYPE.
    for (const char* name : {"subBinary", "divBinary"}) {
        GeneralProcessor p;
        const Named& named = op(name);
        EXPECT_TRUE(throwsExactly<BadArgument>([&] { (p.*named.operation)(boolean(true), boolean(true)); }, "BAD_TYPE",
                                               context(name).c_str()));
    }
}

TEST(BinaryArithmetic, EmptyOperands)
{
    for (const auto& named : kOperations) {
        SCOPED_TRACE(named.name);
        GeneralProcessor p;
        // Pointers are tested before types: a rejected type beside an empty pointer still gives NULLPTR.
        const std::vector<std::pair<ElementPtr, ElementPtr>> cases = {{nullptr, binary8(1)},
                                                                      {binary8(1), nullptr},
                                                                      {nullptr, nullptr},
                                                                      {std::make_shared<EString>("s"), nullptr}};
        for (const auto& [a, b] : cases)
            EXPECT_TRUE(throwsExactly<TechnicalError>([&] { (p.*named.operation)(a, b); }, "NULLPTR",
                                                      context(named.name).c_str()));
    }
}
