#include "console/undo_history.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace {

constexpr uint64_t defaultHistorySize = 10;

}  // namespace

void UndoHistory::reset(CalculatorState& state)
{
    limit = defaultHistorySize;
    position = 0;
    snapshots.clear();
    try {
        snapshots.push_front(state.snapshot());
    } catch (const std::bad_alloc&) {
        // As when a line's snapshot cannot be held: no history until the next line.
    }
}

void UndoHistory::record(CalculatorState& state)
{
    dropUndoneSteps();
    position = 0;
    try {
        // The state shares with its last snapshot or restore whatever is
        // unchanged since; it copies only the rest.
        StateSnapshot snapshot = state.snapshot();
        snapshots.push_front(std::move(snapshot));
    } catch (const std::bad_alloc&) {
        // Memory holds the state but not a copy of it. Without this line's
        // snapshot a step back would skip the line, so the history goes
        // instead; the state itself stays as it is.
        snapshots.clear();
        return;
    }
    dropOldestBeyondLimit();
}

bool UndoHistory::undo(CalculatorState& state)
{
    if (position + 1 >= snapshotCount()) return true;
    restoreAt(position + 1, state);
    return false;
}

bool UndoHistory::redo(CalculatorState& state)
{
    if (position == 0) return true;
    restoreAt(position - 1, state);
    return false;
}

void UndoHistory::setLimit(const uint64_t& size)
{
    limit = size;
    dropOldestBeyondLimit();
}

bool UndoHistory::giveUpOldestStep()
{
    if (storedSteps() == 0) return false;
    dropOneStep();
    return true;
}

bool UndoHistory::giveUpAllSteps()
{
    if (storedSteps() == 0) return false;
    while (storedSteps() > 0) dropOneStep();
    return true;
}

uint64_t UndoHistory::storedSteps() const { return snapshots.empty() ? 0 : snapshotCount() - 1; }

void UndoHistory::dropUndoneSteps()
{
    const uint64_t undone = std::min(position, snapshotCount());
    snapshots.erase(snapshots.begin(), snapshots.begin() + static_cast<std::ptrdiff_t>(undone));
}

void UndoHistory::dropOldestBeyondLimit()
{
    // Compared as steps against the size, so that the largest size cannot overflow.
    while (storedSteps() > limit) dropOneStep();
}

void UndoHistory::dropOneStep()
{
    if (position + 1 < snapshotCount()) {
        snapshots.pop_back();
        return;
    }
    // The oldest is the snapshot shown: the newest step that could be redone goes.
    snapshots.pop_front();
    --position;
}

void UndoHistory::restoreAt(const uint64_t& index, CalculatorState& state)
{
    // When memory cannot hold the restore, state and cursor stay as they were.
    state.restore(snapshots[static_cast<std::size_t>(index)]);
    position = index;
}
