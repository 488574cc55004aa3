#pragma once

#include <cstdint>
#include <deque>

#include "engine/state/calculator_state.h"

// Snapshots of the stack and registers for undo and redo. The newest snapshot
// comes first; the cursor counts the steps undone, so the calculator shows the
// snapshot at the cursor's position. At most the history size plus one
// snapshots are kept: the current state and one for each step back.
class UndoHistory {
public:
    // History size 10; the state becomes the only snapshot, or none when
    // memory cannot hold it.
    void reset(CalculatorState& state);
    // Stores the state as the newest snapshot, dropping the steps that could have
    // been redone and the oldest snapshots beyond the history size. When memory
    // cannot hold the snapshot, it throws std::bad_alloc with the snapshots
    // as they were, but for the steps that could have been redone.
    void record(CalculatorState& state);
    // What is left when memory cannot hold a line's snapshot even once every
    // step was given up: the snapshots go, and the state's is taken in their
    // place, so that the next line can still be undone; none when memory
    // cannot hold even that.
    void startFrom(CalculatorState& state);
    // No snapshot at all, not even the state's, until the next reset or
    // startFrom: what the snapshots held alone is freed at once.
    void clear();
    // Each answers true, changing nothing, when there is no older (newer)
    // snapshot; otherwise puts it in place of the state's stack and registers.
    bool undo(CalculatorState& state);
    bool redo(CalculatorState& state);

    // 0 switches undo and redo off; a smaller size gives up the steps beyond it at once.
    void setLimit(const uint64_t& size);
    // Memory for the stack comes before memory for undo: gives up at most
    // `count` steps, oldest first, and answers false when there was none to
    // give up. The snapshot the calculator shows is kept; when it is the
    // oldest, the steps that could be redone go instead.
    bool giveUpOldestSteps(const uint64_t& count);
    // Whether a step holds an element that the snapshot shown, which is
    // never given up, does not: only then can giving steps up free more than
    // the blocks of their stacks. Answered from what each step was found to
    // hold when the step after it was recorded, so that it needs no memory.
    bool stepsHoldElementsAlone() const;
    uint64_t historySize() const { return limit; }
    uint64_t cursor() const { return position; }
    // The steps that could be undone from the newest snapshot.
    uint64_t storedSteps() const;

private:
    // A snapshot and whether it holds an element that the snapshot next to it
    // does not, towards the newer and towards the older one: found as the
    // newer one is recorded. A step that holds none beyond its neighbour
    // towards the snapshot shown holds none beyond that snapshot either, when
    // the same holds for each step between.
    struct Step {
        StateSnapshot snapshot;
        bool holdsMoreThanNewer = false;
        bool holdsMoreThanOlder = false;
    };

    uint64_t snapshotCount() const { return static_cast<uint64_t>(snapshots.size()); }
    void dropUndoneSteps();
    void dropOldestBeyondLimit();
    void dropOneStep();
    // Puts the snapshot at index in place of the state's and moves the cursor there.
    void restoreAt(const uint64_t& index, CalculatorState& state);

    std::deque<Step> snapshots;
    uint64_t limit = 0;
    uint64_t position = 0;
};
