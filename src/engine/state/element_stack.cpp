#include "engine/state/element_stack.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

// Entries of room kept between lines: 256 KB of pointers on 64-bit targets.
constexpr std::size_t keptOpenRoom = std::size_t{1} << 14;
// Entries of room kept at least, once frozen: a word that only removes
// entries reopens no more than the top two (nip), so that it runs in this
// room when memory is full.
constexpr std::size_t leastOpenRoom = 2;

}  // namespace

void reserveEntries(engine::ElementVector& entries, const uint64_t& depth)
{
    if (depth > static_cast<uint64_t>(entries.max_size())) throw std::length_error("stack too deep");
    const auto wanted = static_cast<std::size_t>(depth);
    if (wanted <= entries.capacity()) return;
    // Room for exactly one more entry at each push would move the whole stack at
    // every push; growing geometrically keeps a run of pushes linear.
    entries.reserve(std::clamp(entries.capacity() + entries.capacity() / 2, wanted, entries.max_size()));
}

ElementStack& ElementStack::operator=(engine::ElementVector entries)
{
    open = std::move(entries);
    frozen.reset();
    frozenCount = 0;
    return *this;
}

void ElementStack::replaceTop(const std::size_t& from, std::span<engine::ElementPtr> elements)
{
    // Nothing popped and room in the open entries, as for most pushes: nothing
    // to open or reserve, and nothing below can throw.
    if (from == size() && open.capacity() - open.size() >= elements.size()) {
        for (engine::ElementPtr& element : elements) open.push_back(std::move(element));
        return;
    }
    if (from < frozenCount) {
        // Frozen entries that are removed need not be opened first: the
        // elements alone become the open entries, in room taken before
        // anything changes.
        engine::ElementVector replacement;
        reserveEntries(replacement, elements.size());
        for (engine::ElementPtr& element : elements) replacement.push_back(std::move(element));
        open.swap(replacement);
        frozenCount = from;
        return;
    }
    prepareChange(from, static_cast<uint64_t>(from) + elements.size());
    // Opened from `from` up and with room for every element: nothing below can throw.
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(from - frozenCount), open.end());
    for (engine::ElementPtr& element : elements) open.push_back(std::move(element));
}

void ElementStack::truncate(const std::size_t& depth)
{
    if (depth >= frozenCount) {
        open.resize(depth - frozenCount);
        return;
    }
    // The frozen entries below the new depth stay where they are.
    open.clear();
    frozenCount = depth;
}

void ElementStack::prepareChange(const uint64_t& from, const uint64_t& depth)
{
    const std::size_t openedFrom = static_cast<std::size_t>(std::min<uint64_t>(from, frozenCount));
    const uint64_t wanted = std::max<uint64_t>(depth, size()) - openedFrom;
    if (openedFrom == frozenCount) {
        reserveEntries(open, wanted);
        return;
    }
    if (wanted <= open.capacity()) {
        // In the room the open entries have: nothing is allocated.
        open.insert(open.begin(), frozenCount - openedFrom, engine::ElementPtr());
        for (std::size_t position = openedFrom; position < frozenCount; ++position)
            open[position - openedFrom] = (*frozen)[position];
    } else {
        engine::ElementVector reopened;
        reserveEntries(reopened, wanted);
        for (std::size_t position = openedFrom; position < frozenCount; ++position)
            reopened.push_back((*frozen)[position]);
        std::move(open.begin(), open.end(), std::back_inserter(reopened));
        open.swap(reopened);
    }
    frozenCount = openedFrom;
}

engine::ElementVector& ElementStack::openFrom(const uint64_t& from)
{
    prepareChange(from, size());
    return open;
}

std::shared_ptr<const SharedElementBlocks> ElementStack::freeze()
{
    if (frozen && open.empty() && frozenCount == frozen->size()) return frozen;
    frozen = SharedElementBlocks::extend(frozen.get(), frozenCount, open);
    frozenCount = frozen->size();
    releaseOpen();
    return frozen;
}

void ElementStack::restore(std::shared_ptr<const SharedElementBlocks> blocks)
{
    frozen = std::move(blocks);
    frozenCount = frozen->size();
    releaseOpen();
}

void ElementStack::releaseOpen()
{
    open.clear();
    // The room a line took is kept for the next, which would otherwise grow
    // its own in fresh memory: a batch of long lines is mostly the cost of
    // touching new pages. Only the room of a very long line is given back.
    if (open.capacity() > keptOpenRoom) engine::ElementVector().swap(open);
    if (open.capacity() >= leastOpenRoom) return;
    try {
        open.reserve(leastOpenRoom);
    } catch (const std::bad_alloc&) {
        // Taken by the next change that needs it, as any room.
    }
}
