/*
 * Checks the processor's four fixed-width binary word operations against a table of expected
 * words, the width of each result, the boolean forms of add and multiply, division by zero,
 * rejected operand types and empty operands. Each operation is reached by name through a
 * pointer-to-member table, so one loop can run the same check over all four. Most checks build a
 * fresh GeneralProcessor, so flags raised by one case cannot carry into the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/processor/arithmetic/word_operation_test_support.h"
#include "engine/processor/general_processor.h"
#include "engine/processor/processor_support.h"

using namespace engine;
using namespace tarvik_test;

namespace {

// Pairs each name with its member function so tests can find an operation by name or loop over all
// of them; the names here are the ones the case tables and contextOf receive.
const std::vector<NamedOperation> kOperations = {
    {"addBinary", &GeneralProcessor::addBinary},
    {"subBinary", &GeneralProcessor::subBinary},
    {"mulBinary", &GeneralProcessor::mulBinary},
    {"divBinary", &GeneralProcessor::divBinary},
};

}  // namespace

TEST(BinaryArithmetic, WordResults)
{
    // One row gives an operation name, the two operands and the word the call is expected to
    // produce, with its width.
    struct Case {
        const char* operation;
        ElementPtr a, b, expected;
    };
    // Results wrap modulo the wider operand's width and operands act as unsigned. For example,
    // 0xFF + 0x01 at 8 bits is 0x100, which keeps 0x00. 0xFF (8 bits) + 0x0001 (16 bits) gives
    // 0x0100 at 16 bits. 0xFFFF * 0xFFFF is 0xFFFE0001, which keeps 0x0001 at 16 bits. 0x80000000
    // / 0xFFFFFFFF is 0 because neither operand is negative.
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
    for (const auto& c : cases) expectNewResult(findOperation(kOperations, c.operation), c.a, c.b, c.expected);
}

TEST(BinaryArithmetic, ResultTakesTheWiderWidth)
{
    // For every operation, the result must take the wider of the two operand widths, whichever
    // side the wider one is on.
    for (const auto& named : kOperations) expectResultWidths(named, kWiderWidth);
}

TEST(BinaryArithmetic, BooleanForms)
{
    struct Case {
        bool a, b;
        bool sum, product;
    };
    // For booleans, addBinary behaves as exclusive or (true + true is false) and mulBinary as and;
    // the other two operations reject booleans, as checked further down.
    const std::vector<Case> cases = {
        {false, false, false, false},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, true},
    };
    for (const auto& c : cases) {
        expectNewResult(findOperation(kOperations, "addBinary"), boolean(c.a), boolean(c.b), boolean(c.sum));
        expectNewResult(findOperation(kOperations, "mulBinary"), boolean(c.a), boolean(c.b), boolean(c.product));
    }
}

TEST(BinaryArithmetic, DivisionByAZeroWordOfAnyWidth)
{
    // All 16 pairs of dividend and divisor widths are tried, so a zero divisor must be caught
    // whatever its width or the dividend's. SCOPED_TRACE names the failing pair.
    for (const int dividendWidth : {8, 16, 32, 64}) {
        for (const int divisorWidth : {8, 16, 32, 64}) {
            SCOPED_TRACE(std::to_string(dividendWidth) + " by " + std::to_string(divisorWidth));
            GeneralProcessor p;
            const ElementPtr dividend = makeBinaryWord(dividendWidth, 0xFF);
            const ElementPtr divisor = makeBinaryWord(divisorWidth, 0);
            EXPECT_TRUE(throwsExactly<BadArgument>([&] { p.divBinary(dividend, divisor); }, "DIV_ZERO",
                                                   "engine::GeneralProcessor::divBinary"));
        }
    }
}

TEST(BinaryArithmetic, RejectedPairs)
{
    const ElementPtr byte = binary8(1);
    // None of these pairs may be accepted by any operation. They cover a boolean mixed with a
    // word, non-word numeric types on either side, strings, errors, infinities, complex numbers,
    // tuples, and two Integers, which shows that Integers are not treated as words.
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
                                                   contextOf(named.name).c_str()));
        }
    }
    // A pair of booleans is accepted by addBinary and mulBinary but must be rejected with BAD_TYPE
    // by subBinary and divBinary.
    for (const char* name : {"subBinary", "divBinary"}) {
        GeneralProcessor p;
        const NamedOperation& named = findOperation(kOperations, name);
        EXPECT_TRUE(throwsExactly<BadArgument>([&] { (p.*named.operation)(boolean(true), boolean(true)); }, "BAD_TYPE",
                                               contextOf(name).c_str()));
    }
}

TEST(BinaryArithmetic, EmptyOperands)
{
    for (const auto& named : kOperations) {
        SCOPED_TRACE(named.name);
        // Each pair holds at least one empty pointer, and the call must throw TechnicalError with
        // NULLPTR rather than BadArgument.
        GeneralProcessor p;
        // Pointers are tested before types: a rejected type beside an empty pointer still gives NULLPTR.
        const std::vector<std::pair<ElementPtr, ElementPtr>> cases = {{nullptr, binary8(1)},
                                                                      {binary8(1), nullptr},
                                                                      {nullptr, nullptr},
                                                                      {std::make_shared<EString>("s"), nullptr}};
        for (const auto& [a, b] : cases)
            EXPECT_TRUE(throwsExactly<TechnicalError>([&] { (p.*named.operation)(a, b); }, "NULLPTR",
                                                      contextOf(named.name).c_str()));
    }
}
