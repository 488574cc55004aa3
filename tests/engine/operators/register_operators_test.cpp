/*
 * Checks the register words on register B of a 26-register CalculatorState; each kind is built
 * from its index by a factory and run through invokeOperator. The tests cover argument counts and
 * codes, arithmetic with the register as left operand, increment and decrement, and rejections
 * that leave register and stack untouched. They also cover overflow warnings that keep the result,
 * sharing of the stored element, and an out-of-range index that throws before changing anything.
 */
#include "engine/operators/register_operators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/element_builders.h"
#include "support/stack_contents.h"

namespace {

using namespace engine;
using namespace tarvik_test;

constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();
// Index 1 is register B. Register A, index 0, is left alone, so the out-of-range test can check
// that it was not written.
constexpr uint64_t registerB = 1;

using Factory = std::function<std::unique_ptr<RegisterOperator>(const uint64_t&)>;

template <typename T>
Factory factory()
{
    // Each kind is rebuilt for every run from its register index, and the returned pointer owns
    // the operator.
    return [](const uint64_t& index) { return std::make_unique<T>(index); };
}

// One register word: a label for traces, its factory, the operation code it must write and the
// argument count it must report.
struct OperatorKind {
    const char* name;
    Factory make;
    const char* operationCode;
    uint64_t argumentCount;
};

const OperatorKind store{"str", factory<RegStoreOperator>(), "R_STO", 1};
const OperatorKind load{"ldr", factory<RegLoadOperator>(), "R_LD", 0};
const OperatorKind del{"delr", factory<RegDelOperator>(), "R_DEL", 0};
const OperatorKind increment{"ir", factory<RegIncOperator>(), "R_INC", 0};
const OperatorKind decrement{"dr", factory<RegDecOperator>(), "R_DEC", 0};
const OperatorKind add{"+r", factory<RegAddOperator>(), "R_ADD", 1};
const OperatorKind subtract{"-r", factory<RegSubOperator>(), "R_SUB", 1};
const OperatorKind multiply{"*r", factory<RegMulOperator>(), "R_MUL", 1};
const OperatorKind divide{"/r", factory<RegDivOperator>(), "R_DIV", 1};

class RegisterOperators : public ::testing::Test {
protected:
    // The added registers start as null pointers, that is empty, which the empty-register cases
    // rely on.
    void SetUp() override { state.registers().resize(26); }

    // Runs the operator on register B through the console's entry point.
    bool run(const OperatorKind& kind)
    {
        const auto op = kind.make(registerB);
        // Like execute, invokeOperator returns true on failure.
        return invokeOperator(state, op.get());
    }

    // Returns a reference into register B, so assigning through it sets the register directly.
    ElementPtr& registerValue() { return state.registers().at(registerB); }

    CalculatorState state;
};

TEST_F(RegisterOperators, CountsAndCodesOfEveryClass)
{
    for (const OperatorKind* kind :
         {&store, &load, &del, &increment, &decrement, &add, &subtract, &multiply, &divide}) {
        SCOPED_TRACE(kind->name);
        // store and the four arithmetic kinds take X; load, delete, increment and decrement take
        // none.
        EXPECT_EQ(kind->make(registerB)->argumentCount(), kind->argumentCount);
        // An empty stack and an empty register make every one of them fail: the
        // operation code is still written.
        state.setOperationCode("INIT");
        EXPECT_TRUE(run(*kind));
        EXPECT_EQ(state.operationCode(), kind->operationCode);
        // Kinds needing X fail on the empty stack first, while the others reach the empty register
        // and fail with REG_ND.
        EXPECT_EQ(state.errorCode(), kind->argumentCount == 1 ? "FEW_ARG" : "REG_ND");
        EXPECT_TRUE(state.stack().empty());
    }
}

struct ArithmeticCase {
    const OperatorKind* kind;
    int64_t registerValue;
    int64_t x;
    int64_t expected;
};

TEST_F(RegisterOperators, ArithmeticTakesTheRegisterAsLeftOperandAndDropsX)
{
    // The register is the left operand, and the result is written back to it: 10 - 3 gives 7 and
    // 12 / 4 gives 3.
    const std::vector<ArithmeticCase> cases = {
        {&add, 10, 3, 13},
        {&subtract, 10, 3, 7},
        {&multiply, 10, 3, 30},
        {&divide, 12, 4, 3},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.kind->name);
        const ElementPtr below = integer(99);
        state.stack() = {below, integer(c.x)};
        registerValue() = integer(c.registerValue);
        EXPECT_FALSE(run(*c.kind));
        EXPECT_EQ(state.errorCode(), "NO_ERROR");
        ASSERT_EQ(state.stack().size(), 1u);
        // X is consumed, and the element under it remains as the same pointer.
        EXPECT_EQ(state.stack().back(), below);
        ASSERT_TRUE(registerValue()->isType(ElementType::Integer));
        EXPECT_EQ(as<Integer>(registerValue()).getValue(), c.expected);
    }
}

