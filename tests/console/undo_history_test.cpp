#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "console/session_test_support.h"
#include "console/undo_history.h"

namespace {

using tarvik_test::integer;
using tarvik_test::stateWithRegisters;

using engine::ElementPtr;
using engine::ElementVector;

// A state and a history reset on it, with the given number of lines recorded on top.
struct RecordedLines {
    CalculatorState state = stateWithRegisters();
    UndoHistory history;

    explicit RecordedLines(const int64_t& lines)
    {
        history.reset(state);
        for (int64_t i = 1; i <= lines; ++i) pushLine(i);
    }

    // Pushes one new number and records the line, as a one-literal line would.
    void pushLine(const int64_t& value)
    {
        state.stack().push_back(integer(value));
        history.record(state);
    }
};

TEST(UndoHistory, NewHistoryHoldsNothingAndRefusesBothDirections)
{
    UndoHistory history;
    CalculatorState state;
    EXPECT_EQ(history.historySize(), 0u);
    EXPECT_EQ(history.storedSteps(), 0u);
    EXPECT_TRUE(history.undo(state));
    EXPECT_TRUE(history.redo(state));
}

TEST(UndoHistory, ResetKeepsTheStateAsTheOnlySnapshotWithSizeTen)
{
    RecordedLines lines(3);
    lines.history.setLimit(99);
    lines.history.reset(lines.state);
    EXPECT_EQ(lines.history.historySize(), 10u);
    EXPECT_EQ(lines.history.storedSteps(), 0u);
    EXPECT_EQ(lines.history.cursor(), 0u);
    EXPECT_TRUE(lines.history.undo(lines.state));
    EXPECT_TRUE(lines.history.redo(lines.state));
    EXPECT_EQ(lines.state.stack().size(), 3u);
}

TEST(UndoHistory, SizeTenKeepsTenStepsAfterTwelveLines)
{
    RecordedLines lines(12);
    EXPECT_EQ(lines.history.storedSteps(), 10u);
    for (uint64_t step = 1; step <= 10; ++step) {
        ASSERT_FALSE(lines.history.undo(lines.state)) << step;
        EXPECT_EQ(lines.history.cursor(), step);
        EXPECT_EQ(lines.state.stack().size(), 12u - step);
    }
    EXPECT_TRUE(lines.history.undo(lines.state));
    EXPECT_EQ(lines.state.stack().size(), 2u);
}

TEST(UndoHistory, SizeZeroKeepsOnlyTheNewestSnapshot)
{
    RecordedLines lines(0);
    lines.history.setLimit(0);
    for (int64_t i = 1; i <= 3; ++i) {
        lines.pushLine(i);
        EXPECT_EQ(lines.history.storedSteps(), 0u);
    }
    EXPECT_TRUE(lines.history.undo(lines.state));
}

TEST(UndoHistory, RecordAfterUndoLosesTheUndoneSteps)
{
    RecordedLines lines(4);
    ASSERT_FALSE(lines.history.undo(lines.state));
    ASSERT_FALSE(lines.history.undo(lines.state));
    lines.pushLine(99);

    EXPECT_EQ(lines.history.cursor(), 0u);
    EXPECT_EQ(lines.history.storedSteps(), 3u);
    EXPECT_TRUE(lines.history.redo(lines.state));
    ASSERT_FALSE(lines.history.undo(lines.state));
    EXPECT_EQ(lines.state.stack().size(), 2u);
}

// The lines "5 strA", undo, "1", undo, redo: the line "1" leaves the registers
// alone, so it records them as the undo left them, without the 5 of the undone
// line, and the redo brings back that.
TEST(UndoHistory, ALineAfterAnUndoRecordsTheRegistersAsTheUndoLeftThem)
{
    CalculatorState state = stateWithRegisters();
    UndoHistory history;
    history.reset(state);
    state.stack().push_back(integer(5));
    state.registers()[0] = integer(5);
    history.record(state);
    ASSERT_FALSE(history.undo(state));
    state.stack().push_back(integer(1));
    history.record(state);
    ASSERT_FALSE(history.undo(state));
    ASSERT_FALSE(history.redo(state));
    EXPECT_EQ(std::as_const(state).registers()[0], nullptr);
    ASSERT_EQ(state.stack().size(), 1u);
    EXPECT_EQ(engine::as<engine::Integer>(state.stack().back()).getValue(), 1);
}

TEST(UndoHistory, UndoThenRedoRestoresTheVeryElementsOfStackAndRegisters)
{
    RecordedLines lines(2);
    lines.state.registers()[0] = lines.state.stack().back();
    lines.state.registers()[25] = integer(7);
    lines.state.stack().push_back(integer(3));
    lines.history.record(lines.state);
    const ElementVector newestStack = tarvik_test::entriesOf(lines.state.stack());
    const ElementVector newestRegisters = lines.state.registers();

    ASSERT_FALSE(lines.history.undo(lines.state));
    EXPECT_EQ(lines.state.stack().size(), 2u);
    EXPECT_EQ(lines.state.registers().size(), registerCount);
    EXPECT_EQ(lines.state.registers()[0], nullptr);
    EXPECT_EQ(lines.state.registers()[25], nullptr);

    ASSERT_FALSE(lines.history.redo(lines.state));
    EXPECT_EQ(lines.state.stack(), newestStack);
    EXPECT_EQ(lines.state.registers(), newestRegisters);
    EXPECT_TRUE(lines.history.redo(lines.state));
}

TEST(UndoHistory, UndoAndRedoLeaveTheCodesAlone)
{
    RecordedLines lines(1);
    lines.state.setOperationCode("OP_ADD");
    lines.state.setErrorCode("FEW_ARG");
    lines.state.setDetail("KILO");
    ASSERT_FALSE(lines.history.undo(lines.state));
    EXPECT_EQ(lines.state.operationCode(), "OP_ADD");
    EXPECT_EQ(lines.state.errorCode(), "FEW_ARG");
    EXPECT_EQ(lines.state.detail(), "KILO");
}

// The depth of the stack the history shows after each of `steps` undo steps,
// then whether one more is refused.
std::vector<std::size_t> depthsUndone(RecordedLines& lines, const int& steps)
{
    std::vector<std::size_t> depths;
    for (int step = 0; step < steps; ++step) {
        if (lines.history.undo(lines.state)) break;
        depths.push_back(lines.state.stack().size());
    }
    EXPECT_TRUE(lines.history.undo(lines.state));
    return depths;
}

TEST(UndoHistory, LoweredSizeGivesUpTheOldestStepsAtOnce)
{
    RecordedLines lines(10);
    lines.history.setLimit(2);
    EXPECT_EQ(lines.history.storedSteps(), 2u);
    EXPECT_EQ(depthsUndone(lines, 2), (std::vector<std::size_t>{9, 8}));
    for (int step = 0; step < 2; ++step) ASSERT_FALSE(lines.history.redo(lines.state)) << step;
    EXPECT_EQ(lines.state.stack().size(), 10u);

    lines.pushLine(11);
    EXPECT_EQ(lines.history.storedSteps(), 2u);
    lines.history.setLimit(0);
    EXPECT_EQ(lines.history.storedSteps(), 0u);
    EXPECT_EQ(lines.state.stack().size(), 11u);
}

// Steps undone: the snapshot shown stays, and where it is the oldest left, the
// newest steps that could be redone go instead.
TEST(UndoHistory, GivingUpStepsKeepsTheSnapshotShown)
{
    RecordedLines lines(10);
    for (int step = 0; step < 8; ++step) ASSERT_FALSE(lines.history.undo(lines.state));
    lines.history.setLimit(2);
    EXPECT_EQ(lines.history.storedSteps(), 2u);
    EXPECT_EQ(lines.history.cursor(), 2u);
    EXPECT_EQ(lines.state.stack().size(), 2u);
    EXPECT_TRUE(lines.history.undo(lines.state));
    ASSERT_FALSE(lines.history.redo(lines.state));
    ASSERT_FALSE(lines.history.redo(lines.state));
    EXPECT_EQ(lines.state.stack().size(), 4u);
    EXPECT_TRUE(lines.history.redo(lines.state));

    RecordedLines more(5);
    ASSERT_FALSE(more.history.undo(more.state));
    EXPECT_TRUE(more.history.giveUpOldestSteps(1));
    EXPECT_EQ(more.history.storedSteps(), 4u);
    EXPECT_EQ(depthsUndone(more, 5), (std::vector<std::size_t>{3, 2, 1}));
    EXPECT_TRUE(more.history.giveUpOldestSteps(more.history.storedSteps()));
    EXPECT_EQ(more.history.storedSteps(), 0u);
    EXPECT_EQ(more.history.cursor(), 0u);
    EXPECT_EQ(more.state.stack().size(), 1u);
    EXPECT_FALSE(more.history.giveUpOldestSteps(1));
    EXPECT_EQ(more.history.historySize(), 10u);
}

TEST(UndoHistory, LargestSizeDropsNothing)
{
    RecordedLines lines(0);
    lines.history.setLimit(std::numeric_limits<uint64_t>::max());
    for (int64_t i = 1; i <= 40; ++i) lines.pushLine(i);
    EXPECT_EQ(lines.history.storedSteps(), 40u);
}

// A deep stack edited at the top, the bottom, the middle and across block
// boundaries: every step back and forth must give back exactly the stack and
// registers of that line, element for element.
TEST(UndoHistory, SharedSnapshotsRestoreEveryLineExactly)
{
    // A group and then some: edits cross the boundaries of blocks and of groups.
    constexpr uint64_t depth = SharedElementBlocks::groupSpan + 3 * SharedElementBlocks::blockSize + 5;
    CalculatorState state = stateWithRegisters();
    for (uint64_t i = 0; i < depth; ++i) state.stack().push_back(integer(static_cast<int64_t>(i)));

    UndoHistory history;
    history.reset(state);
    history.setLimit(std::numeric_limits<uint64_t>::max());
    std::vector<CalculatorState> lines{state};

    std::mt19937_64 choice(7);
    for (int64_t line = 0; line < 300; ++line) {
        // The stack never gets below 3 blocks: at most one entry goes per line.
        ElementStack& stack = state.stack();
        // The open entries from a position chosen below the bound up, and where it lies in them.
        const auto openAnywhere = [&](const uint64_t& bound) -> std::pair<ElementVector&, std::ptrdiff_t> {
            const uint64_t position = choice() % bound;
            ElementVector& open = stack.openFrom(position);
            return {open, static_cast<std::ptrdiff_t>(position - tarvik_test::changedFrom(stack))};
        };
        switch (choice() % 6) {
            case 0: stack.push_back(integer(line)); break;
            case 1: stack.pop_back(); break;
            case 2: stackReplace(stack, stack.size() - 1, integer(line)); break;
            case 3: {
                const auto [open, offset] = openAnywhere(stack.size() + 1);
                open.insert(open.begin() + offset, integer(line));
                break;
            }
            case 4: {
                const auto [open, offset] = openAnywhere(stack.size());
                open.erase(open.begin() + offset);
                break;
            }
            default: state.registers()[line % registerCount] = stack.back(); break;
        }
        history.record(state);
        lines.push_back(state);
    }

    for (auto expected = lines.rbegin() + 1; expected != lines.rend(); ++expected) {
        ASSERT_FALSE(history.undo(state));
        ASSERT_EQ(state.stack(), expected->stack());
        ASSERT_EQ(state.registers(), expected->registers());
    }
    EXPECT_TRUE(history.undo(state));
    for (auto expected = lines.begin() + 1; expected != lines.end(); ++expected) {
        ASSERT_FALSE(history.redo(state));
        ASSERT_EQ(state.stack(), expected->stack());
        ASSERT_EQ(state.registers(), expected->registers());
    }
    EXPECT_TRUE(history.redo(state));
}

// Lines that change only the top share the rest of the stack with the snapshot
// before them: a deep element is held once, by a block that the state and all
// snapshots share, not once per snapshot.
TEST(UndoHistory, LinesChangingTheTopShareTheDeeperStack)
{
    CalculatorState state = stateWithRegisters();
    for (int64_t i = 0; i < 4 * static_cast<int64_t>(SharedElementBlocks::blockSize); ++i)
        state.stack().push_back(integer(i));
    const ElementPtr bottom = state.stack().front();
    UndoHistory history;
    history.reset(state);
    history.setLimit(100);
    for (int64_t line = 0; line < 100; ++line) {
        stackReplace(state.stack(), 0, integer(line));
        history.record(state);
    }
    EXPECT_EQ(bottom.use_count(), 2);  // the test, one shared block
}

// An entry replaced by another owner of the same element (an aliasing pointer)
// is still that element when the line is restored.
TEST(UndoHistory, AnotherOwnerOfTheSameElementRestoresIt)
{
    CalculatorState state = stateWithRegisters();
    for (int64_t i = 0; i < 2 * static_cast<int64_t>(SharedElementBlocks::blockSize); ++i)
        state.stack().push_back(integer(i));
    UndoHistory history;
    history.reset(state);
    const auto owner = std::make_shared<int64_t>(0);
    const ElementPtr sameElement(owner, state.stack()[3].get());
    stackReplace(state.stack(), state.stack().size() - 4, sameElement);
    history.record(state);
    const CalculatorState recorded = state;

    ASSERT_FALSE(history.undo(state));
    ASSERT_FALSE(history.redo(state));
    EXPECT_EQ(state.stack(), recorded.stack());
    EXPECT_EQ(state.stack()[3].get(), sameElement.get());
}

// A snapshot that memory cannot hold throws with the history and the state as
// they were: what is given up for it is the memory policy's to choose. When
// even that leaves no room, the history starts from the state, so that the
// next line can be undone.
TEST(UndoHistory, ASnapshotMemoryCannotHoldLeavesTheHistoryAsItWas)
{
    RecordedLines lines(2);
    lines.state.stack() = ElementVector(100000, integer(3));
    const ElementVector deep = tarvik_test::entriesOf(lines.state.stack());
    {
        // The snapshot fails after a hundred of its blocks have been made.
        const tarvik_test::NthAllocationFails failing(100);
        EXPECT_THROW(lines.history.record(lines.state), std::bad_alloc);
    }
    EXPECT_EQ(lines.history.storedSteps(), 2u);
    EXPECT_TRUE(lines.state.stack() == deep);

    lines.history.startFrom(lines.state);
    EXPECT_EQ(lines.history.storedSteps(), 0u);
    EXPECT_EQ(lines.history.historySize(), 10u);
    EXPECT_TRUE(lines.history.undo(lines.state));
    lines.pushLine(4);
    EXPECT_EQ(lines.history.storedSteps(), 1u);
    EXPECT_FALSE(lines.history.undo(lines.state));
    EXPECT_TRUE(lines.state.stack() == deep);
}

// Whether giving up steps can free an element is known from the steps alone:
// each step was compared with its neighbours as they were recorded, and the
// snapshot shown is never given up. A line's step holds an element alone when
// the line took one away; undone, when the line added one, or moved one, which
// is not looked for there.
TEST(UndoHistory, StepsHoldElementsAloneOnlyWhereTheSnapshotShownLacksOne)
{
    const struct {
        const char* line;
        std::function<void(CalculatorState&)> change;
        bool before;
        bool after;
    } cases[] = {
        {"a push", [](CalculatorState& state) { state.stack().push_back(integer(9)); }, false, true},
        {"a swap", [](CalculatorState& state) { stackSwap(state.stack(), 0, 2); }, false, true},
        {"a store", [](CalculatorState& state) { state.registers()[3] = state.stack().back(); }, false, true},
        {"a drop", [](CalculatorState& state) { state.stack().pop_back(); }, true, false},
        {"a replaced entry", [](CalculatorState& state) { stackReplace(state.stack(), 1, integer(9)); }, true, true},
        {"a replaced register", [](CalculatorState& state) { state.registers()[4] = integer(8); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RecordedLines lines(3);
        lines.state.registers()[4] = integer(7);
        lines.history.record(lines.state);
        EXPECT_FALSE(lines.history.stepsHoldElementsAlone());
        c.change(lines.state);
        lines.history.record(lines.state);
        EXPECT_EQ(lines.history.stepsHoldElementsAlone(), c.before);
        ASSERT_FALSE(lines.history.undo(lines.state));
        EXPECT_EQ(lines.history.stepsHoldElementsAlone(), c.after);
    }
}

// A deep stack answers without reading it: only what a line changed is compared.
TEST(UndoHistory, StepsOfADeepStackChangedAtTheTopHoldNothingAlone)
{
    CalculatorState state = stateWithRegisters();
    state.stack() = ElementVector(300000, integer(1));
    UndoHistory history;
    history.reset(state);
    for (int64_t line = 0; line < 9; ++line) {
        state.stack().push_back(integer(line));
        history.record(state);
    }
    stackSwap(state.stack(), 0, 5);
    history.record(state);
    bool holdsAlone = true;
    {
        const tarvik_test::NthAllocationFails failing(1, 1'000'000);
        holdsAlone = history.stepsHoldElementsAlone();
        EXPECT_FALSE(failing.struck());
    }
    EXPECT_FALSE(holdsAlone);
    EXPECT_EQ(history.storedSteps(), 10u);
}

}  // namespace
