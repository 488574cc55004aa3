#include "console/undo_history.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr uint64_t defaultHistorySize = 10;

engine::ElementVector::const_iterator at(const engine::ElementVector& elements, const uint64_t& index)
{
    return elements.begin() + static_cast<std::ptrdiff_t>(index);
}

}  // namespace

SharedElementBlocks::SharedElementBlocks(const engine::ElementVector& elements, const SharedElementBlocks* earlier)
    : elementCount(static_cast<uint64_t>(elements.size()))
{
    blocks.reserve(static_cast<std::size_t>((elementCount + blockSize - 1) / blockSize));
    for (uint64_t begin = 0; begin < elementCount; begin += blockSize) {
        const uint64_t end = std::min(elementCount, begin + blockSize);
        const uint64_t blockIndex = begin / blockSize;
        std::shared_ptr<const Block> block;
        if (earlier != nullptr) block = earlier->matchingBlock(blockIndex, elements, begin, end);
        if (!block) block = std::make_shared<const Block>(at(elements, begin), at(elements, end));
        blocks.push_back(std::move(block));
    }
}

std::shared_ptr<const SharedElementBlocks::Block> SharedElementBlocks::matchingBlock(
    const uint64_t& blockIndex, const engine::ElementVector& elements, const uint64_t& begin, const uint64_t& end) const
{
    if (blockIndex >= static_cast<uint64_t>(blocks.size())) return nullptr;
    const std::shared_ptr<const Block>& block = blocks[static_cast<std::size_t>(blockIndex)];
    if (static_cast<uint64_t>(block->size()) != end - begin) return nullptr;
    // Identity, not value: the restored stack must hold the very same elements.
    // The pointers are compared as bytes, in one pass the processor does many
    // at a time: equal bytes are the same element. (Two pointers to one element
    // with different owners would only cost a new block.)
    const bool same = std::memcmp(block->data(), &elements[static_cast<std::size_t>(begin)],
                                  block->size() * sizeof(engine::ElementPtr)) == 0;
    return same ? block : nullptr;
}

engine::ElementVector SharedElementBlocks::toVector() const
{
    engine::ElementVector elements;
    elements.reserve(static_cast<std::size_t>(elementCount));
    for (const std::shared_ptr<const Block>& block : blocks)
        elements.insert(elements.end(), block->begin(), block->end());
    return elements;
}

UndoHistory::Snapshot::Snapshot(const CalculatorState& state, const Snapshot* earlier)
    : stack(state.stack(), earlier ? &earlier->stack : nullptr),
      registers(state.registers(), earlier ? &earlier->registers : nullptr)
{
}

void UndoHistory::reset(const CalculatorState& state)
{
    limit = defaultHistorySize;
    position = 0;
    snapshots.clear();
    snapshots.emplace_front(state, nullptr);
}

void UndoHistory::record(const CalculatorState& state)
{
    dropUndoneSteps();
    position = 0;
    try {
        // After an undo the newest remaining snapshot is what the state started
        // from, so it is the one most likely to share blocks.
        Snapshot snapshot(state, snapshots.empty() ? nullptr : &snapshots.front());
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

uint64_t UndoHistory::storedSteps() const { return snapshots.empty() ? 0 : snapshotCount() - 1; }

void UndoHistory::dropUndoneSteps()
{
    const uint64_t undone = std::min(position, snapshotCount());
    snapshots.erase(snapshots.begin(), snapshots.begin() + static_cast<std::ptrdiff_t>(undone));
}

void UndoHistory::dropOldestBeyondLimit()
{
    // Compared as steps against the size, so that the largest size cannot overflow.
    while (storedSteps() > limit) snapshots.pop_back();
}

void UndoHistory::restoreAt(const uint64_t& index, CalculatorState& state)
{
    // Both copies are made before anything changes: when memory cannot hold
    // them, state and cursor stay as they were.
    const Snapshot& snapshot = snapshots[static_cast<std::size_t>(index)];
    engine::ElementVector stack = snapshot.stack.toVector();
    engine::ElementVector registers = snapshot.registers.toVector();
    state.stack() = std::move(stack);
    state.registers() = std::move(registers);
    position = index;
}