TEST_F(RegisterOperators, IncrementAndDecrementLeaveTheStackAlone)
{
    const ElementPtr onStack = integer(1);
    state.stack() = {onStack};

    registerValue() = integer(41);
    EXPECT_FALSE(run(increment));
    EXPECT_EQ(as<Integer>(registerValue()).getValue(), 42);

    registerValue() = integer(-7);
    EXPECT_FALSE(run(decrement));
    EXPECT_EQ(as<Integer>(registerValue()).getValue(), -8);

    registerValue() = boolean(false);
    // Incrementing Boolean false gives true, while decrementing a Boolean is rejected further
    // down.
    EXPECT_FALSE(run(increment));
    ASSERT_TRUE(registerValue()->isType(ElementType::Boolean));
    EXPECT_TRUE(as<Boolean>(registerValue()).getValue());

    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    ASSERT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(state.stack().back(), onStack);
}

struct RejectionCase {
    const char* label;
    const OperatorKind* kind;
    ElementPtr registerValue;
    ElementVector stack;
    const char* status;
};

TEST_F(RegisterOperators, RejectionLeavesRegisterAndStackUnchanged)
{
    // The second row shows that depth is checked before the register is read: with both missing,
    // the status is FEW_ARG, not REG_ND. Increment past the int64 maximum is rejected with
    // MAX_INT, whereas an overflowing add below keeps a Floating with INT_OF.
    const std::vector<RejectionCase> cases = {
        {"store on an empty stack keeps the register", &store, integer(5), {}, "FEW_ARG"},
        {"depth is checked before the register", &add, nullptr, {}, "FEW_ARG"},
        {"empty register keeps X", &add, nullptr, {integer(3)}, "REG_ND"},
        {"load of an empty register", &load, nullptr, {integer(3)}, "REG_ND"},
        {"delete of an empty register", &del, nullptr, {}, "REG_ND"},
        {"increment of an empty register", &increment, nullptr, {}, "REG_ND"},
        {"decrement of an empty register", &decrement, nullptr, {}, "REG_ND"},
        {"string in the register", &add, string("abc"), {integer(1)}, "BAD_TYPE"},
        {"string as X", &add, integer(1), {string("abc")}, "BAD_TYPE"},
        {"integer division by zero", &divide, integer(12), {integer(0)}, "DIV_ZERO"},
        {"increment of the largest integer", &increment, integer(int64Max), {}, "MAX_INT"},
        {"decrement of the smallest integer", &decrement, integer(int64Min), {}, "MIN_INT"},
        {"decrement of a Boolean", &decrement, boolean(true), {}, "BAD_TYPE"},
        {"increment of a Floating", &increment, floating(1.5), {}, "BAD_TYPE"},
    };
    for (const RejectionCase& c : cases) {
        SCOPED_TRACE(c.label);
        state.stack() = c.stack;
        registerValue() = c.registerValue;
        EXPECT_TRUE(run(*c.kind));
        EXPECT_EQ(state.operationCode(), c.kind->operationCode);
        EXPECT_EQ(state.errorCode(), c.status);
        // The register and the stack are compared as pointers: the same elements, not equal
        // copies.
        EXPECT_EQ(registerValue(), c.registerValue);
        EXPECT_EQ(state.stack(), c.stack);
    }
}

