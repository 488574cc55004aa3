/*
 * Checks the processor's bitwise operations on fixed-width binary words and booleans: expected
 * results, result widths, boolean truth tables, the one-operand bitwiseNot, and the rejection of
 * wrong types and empty pointers. The two-operand operations are reached by name through a
 * pointer-to-member table so each check can loop over all five. Cases build a fresh
 * GeneralProcessor so that flag checks see only the current call.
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

// Maps each operation name to its member function, so tests can loop over all five or look one up
// by name.
const std::vector<NamedOperation> kOperations = {
    {"bitwiseOr", &GeneralProcessor::bitwiseOr},     {"bitwiseAnd", &GeneralProcessor::bitwiseAnd},
    {"bitwiseXor", &GeneralProcessor::bitwiseXor},   {"bitwiseNor", &GeneralProcessor::bitwiseNor},
    {"bitwiseNand", &GeneralProcessor::bitwiseNand},
};

}  // namespace

TEST(Bitwise, WordResults)
{
    struct Case {
        const char* operation;
        ElementPtr a, b, expected;
    };
    // Or, xor and nor produce the wider width; and and nand produce the narrower one, keeping only
    // the low bits of the wider operand. For example, 0x12345678 and 0xFF00 is 0x5678 & 0xFF00 =
    // 0x5600 at 16 bits. 0x0F nor 0x00F0 is ~0x00FF = 0xFF00 at 16 bits. For 0xFFFFFFFF nand
    // 0x0000FFFF00000000, the low 32 bits of the second operand are zero, so the result is
    // 0xFFFFFFFF.
    const std::vector<Case> cases = {
        {"bitwiseOr", binary8(0xF0), binary16(0x000F), binary16(0x00FF)},
        {"bitwiseOr", binary16(0x000F), binary8(0xF0), binary16(0x00FF)},
        {"bitwiseOr", binary64(0x8000000000000000), binary8(0x01), binary64(0x8000000000000001)},
        {"bitwiseAnd", binary8(0x0F), binary32(0xFFFFFFFF), binary8(0x0F)},
        {"bitwiseAnd", binary32(0xFFFFFFFF), binary8(0x0F), binary8(0x0F)},
        {"bitwiseAnd", binary32(0x12345678), binary16(0xFF00), binary16(0x5600)},
        {"bitwiseAnd", binary64(0xFFFFFFFFFFFFFFFF), binary64(0x8000000000000001), binary64(0x8000000000000001)},
        {"bitwiseXor", binary16(0x00FF), binary32(0xFFFFFFFF), binary32(0xFFFFFF00)},
        {"bitwiseXor", binary32(0xFFFFFFFF), binary16(0x00FF), binary32(0xFFFFFF00)},
        {"bitwiseXor", binary16(0xABCD), binary16(0xABCD), binary16(0x0000)},
        {"bitwiseNor", binary8(0x00), binary8(0x00), binary8(0xFF)},
        {"bitwiseNor", binary8(0x0F), binary16(0x00F0), binary16(0xFF00)},
        {"bitwiseNor", binary64(0), binary32(0), binary64(0xFFFFFFFFFFFFFFFF)},
        {"bitwiseNand", binary8(0x0F), binary32(0x000000FF), binary8(0xF0)},
        {"bitwiseNand", binary16(0xFFFF), binary16(0xFFFF), binary16(0x0000)},
        {"bitwiseNand", binary32(0xFFFFFFFF), binary64(0x0000FFFF00000000), binary32(0xFFFFFFFF)},
        {"bitwiseNand", binary64(0xFFFFFFFFFFFFFFFF), binary16(0x00FF), binary16(0xFF00)},
    };
    for (const auto& c : cases) expectNewResult(findOperation(kOperations, c.operation), c.a, c.b, c.expected);
}

TEST(Bitwise, ResultWidths)
{
    for (const auto& named : kOperations) {
        // Only bitwiseAnd and bitwiseNand keep the narrower width; every other operation in the
        // table is checked for the wider one.
        const bool takesNarrower = std::string(named.name) == "bitwiseAnd" || std::string(named.name) == "bitwiseNand";
        expectResultWidths(named, takesNarrower ? kNarrowerWidth : kWiderWidth);
    }
}

TEST(Bitwise, BooleanForms)
{
    struct Case {
        bool a, b;
        bool orResult, andResult, xorResult, norResult, nandResult;
    };
    // Each row is one input pair with the expected or, and, xor, nor and nand results, covering
    // all four boolean combinations.
    const std::vector<Case> cases = {
        {false, false, false, false, false, true, true},
        {false, true, true, false, true, false, true},
        {true, false, true, false, true, false, true},
        {true, true, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        expectNewResult(findOperation(kOperations, "bitwiseOr"), boolean(c.a), boolean(c.b), boolean(c.orResult));
        expectNewResult(findOperation(kOperations, "bitwiseAnd"), boolean(c.a), boolean(c.b), boolean(c.andResult));
        expectNewResult(findOperation(kOperations, "bitwiseXor"), boolean(c.a), boolean(c.b), boolean(c.xorResult));
        expectNewResult(findOperation(kOperations, "bitwiseNor"), boolean(c.a), boolean(c.b), boolean(c.norResult));
        expectNewResult(findOperation(kOperations, "bitwiseNand"), boolean(c.a), boolean(c.b), boolean(c.nandResult));
    }
}

TEST(Bitwise, Not)
{
    // Each row is an operand with its complement at the same width; for example, 0x12345678
    // inverts to 0xEDCBA987 at 32 bits.
    const std::vector<std::pair<ElementPtr, ElementPtr>> cases = {
        {boolean(true), boolean(false)},
        {boolean(false), boolean(true)},
        {binary8(0x0F), binary8(0xF0)},
        {binary16(0), binary16(0xFFFF)},
        {binary32(0x12345678), binary32(0xEDCBA987)},
        {binary64(0), binary64(0xFFFFFFFFFFFFFFFF)},
        {binary64(0xFFFFFFFFFFFFFFFF), binary64(0)},
    };
    for (const auto& [a, expected] : cases) {
        SCOPED_TRACE(describe(a));
        GeneralProcessor p;
        const ElementPtr result = p.bitwiseNot(a);
        EXPECT_EQ(describe(result), describe(expected));
        // The result must be a different element from the operand, not the operand itself, and the
        // call must raise no flags.
        EXPECT_NE(result, a);
        EXPECT_EQ(p.getFlags(), 0);
    }
}

TEST(Bitwise, NotRejectsEverythingButBooleansAndWords)
{
    GeneralProcessor p;
    const char* notContext = "engine::GeneralProcessor::bitwiseNot";
    // Each of these non-boolean, non-word types must throw BAD_TYPE; the empty pointer checked
    // after the loop must throw NULLPTR instead.
    for (const ElementPtr& a : std::vector<ElementPtr>{
             std::make_shared<Integer>(1), std::make_shared<Floating>(1.0), std::make_shared<EString>("s"),
             std::make_shared<Rational>(1, 2), std::make_shared<EInfinity>(1), std::make_shared<UInteger>(1u)}) {
        SCOPED_TRACE(describe(a));
        EXPECT_TRUE(throwsExactly<BadArgument>([&] { p.bitwiseNot(a); }, "BAD_TYPE", notContext));
    }
    EXPECT_TRUE(throwsExactly<TechnicalError>([&] { p.bitwiseNot(nullptr); }, "NULLPTR", notContext));
}

TEST(Bitwise, RejectedPairsAndEmptyOperands)
{
    const ElementPtr byte = binary8(1);
    // Mixing a boolean with a word is rejected in either order, as are Integers, Floatings,
    // strings and tuples beside a word or each other.
    const std::vector<std::pair<ElementPtr, ElementPtr>> rejected = {
        {boolean(true), byte},
        {byte, boolean(false)},
        {std::make_shared<Integer>(1), byte},
        {binary64(1), std::make_shared<Integer>(1)},
        {boolean(true), std::make_shared<Integer>(1)},
        {std::make_shared<Floating>(1.0), std::make_shared<Floating>(2.0)},
        {std::make_shared<EString>("a"), binary16(1)},
        {byte, std::make_shared<ETuple>(ElementVector{byte}, 1)},
    };
    for (const auto& named : kOperations) {
        GeneralProcessor p;
        for (const auto& [a, b] : rejected) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ", " + describe(b) + ")");
            EXPECT_TRUE(throwsExactly<BadArgument>([&] { (p.*named.operation)(a, b); }, "BAD_TYPE",
                                                   contextOf(named.name).c_str()));
        }
        // An Integer beside an empty pointer still gives NULLPTR, so the empty pointer is reported
        // ahead of the wrong type.
        for (const auto& [a, b] : std::vector<std::pair<ElementPtr, ElementPtr>>{
                 {nullptr, byte}, {byte, nullptr}, {std::make_shared<Integer>(1), nullptr}}) {
            SCOPED_TRACE(std::string(named.name) + "(" + describe(a) + ", " + describe(b) + ")");
            EXPECT_TRUE(throwsExactly<TechnicalError>([&] { (p.*named.operation)(a, b); }, "NULLPTR",
                                                      contextOf(named.name).c_str()));
        }
    }
}
