#include "console/undo_history.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t defaultHistorySize = 10;

}  // namespace

void UndoHistory::reset(CalculatorState& state)
{
    limit = defaultHistorySize;
    position = 0;
    snapshots.clear();
    try {
        // A new list of snapshots, taken now: the list's first piece of memory,
        // which emptying it keeps, was taken when the list last grew, high up
        // in the heap if that was while memory filled.
        std::deque<StateSnapshot>().swap(snapshots);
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

bool UndoHistory::giveUpOldestSteps(const uint64_t& count)
{
    if (storedSteps() == 0) return false;
    for (uint64_t given = 0; given < count && storedSteps() > 0; ++given) dropOneStep();
    return true;
}

bool UndoHistory::stepsHoldElementsAlone(const CalculatorState& state) const
{
    std::vector<const engine::Element*> held;
    try {
        held.reserve(state.stack().size() + state.registers().size());
    } catch (const std::bad_alloc&) {
        return true;
    }
    for (const engine::ElementPtr& element : state.stack()) held.push_back(element.get());
    for (const engine::ElementPtr& element : state.registers()) held.push_back(element.get());
    std::sort(held.begin(), held.end());
    const auto heldByState = [&held](const engine::ElementPtr& element) {
        return std::binary_search(held.begin(), held.end(), element.get());
    };
    for (std::size_t index = 0; index < snapshots.size(); ++index) {
        if (index == position) continue;
        const StateSnapshot& snapshot = snapshots[index];
        for (std::size_t entry = 0; entry < snapshot.stack->size(); ++entry)
            if (!heldByState((*snapshot.stack)[entry])) return true;
        if (!std::all_of(snapshot.registers->begin(), snapshot.registers->end(), heldByState)) return true;
    }
    return false;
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