struct FlagCase {
    const char* label;
    const OperatorKind* kind;
    ElementPtr registerValue;
    ElementPtr x;
    const char* status;
    int32_t resultType;
};

TEST_F(RegisterOperators, RaisedFlagsBecomeTheStatusAndTheResultIsKept)
{
    // Each overflow is a warning: the operator succeeds, the status names the flag, and the
    // register keeps a result of the widened type. For example, 1e308 * 10 becomes infinity, and
    // the error value propagates as an Error.
    const std::vector<FlagCase> cases = {
        {"integer overflow", &add, integer(int64Max), integer(1), "INT_OF", ElementType::Floating},
        {"floating overflow", &multiply, floating(1e308), integer(10), "FLT_OF", ElementType::EInfinity},
        {"rational overflow", &add, std::make_shared<Rational>(1, int64Max),
         std::make_shared<Rational>(1, int64Max - 1), "RAT_OF", ElementType::Floating},
        {"error value", &add, std::make_shared<Error>("NAN"), integer(1), "ERR_CALC", ElementType::Error},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.label);
        state.stack() = {c.x};
        registerValue() = c.registerValue;
        EXPECT_FALSE(run(*c.kind));
        EXPECT_EQ(state.errorCode(), c.status);
        // Each row starts with X alone, so an empty stack shows that X was consumed even though a
        // warning was raised.
        EXPECT_TRUE(state.stack().empty());
        ASSERT_TRUE(registerValue());
        EXPECT_EQ(registerValue()->type(), c.resultType);
    }
    state.stack() = {integer(1)};
    registerValue() = integer(int64Max);
    run(add);
    // int64 max + 1 is 9223372036854775808, which is 2^63 and exactly representable as a double.
    EXPECT_DOUBLE_EQ(as<Floating>(registerValue()).getValue(), 9223372036854775808.0);
}

TEST_F(RegisterOperators, FlagsOfAnEarlierOperationAreClearedFirst)
{
    // This flag is left set as if by an earlier operation; the run clears flags before working, so
    // only its own outcome shows.
    GeneralProcessor::instance().setFlag(INT_OF);
    state.stack() = {integer(3)};
    registerValue() = integer(10);
    EXPECT_FALSE(run(add));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
}

TEST_F(RegisterOperators, StoreAndLoadShareTheElement)
{
    const ElementPtr value = integer(7);
    registerValue() = integer(1);
    state.stack() = {value};
    EXPECT_FALSE(run(store));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_TRUE(state.stack().empty());
    // The register now holds the very element popped from the stack.
    EXPECT_EQ(registerValue(), value);

    EXPECT_FALSE(run(load));
    EXPECT_EQ(state.operationCode(), "R_LD");
    ASSERT_EQ(state.stack().size(), 1u);
    // load pushes that same element and keeps it in the register, so both refer to one element.
    EXPECT_EQ(state.stack().back(), value);
    EXPECT_EQ(registerValue(), value);
}

TEST_F(RegisterOperators, DeleteEmptiesAFullRegister)
{
    registerValue() = integer(7);
    EXPECT_FALSE(run(del));
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    // Delete leaves the register null, which reads as empty.
    EXPECT_FALSE(registerValue());
}

TEST_F(RegisterOperators, IndexBeyondTheRegistersThrowsAndChangesNothing)
{
    const ElementPtr x = integer(7);
    // 2^32 would wrap to register A if the index were narrowed before the check.
    for (const uint64_t index : {uint64_t{26}, uint64_t{1} << 32}) {
        state.stack() = {x};
        // Register A is cleared so that any write to it, as a wrapped index would cause, shows up
        // below.
        state.registers().at(0) = nullptr;
        EXPECT_THROW(RegStoreOperator(index).operate(state), std::out_of_range);
        EXPECT_THROW(RegLoadOperator(index).operate(state), std::out_of_range);
        EXPECT_THROW(RegAddOperator(index).operate(state), std::out_of_range);
        // Every throw leaves the stack as it was, with X not popped.
        EXPECT_EQ(state.stack(), ElementVector{x});
        EXPECT_FALSE(state.registers().at(0));
    }
}

}  // namespace
