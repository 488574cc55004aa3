#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "console/memory_policy.h"
#include "console/session_test_support.h"
#include "console/undo_history.h"
#include "support/drained_pool.h"

namespace {

using tarvik_test::integer;
using tarvik_test::stateWithRegisters;

// A state and its history, and the steps each try of a work saw stored.
struct History {
    CalculatorState state = stateWithRegisters();
    UndoHistory history;
    std::vector<uint64_t> stepsSeen;

    // The stack starts with one entry.
    History()
    {
        state.stack().push_back(integer(0));
        history.reset(state);
    }

    // A line that pushes a number of its own: the step before it holds no
    // element the state after it lacks.
    void pushLine(const int64_t& value)
    {
        state.stack().push_back(integer(value));
        history.record(state);
    }
    // A line that drops the top: the step before it holds that entry alone.
    void dropLine()
    {
        state.stack().pop_back();
        history.record(state);
    }
    // A line that puts a number of its own in place of the top.
    void replaceLine(const int64_t& value)
    {
        state.stack().pop_back();
        state.stack().push_back(integer(value));
        history.record(state);
    }
    // A line that changes nothing: its step shares every element.
    void emptyLine() { history.record(state); }

    // Runs a work that notes the steps stored at each try and runs out of
    // memory until `runs` says it may run; whether it ran.
    template <typename Runs>
    bool runUntil(MemoryPolicy::Steps steps, Runs runs)
    {
        MemoryPolicy policy(history, state);
        try {
            policy.withRoom(
                [&] {
                    stepsSeen.push_back(history.storedSteps());
                    if (!runs()) throw std::bad_alloc();
                },
                steps);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    bool runNever(MemoryPolicy::Steps steps)
    {
        return runUntil(steps, [] { return false; });
    }
};

using Steps = MemoryPolicy::Steps;

// Ten steps each holding an entry the others lack: after the first try and
// the give-back of free memory the oldest go in batches of 1, 2, 4 and the
// rest, each batch followed by a try, until none is left and the last
// refusal goes on.
TEST(MemoryPolicy, GivesUpTheOldestStepsInBatchesThatDoubleUntilNoneIsLeft)
{
    History lines;
    for (int64_t value = 1; value <= 10; ++value) lines.replaceLine(value);
    ASSERT_EQ(lines.history.storedSteps(), 10u);
    EXPECT_FALSE(lines.runNever(Steps::HoldingEntriesAlone));
    EXPECT_EQ(lines.stepsSeen, (std::vector<uint64_t>{10, 10, 9, 7, 3, 0}));
}

// A work that runs keeps the steps that were not needed.
TEST(MemoryPolicy, StopsGivingUpStepsOnceTheWorkRuns)
{
    History lines;
    for (int64_t value = 1; value <= 10; ++value) lines.pushLine(value);
    EXPECT_TRUE(lines.runUntil(Steps::Any, [&] { return lines.stepsSeen.size() == 4; }));
    EXPECT_EQ(lines.stepsSeen, (std::vector<uint64_t>{10, 10, 9, 7}));
    EXPECT_EQ(lines.history.storedSteps(), 7u);
}

// The first retry comes after free memory went back, before any step: a
// chunk whose every block was freed is no longer held.
TEST(MemoryPolicy, GivesBackFreeMemoryBeforeAnyStep)
{
    History lines;
    for (int64_t value = 1; value <= 3; ++value) lines.pushLine(value);
    tarvik_test::DrainedPool drained;
    std::vector<std::size_t> bytesHeld;
    const bool ran = lines.runUntil(Steps::Any, [&] {
        bytesHeld.push_back(tarvik_test::chunkBytesHeld());
        if (bytesHeld.size() > 1) return true;
        // Blocks until the pool takes a chunk, all freed again.
        std::vector<void*> blocks;
        while (tarvik_test::chunkBytesHeld() == bytesHeld[0]) blocks.push_back(engine::element_pool::allocate(48));
        bytesHeld[0] = tarvik_test::chunkBytesHeld();
        for (void* block : blocks) engine::element_pool::deallocate(block, 48);
        return false;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(lines.stepsSeen, (std::vector<uint64_t>{3, 3}));
    ASSERT_EQ(bytesHeld.size(), 2u);
    EXPECT_LT(bytesHeld[1], bytesHeld[0]);
}

// For a word, steps go only while one of them holds an element the snapshot
// shown does not; the batches take the oldest steps whichever they are. For
// the work that comes before undo, any step goes.
TEST(MemoryPolicy, ForAWordGivesUpStepsOnlyWhileOneHoldsAnElementAlone)
{
    // Oldest first: a step holding an entry alone, then four sharing all.
    const auto droppedThenUnchanged = [](History& lines) {
        lines.dropLine();
        for (int i = 0; i < 4; ++i) lines.emptyLine();
    };
    History word;
    droppedThenUnchanged(word);
    ASSERT_EQ(word.history.storedSteps(), 5u);
    EXPECT_FALSE(word.runNever(Steps::HoldingEntriesAlone));
    EXPECT_EQ(word.stepsSeen, (std::vector<uint64_t>{5, 5, 4}));

    History screen;
    droppedThenUnchanged(screen);
    EXPECT_FALSE(screen.runNever(Steps::Any));
    EXPECT_EQ(screen.stepsSeen, (std::vector<uint64_t>{5, 5, 4, 2, 0}));

    // Newest first the step holding an entry alone: the oldest steps, which
    // share all, go with the batches until it has gone too.
    History newest;
    newest.pushLine(1);
    for (int i = 0; i < 3; ++i) newest.emptyLine();
    newest.dropLine();
    EXPECT_FALSE(newest.runNever(Steps::HoldingEntriesAlone));
    EXPECT_EQ(newest.stepsSeen, (std::vector<uint64_t>{5, 5, 4, 2, 0}));
}

// The snapshot shown is never given up: with steps undone the oldest go
// first, and once it is the oldest the steps that could be redone go, the
// newest first.
TEST(MemoryPolicy, NeverGivesUpTheSnapshotShown)
{
    History lines;
    for (int64_t value = 1; value <= 6; ++value) lines.pushLine(value);
    for (int i = 0; i < 2; ++i) ASSERT_FALSE(lines.history.undo(lines.state));
    EXPECT_TRUE(lines.runUntil(Steps::Any, [&] { return lines.stepsSeen.size() == 4; }));
    // Three of the four steps below the one shown went.
    EXPECT_EQ(lines.history.storedSteps(), 3u);
    EXPECT_EQ(lines.history.cursor(), 2u);
    EXPECT_FALSE(lines.history.undo(lines.state));
    EXPECT_TRUE(lines.history.undo(lines.state));
    EXPECT_EQ(lines.state.stack().size(), 4u);

    // Shown the oldest: every step goes, the state shown stays.
    EXPECT_FALSE(lines.runNever(Steps::Any));
    EXPECT_EQ(lines.history.storedSteps(), 0u);
    EXPECT_EQ(lines.history.cursor(), 0u);
    EXPECT_EQ(lines.state.stack().size(), 4u);
    EXPECT_TRUE(lines.history.redo(lines.state));
    EXPECT_TRUE(lines.history.undo(lines.state));
}

}  // namespace
