#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/elements/element.h"
#include "engine/state/calculator_state.h"

// A copy of a sequence of element pointers, kept in fixed-size blocks. A block
// that holds the very same pointers as the block at the same place of an earlier
// copy is shared with it, so a deep stack that changes only near its top costs a
// few new blocks per copy instead of a reference-count update per entry.
class SharedElementBlocks {
public:
    static constexpr uint64_t blockSize = 256;

    SharedElementBlocks() = default;
    // Copies elements, sharing every unchanged block of earlier (which may be null).
    SharedElementBlocks(const engine::ElementVector& elements, const SharedElementBlocks* earlier);

    engine::ElementVector toVector() const;

private:
    using Block = std::vector<engine::ElementPtr>;

    // The block at blockIndex of this copy when it holds exactly elements[begin, end).
    std::shared_ptr<const Block> matchingBlock(const uint64_t& blockIndex, const engine::ElementVector& elements,
                                               const uint64_t& begin, const uint64_t& end) const;

    std::vector<std::shared_ptr<const Block>> blocks;
    uint64_t elementCount = 0;
};

// Snapshots of the stack and registers for undo and redo. The newest snapshot
// comes first; the cursor counts the steps undone, so the calculator shows the
// snapshot at the cursor's position. At most the history size plus one
// snapshots are kept: the current state and one for each step back.
class UndoHistory {
public:
    // History size 10; the state becomes the only snapshot.
    void reset(const CalculatorState& state);
    // Stores the state as the newest snapshot, dropping the steps that could have
    // been redone and the oldest snapshots beyond the history size. When memory
    // cannot hold the snapshot, the history is emptied instead.
    void record(const CalculatorState& state);
    // Each answers true, changing nothing, when there is no older (newer)
    // snapshot; otherwise copies it into the state's stack and registers.
    bool undo(CalculatorState& state);
    bool redo(CalculatorState& state);

    // 0 switches undo and redo off; a smaller size trims at the next record.
    void setLimit(const uint64_t& size) { limit = size; }
    uint64_t historySize() const { return limit; }
    uint64_t cursor() const { return position; }
    // The steps that could be undone from the newest snapshot.
    uint64_t storedSteps() const;

private:
    struct Snapshot {
        // Copies stack and registers, sharing what is unchanged since earlier (may be null).
        Snapshot(const CalculatorState& state, const Snapshot* earlier);

        SharedElementBlocks stack;
        SharedElementBlocks registers;
    };

    uint64_t snapshotCount() const { return static_cast<uint64_t>(snapshots.size()); }
    void dropUndoneSteps();
    void dropOldestBeyondLimit();
    // Copies the snapshot at index into the state and moves the cursor there.
    void restoreAt(const uint64_t& index, CalculatorState& state);

    std::deque<Snapshot> snapshots;
    uint64_t limit = 0;
    uint64_t position = 0;
};
