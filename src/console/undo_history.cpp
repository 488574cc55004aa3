#include "console/undo_history.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace {

constexpr uint64_t defaultHistorySize = 10;

// Entries compared in looking for an element that is not at its place in the
// other snapshot, from the top of its stack down, where the elements a line
// moves or copies lie. Past them, such an element counts as one the other
// does not hold: undo steps may then be given up to no avail, never kept in vain.
constexpr std::size_t searchedEntries = 4 * SharedElementBlocks::blockSize;

// Whether `held` holds an element that `other` does not. Up to the first
// entry that differs, the stacks are the same; above, an entry at the same
// place in `other` is the same element, and any other is looked for among
// `other`'s registers and the top `searched` entries of its stack. The cost is
// that of what the line between them changed, and of that many entries.
bool holdsElementNotIn(const StateSnapshot& held, const StateSnapshot& other, std::size_t searched)
{
    const SharedElementBlocks& heldStack = *held.stack;
    const SharedElementBlocks& otherStack = *other.stack;
    const engine::ElementVector& otherRegisters = *other.registers;
    const auto otherHolds = [&](const engine::ElementPtr& element) {
        if (std::find(otherRegisters.begin(), otherRegisters.end(), element) != otherRegisters.end()) return true;
        for (std::size_t at = otherStack.size(); at > 0 && searched > 0; --searched)
            if (otherStack[--at] == element) return true;
        return false;
    };
    for (std::size_t at = heldStack.commonPrefix(otherStack); at < heldStack.size(); ++at) {
        const engine::ElementPtr& entry = heldStack[at];
        if (!entry || (at < otherStack.size() && otherStack[at] == entry)) continue;
        if (!otherHolds(entry)) return true;
    }
    if (held.registers == other.registers) return false;
    const engine::ElementVector& heldRegisters = *held.registers;
    for (std::size_t index = 0; index < heldRegisters.size(); ++index) {
        const engine::ElementPtr& entry = heldRegisters[index];
        if (!entry || (index < otherRegisters.size() && otherRegisters[index] == entry)) continue;
        if (!otherHolds(entry)) return true;
    }
    return false;
}

}  // namespace

void UndoHistory::reset(CalculatorState& state)
{
    limit = defaultHistorySize;
    startFrom(state);
}

void UndoHistory::record(CalculatorState& state)
{
    // Gone whatever comes: after a new line there is nothing to redo.
    dropUndoneSteps();
    position = 0;
    // The state shares with its last snapshot or restore whatever is
    // unchanged since; it copies only the rest.
    snapshots.push_front({state.snapshot()});
    if (snapshots.size() > 1) {
        Step& newest = snapshots[0];
        Step& older = snapshots[1];
        older.holdsMoreThanNewer = holdsElementNotIn(older.snapshot, newest.snapshot, searchedEntries);
        // Needed only once the line is undone, and asked of every line: what a
        // line added is found at once, what it moved is taken for added.
        newest.holdsMoreThanOlder = holdsElementNotIn(newest.snapshot, older.snapshot, 0);
    }
    dropOldestBeyondLimit();
}

void UndoHistory::startFrom(CalculatorState& state)
{
    clear();
    try {
        // A new list of snapshots, taken now: the list's first piece of memory,
        // which emptying it keeps, was taken when the list last grew, high up
        // in the heap if that was while memory filled.
        std::deque<Step>().swap(snapshots);
        snapshots.push_front({state.snapshot()});
    } catch (const std::bad_alloc&) {
        // No history until the next line.
    }
}

void UndoHistory::clear()
{
    position = 0;
    snapshots.clear();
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

bool UndoHistory::stepsHoldElementsAlone() const
{
    // Each step is compared with its neighbour towards the snapshot shown:
    // the older steps with the newer one next to them, the steps that could
    // be redone with the older one.
    for (std::size_t index = 0; index < snapshots.size(); ++index) {
        const Step& step = snapshots[index];
        const bool holdsMoreThanTowardsShown = index > position ? step.holdsMoreThanNewer : step.holdsMoreThanOlder;
        if (index != position && holdsMoreThanTowardsShown) return true;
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
    state.restore(snapshots[static_cast<std::size_t>(index)].snapshot);
    position = index;
}
