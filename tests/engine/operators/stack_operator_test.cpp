/*
 * Tests the protocol stack operators follow, using small probe operators in place of real
 * calculations. A probe's operate goes through engine::calculate. That call writes the operation
 * code, clears the processor flags, checks the depth against argumentCount and reads Y and X. It
 * then applies the Outcome: it pops the given number of entries and pushes the results in order,
 * or it writes a refusal code and leaves the stack alone. invokeOperator reports failure for a
 * null operator without touching the state, and turns a failed allocation into TOO_LRGE while
 * letting internal faults through. toCount's acceptance rules are checked last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/operators/stack_operator.h"
#include "engine/processor/general_processor.h"
#include "engine/state/calculator_state.h"
#include "support/allocation_failure.h"
#include "support/stack_contents.h"

namespace {

using engine::ElementPtr;
using engine::ElementVector;
using engine::GeneralProcessor;

// An operator that needs `count` entries and reports as "OP_PROBE".
class CountProbe : public engine::GeneralOperator {
public:
    explicit CountProbe(uint64_t count) : count(count) {}
    // Only argumentCount is exercised; operate does nothing and reports success.
    bool operate(CalculatorState&) override { return false; }
    uint64_t argumentCount() const override { return count; }

private:
    // A 64-bit count lets the table use values beyond 32 bits.
    uint64_t count;
};

// A binary operator built on the protocol; its calculation is given.
class BinaryProbe final : public engine::GeneralOperator {
public:
    using Calculation = std::function<engine::Outcome(const ElementPtr& y, const ElementPtr& x)>;
    explicit BinaryProbe(Calculation calculation) : calculation(std::move(calculation)) {}

    bool operate(CalculatorState& state) override
    {
        // Y is the entry below the top and X the top, read before anything is popped.
        return engine::calculate(*this, state, "OP_PROBE", [&](const ElementStack& stack) {
            return calculation(stackPeek(stack, 1), stackPeek(stack, 0));
        });
    }
    // Below a depth of two, calculate refuses with FEW_ARG; otherwise it pops two unless the
    // Outcome says a different number.
    uint64_t argumentCount() const override { return 2; }

private:
    Calculation calculation;
};

// A class that keeps the body every operator inherits.
class BodilessProbe final : public engine::StackOperator {};

class OperatorProtocol : public ::testing::Test {
protected:
    // Flags live in the shared processor instance, so any left by one test would turn into a
    // status in the next.
    void SetUp() override { GeneralProcessor::instance().clearFlags(); }
    void TearDown() override { GeneralProcessor::instance().clearFlags(); }

    static ElementPtr integer(int64_t v) { return std::make_shared<engine::Integer>(v); }
    static int64_t valueOf(const ElementPtr& e) { return engine::as<engine::Integer>(e).getValue(); }

    // The single ElementPtr returned converts to an Outcome holding that one result.
    static engine::Outcome sum(const ElementPtr& y, const ElementPtr& x) { return integer(valueOf(y) + valueOf(x)); }

    CalculatorState state;
};

TEST_F(OperatorProtocol, DepthCheckComparesWithTheArgumentCount)
{
    struct Case {
        uint64_t count;
        int depth;
        bool enough;
    };
    // A depth equal to the count is enough, and a count of 0 is met by an empty stack. (2^32) + 1
    // against a depth of 1 is refused; cut to 32 bits, that count would read as 1 and pass.
    const std::vector<Case> cases = {
        {2, 1, false}, {2, 2, true}, {2, 3, true}, {0, 0, true}, {3, 2, false}, {(uint64_t{1} << 32) + 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", depth " << c.depth);
        CalculatorState probeState;
        for (int i = 0; i < c.depth; ++i) probeState.stack().push_back(integer(i));
        // KEEP shows the error code is written only when the depth falls short.
        probeState.setErrorCode("KEEP");
        EXPECT_EQ(CountProbe(c.count).hasEnoughArguments(probeState), c.enough);
        EXPECT_EQ(probeState.errorCode(), c.enough ? "KEEP" : "FEW_ARG");
        EXPECT_EQ(probeState.stack().size(), static_cast<std::size_t>(c.depth));
    }
}

TEST_F(OperatorProtocol, FlagsBecomeOneStatusInTheirOwnOrder)
{
    struct Case {
        int32_t flags;
        const char* status;
    };
    // When several flags are raised, one status wins: ERR_CALC over the rest, FLT_OF over INT_OF
    // and RAT_OF over INT_OF. With none raised, the earlier status becomes NO_ERROR. The flags are
    // only read, never cleared.
    const std::vector<Case> cases = {
        {0, "NO_ERROR"},
        {engine::RAT_OF | engine::INT_OF, "RAT_OF"},
        {engine::ERR_CALC | engine::FLT_OF, "ERR_CALC"},
        {engine::INT_OF | engine::FLT_OF, "FLT_OF"},
        {engine::INT_OF, "INT_OF"},
        {engine::RAT_OF, "RAT_OF"},
        {engine::ERR_CALC | engine::INT_OF | engine::FLT_OF | engine::RAT_OF, "ERR_CALC"},
    };
    GeneralProcessor& processor = GeneralProcessor::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        processor.clearFlags();
        if (c.flags != 0) processor.setFlag(c.flags);
        state.setErrorCode("PREVIOUS");
        setErrorCodeFromFlags(state);
        EXPECT_EQ(state.errorCode(), c.status);
        EXPECT_EQ(processor.getFlags(), c.flags);
    }
}

TEST_F(OperatorProtocol, InvokingNothingFailsAndTouchesNothing)
{
    state.setOperationCode("OP");
    state.setErrorCode("ERR");
    state.setDetail("DET");
    // Both the shared-pointer and the raw-pointer form report failure for a null operator and
    // write no codes.
    EXPECT_TRUE(invokeOperator(state, std::shared_ptr<engine::StackOperator>()));
    EXPECT_TRUE(invokeOperator(state, static_cast<engine::StackOperator*>(nullptr)));
    EXPECT_EQ(state.operationCode(), "OP");
    EXPECT_EQ(state.errorCode(), "ERR");
    EXPECT_EQ(state.detail(), "DET");
}

TEST_F(OperatorProtocol, InvokingPassesTheOperatorsAnswerOn)
{
    const auto probe = std::make_shared<BinaryProbe>(sum);
    state.stack() = {integer(1)};
    // With one operand the probe's FEW_ARG comes back as true; with two it comes back false,
    // leaving only the sum.
    EXPECT_TRUE(invokeOperator(state, probe));
    state.stack() = {integer(1), integer(2)};
    EXPECT_FALSE(invokeOperator(state, probe.get()));
    ASSERT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(valueOf(state.stack()[0]), 3);
}

TEST_F(OperatorProtocol, InheritedBodyWritesFatalErrorEverywhere)
{
    BodilessProbe probe;
    state.stack() = {integer(7)};
    // The inherited body reports failure, writes FATAL_ERROR to all three codes and pops nothing.
    EXPECT_TRUE(invokeOperator(state, &probe));
    EXPECT_EQ(state.operationCode(), "FATAL_ERROR");
    EXPECT_EQ(state.errorCode(), "FATAL_ERROR");
    EXPECT_EQ(state.detail(), "FATAL_ERROR");
    ASSERT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(valueOf(state.stack()[0]), 7);
}

TEST_F(OperatorProtocol, TooFewOperandsStopsWithTheOperatorsOwnCode)
{
    // Raised before the call, the flag is gone after it, so the flags are cleared before the depth
    // check refuses.
    GeneralProcessor::instance().setFlag(engine::INT_OF);
    state.stack() = {integer(1)};
    state.setDetail("DET");
    EXPECT_TRUE(BinaryProbe(sum).operate(state));
    EXPECT_EQ(state.operationCode(), "OP_PROBE");
    EXPECT_EQ(state.errorCode(), "FEW_ARG");
    EXPECT_EQ(state.detail(), "DET");
    EXPECT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(GeneralProcessor::instance().getFlags(), 0);
}

TEST_F(OperatorProtocol, SuccessPopsTheOperandsAndPushesTheResult)
{
    const ElementPtr bottom = integer(9);
    state.stack() = {bottom, integer(1), integer(2)};
    GeneralProcessor::instance().setFlag(engine::FLT_OF);  // left over from an earlier operator
    // The leftover flag is cleared on entry, so the status is NO_ERROR rather than FLT_OF, and the
    // entry below the operands is untouched.
    EXPECT_FALSE(BinaryProbe(sum).operate(state));
    EXPECT_EQ(state.operationCode(), "OP_PROBE");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    ASSERT_EQ(state.stack().size(), 2u);
    EXPECT_EQ(state.stack()[0], bottom);
    EXPECT_EQ(valueOf(state.stack()[1]), 3);
}

TEST_F(OperatorProtocol, RaisedFlagIsANoticeAndTheResultStays)
{
    BinaryProbe probe([](const ElementPtr& y, const ElementPtr& x) {
        // A flag raised during the calculation becomes the status afterwards. The call still
        // succeeds and the result is pushed.
        GeneralProcessor::instance().setFlag(engine::INT_OF);
        return sum(y, x);
    });
    state.stack() = {integer(1), integer(2)};
    EXPECT_FALSE(probe.operate(state));
    EXPECT_EQ(state.errorCode(), "INT_OF");
    ASSERT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(valueOf(state.stack()[0]), 3);
}

TEST_F(OperatorProtocol, RejectionsAndFailedChecksLeaveTheStackAsItWas)
{
    struct Case {
        const char* status;
        BinaryProbe::Calculation calculation;
        int32_t flagsAfter;
    };
    const Case cases[] = {
        // A flag raised before the rejection stays raised, but the rejection is the status.
        {"DIV_ZERO",
         [](const ElementPtr&, const ElementPtr&) -> engine::Outcome {
             GeneralProcessor::instance().setFlag(engine::INT_OF);
             throw engine::InvalidValue("DIV_ZERO", "engine::GeneralProcessor::divScalar");
         },
         engine::INT_OF},
        {"BAD_CNT", [](const ElementPtr&, const ElementPtr&) { return engine::Outcome::refused("BAD_CNT"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Both an InvalidValue thrown from the calculation and a refused Outcome make the call
        // fail with the given code and leave the operands in place.
        const ElementVector before = {integer(1), integer(0)};
        state.stack() = before;
        EXPECT_TRUE(BinaryProbe(c.calculation).operate(state));
        EXPECT_EQ(state.operationCode(), "OP_PROBE");
        EXPECT_EQ(state.errorCode(), c.status);
        EXPECT_EQ(state.stack(), before);
        EXPECT_EQ(GeneralProcessor::instance().getFlags(), c.flagsAfter);
    }
}

TEST_F(OperatorProtocol, AnOutcomeMayPopOtherThanTheOperands)
{
    const ElementPtr bottom = integer(9);
    BinaryProbe keeping([](const ElementPtr& y, const ElementPtr& x) {
        // A pop count of 0 pushes the sum above both operands: 3 entries + 1 = 4.
        return engine::Outcome(ElementVector{integer(valueOf(y) + valueOf(x))}, 0);
    });
    state.stack() = {bottom, integer(1), integer(2)};
    EXPECT_FALSE(keeping.operate(state));
    ASSERT_EQ(state.stack().size(), 4u);
    EXPECT_EQ(valueOf(state.stack()[3]), 3);

    BinaryProbe emptying([this](const ElementPtr&, const ElementPtr&) {
        // The depth is read when the calculation runs, here 4, so every entry is popped and 0 is
        // left alone.
        return engine::Outcome(ElementVector{integer(0)}, static_cast<uint64_t>(state.stack().size()));
    });
    EXPECT_FALSE(emptying.operate(state));
    ASSERT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(valueOf(state.stack()[0]), 0);

    // Asking to pop 5 from a depth of 2 throws std::logic_error before the stack changes.
    BinaryProbe overreaching([](const ElementPtr&, const ElementPtr&) { return engine::Outcome(ElementVector{}, 5); });
    state.stack() = {bottom, integer(1)};
    EXPECT_THROW(overreaching.operate(state), std::logic_error);
    EXPECT_EQ(state.stack().size(), 2u);
}

// The stack must grow (two operands out, three results in) and the growth
// fails: the operands are still there, not popped with the results missing.
TEST_F(OperatorProtocol, FailedAllocationLeavesTheStackAsItWas)
{
    BinaryProbe growing([](const ElementPtr& y, const ElementPtr& x) {
        return engine::Outcome(
            ElementVector{integer(valueOf(y)), integer(valueOf(x)), integer(valueOf(y) + valueOf(x))});
    });
    ElementVector before;
    for (int64_t i = 0; i < 1000; ++i) before.push_back(integer(i));
    state.stack() = ElementVector(before);
    // With capacity equal to size, one more entry needs a new buffer, so the growth below is sure
    // to meet the guard.
    ASSERT_EQ(state.stack().capacity(), state.stack().size());
    {
        // Allocations from the byte size of the 1000 pointers upward fail, so the larger buffer is
        // refused and std::bad_alloc reaches the caller of operate.
        const tarvik_test::LargeAllocationsFail failing(before.size() * sizeof(ElementPtr));
        EXPECT_THROW(growing.operate(state), std::bad_alloc);
    }
    EXPECT_TRUE(state.stack() == before) << "depth " << state.stack().size();

    // Without the guard the same call pops 2 and pushes 3: 1000 - 2 + 3 = 1001.
    EXPECT_FALSE(growing.operate(state));
    EXPECT_EQ(state.stack().size(), 1001u);
}

// Invoked, the same operator is refused instead, and says why.
TEST_F(OperatorProtocol, InvokingRefusesAnOperatorThatRunsOutOfMemory)
{
    BinaryProbe growing([](const ElementPtr& y, const ElementPtr& x) {
        return engine::Outcome(ElementVector{y, x, integer(valueOf(y) + valueOf(x))});
    });
    ElementVector before;
    for (int64_t i = 0; i < 1000; ++i) before.push_back(integer(i));
    state.stack() = ElementVector(before);
    {
        const tarvik_test::LargeAllocationsFail failing(before.size() * sizeof(ElementPtr));
        // invokeOperator catches the allocation failure, writes TOO_LRGE under the OP_PROBE code
        // already written, and reports failure.
        EXPECT_TRUE(invokeOperator(state, &growing));
    }
    EXPECT_EQ(state.operationCode(), "OP_PROBE");
    EXPECT_EQ(state.errorCode(), "TOO_LRGE");
    EXPECT_TRUE(state.stack() == before) << "depth " << state.stack().size();
}

TEST_F(OperatorProtocol, InternalFaultPassesThroughWithTheStackUnchanged)
{
    BinaryProbe probe([](const ElementPtr&, const ElementPtr&) -> engine::Outcome {
        throw engine::TechnicalError("NULLPTR", "engine::GeneralProcessor::sub");
    });
    const ElementVector before = {integer(1), integer(2)};
    state.stack() = before;
    // A TechnicalError is not caught. It reaches the caller after OP_PROBE and NO_ERROR were
    // written and before anything was popped.
    EXPECT_THROW(invokeOperator(state, &probe), engine::TechnicalError);
    EXPECT_EQ(state.operationCode(), "OP_PROBE");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(state.stack(), before);
}

TEST_F(OperatorProtocol, SeveralResultsArePushedInTheirOrder)
{
    BinaryProbe probe([](const ElementPtr& y, const ElementPtr& x) -> engine::Outcome {
        // 17 / 5 = 3 and 17 % 5 = 2; the first result goes deepest, so 2 ends on top.
        return ElementVector{integer(valueOf(y) / valueOf(x)), integer(valueOf(y) % valueOf(x))};
    });
    state.stack() = {integer(17), integer(5)};
    EXPECT_FALSE(probe.operate(state));
    ASSERT_EQ(state.stack().size(), 2u);
    EXPECT_EQ(valueOf(state.stack()[0]), 3);
    EXPECT_EQ(valueOf(state.stack()[1]), 2);
}

TEST_F(OperatorProtocol, OnlyTheCalculatingOpeningClearsTheFlags)
{
    GeneralProcessor& processor = GeneralProcessor::instance();
    processor.setFlag(engine::RAT_OF);
    // writeOperationCodes sets the operation code and NO_ERROR only, so RAT_OF survives.
    // startOperation does the same and also clears the flags.
    engine::writeOperationCodes(state, "OP_SWAP");
    EXPECT_EQ(state.operationCode(), "OP_SWAP");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(processor.getFlags(), engine::RAT_OF);

    engine::startOperation(state, "OP_EPS");
    EXPECT_EQ(state.operationCode(), "OP_EPS");
    EXPECT_EQ(state.errorCode(), "NO_ERROR");
    EXPECT_EQ(processor.getFlags(), 0);
}

TEST(CountOperand, AcceptsNonNegativeIntegersAndBinaryWords)
{
    struct Case {
        const char* what;
        ElementPtr element;
        bool refused;
        uint64_t count;
    };
    // No case produces 77, so an unchanged 77 shows that a refusal left the output alone.
    constexpr uint64_t untouched = 77;
    // Integers from 0 to INT64_MAX and binary words of every width are accepted. Words are read
    // unsigned and zero-extended, so 0xFF gives 255 and a Binary64 keeps its top bit. Negatives,
    // the other types and an empty pointer are refused.
    const std::vector<Case> cases = {
        {"Integer 0", std::make_shared<engine::Integer>(0), false, 0},
        {"Integer 42", std::make_shared<engine::Integer>(42), false, 42},
        {"largest Integer", std::make_shared<engine::Integer>(INT64_MAX), false, uint64_t{INT64_MAX}},
        {"Integer -1", std::make_shared<engine::Integer>(-1), true, untouched},
        {"smallest Integer", std::make_shared<engine::Integer>(INT64_MIN), true, untouched},
        {"Binary8 0xFF", std::make_shared<engine::Binary8>(uint8_t{0xFF}), false, 255},
        {"Binary16 0xFFFF", std::make_shared<engine::Binary16>(uint16_t{0xFFFF}), false, 65535},
        {"Binary32 0xFFFFFFFF", std::make_shared<engine::Binary32>(uint32_t{0xFFFFFFFF}), false, 4294967295u},
        {"Binary64 top bit", std::make_shared<engine::Binary64>(uint64_t{0x8000000000000001}), false,
         uint64_t{0x8000000000000001}},
        {"Floating 2.0", std::make_shared<engine::Floating>(2.0), true, untouched},
        {"Boolean", std::make_shared<engine::Boolean>(true), true, untouched},
        {"Rational", std::make_shared<engine::Rational>(1, 2), true, untouched},
        {"EString", std::make_shared<engine::EString>("3"), true, untouched},
        {"EInfinity", std::make_shared<engine::EInfinity>(1), true, untouched},
        {"empty pointer", nullptr, true, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t count = untouched;
        // toCount returns true when it refuses and writes count only when it accepts.
        EXPECT_EQ(engine::GeneralOperator::toCount(count, c.element), c.refused);
        EXPECT_EQ(count, c.count);
    }
}

}  // namespace
