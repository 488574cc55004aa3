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
    const ElementPtr result = (p.*op.operation)(a, b);
    EXPECT_TRUE(test::newElementEqualTo(result, {a, b}, expected));
    EXPECT_EQ(p.getFlags(), 0);
}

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
    const std::vector<Case> cases = {
        {"addBinary", b8(0xFF), b8(0x01), b8(0x00)},
        {"addBinary", b8(0xFF), b16(0x0001), b16(0x0100)},
        {"addBinary", b16(0x0001), b8(0xFF), b16(0x0100)},
        {"addBinary", b64(0xFFFFFFFFFFFFFFFF), b32(0x00000001), b64(0)},
        {"addBinary", b32(0x80000000), b32(0x80000000), b32(0)},
        {"addBinary", b16(0x1234), b8(0x00), b16(0x1234)},
        {"subBinary", b8(0x00), b8(0x01), b8(0xFF)},
        {"subBinary", b8(0x01), b32(0x00000002), b32(0xFFFFFFFF)},
        {"subBinary", b32(0), b8(0xFF), b32(0xFFFFFF01)},
        {"subBinary", b64(0), b16(1), b64(0xFFFFFFFFFFFFFFFF)},
        {"subBinary", b16(0x1234), b16(0x0234), b16(0x1000)},
        {"mulBinary", b16(0xFFFF), b16(0xFFFF), b16(0x0001)},
        {"mulBinary", b8(0x10), b8(0x10), b8(0x00)},
        {"mulBinary", b8(0x10), b16(0x0010), b16(0x0100)},
        {"mulBinary", b64(0x8000000000000000), b8(0x02), b64(0)},
        {"mulBinary", b64(0xFFFFFFFFFFFFFFFF), b64(0xFFFFFFFFFFFFFFFF), b64(1)},
        {"mulBinary", b32(0x10000), b32(0x10000), b32(0)},
        {"divBinary", b8(0xFF), b8(0x02), b8(0x7F)},
        {"divBinary", b64(0xFFFFFFFFFFFFFFFF), b8(0x02), b64(0x7FFFFFFFFFFFFFFF)},
        {"divBinary", b32(0x80000000), b32(0xFFFFFFFF), b32(0)},
        {"divBinary", b8(0x07), b16(0x0100), b16(0x0000)},
        {"divBinary", b16(0xFFFF), b8(0x10), b16(0x0FFF)},
        {"divBinary", b8(0), b64(5), b64(0)},
        {"divBinary", b32(0), b8(1), b32(0)},
    };
    for (const auto& c : cases) expectResult(op(c.operation), c.a, c.b, c.expected);
}

TEST(BinaryArithmetic, ResultTakesTheWiderWidth)
{
    const std::vector<int> widths = {8, 16, 32, 64};
    const int wider[4][4] = {{8, 16, 32, 64}, {16, 16, 32, 64}, {32, 32, 32, 64}, {64, 64, 64, 64}};
    for (const auto& named : kOperations) {
        for (size_t i = 0; i < widths.size(); ++i) {
            for (size_t j = 0; j < widths.size(); ++j) {
                SCOPED_TRACE(std::string(named.name) + " " + std::to_string(widths[i]) + " with " +
                             std::to_string(widths[j]));
                GeneralProcessor p;
                const ElementPtr result = (p.*named.operation)(binaryWord(widths[i], 6), binaryWord(widths[j], 3));
                EXPECT_EQ(result->type(), binaryWord(wider[i][j], 0)->type());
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
    for (const int dividendWidth : {8, 16, 32, 64}) {
        for (const int divisorWidth : {8, 16, 32, 64}) {
            SCOPED_TRACE(std::to_string(dividendWidth) + " by " + std::to_string(divisorWidth));
            GeneralProcessor p;
            const ElementPtr dividend = binaryWord(dividendWidth, 0xFF);
            const ElementPtr divisor = binaryWord(divisorWidth, 0);
            EXPECT_TRUE(test::throwsExactly<BadArgument>([&] { p.divBinary(dividend, divisor); }, "DIV_ZERO",
                                                         "engine::GeneralProcessor::divBinary"));
        }
    }
}

TEST(BinaryArithmetic, RejectedPairs)
{
    const ElementPtr byte = b8(1);
    const std::vector<std::pair<ElementPtr, ElementPtr>> rejectedByAll = {
        {boolean(true), byte},
        {byte, boolean(true)},
        {std::make_shared<Integer>(1), byte},
        {byte, std::make_shared<Integer>(1)},
        {std::make_shared<Floating>(1.0), b16(1)},
        {b32(1), std::make_shared<Rational>(1, 2)},
        {std::make_shared<EString>("a"), std::make_shared<EString>("b")},
        {b64(1), std::make_shared<EString>("b")},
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
            EXPECT_TRUE(
                test::throwsExactly<BadArgument>([&] { (p.*named.operation)(a, b); }, "BAD_TYPE", context(named.name)));
        }
    }
    for (const char* name : {"subBinary", "divBinary"}) {
        GeneralProcessor p;
        const Named& named = op(name);
        EXPECT_TRUE(test::throwsExactly<BadArgument>([&] { (p.*named.operation)(boolean(true), boolean(true)); },
                                                     "BAD_TYPE", context(name)));
    }
}

TEST(BinaryArithmetic, EmptyOperands)
{
    for (const auto& named : kOperations) {
        SCOPED_TRACE(named.name);
        GeneralProcessor p;
        // Pointers are tested before types: a rejected type beside an empty pointer still gives NULLPTR.
        const std::vector<std::pair<ElementPtr, ElementPtr>> cases = {
            {nullptr, b8(1)}, {b8(1), nullptr}, {nullptr, nullptr}, {std::make_shared<EString>("s"), nullptr}};
        for (const auto& [a, b] : cases)
            EXPECT_TRUE(test::throwsExactly<TechnicalError>([&] { (p.*named.operation)(a, b); }, "NULLPTR",
                                                            context(named.name)));
    }
}
