#include "engine/state/calculator_state.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace {

// The utilities below work on the open top of the state's stack, a plain
// vector of entries; n counts from its top, as on the stack.

uint64_t depthOf(const engine::ElementVector& entries) { return static_cast<uint64_t>(entries.size()); }

// The position in the vector of the entry n places below the top; n is below the depth.
engine::ElementVector::iterator entryAt(engine::ElementVector& entries, const uint64_t& n)
{
    return entries.end() - 1 - static_cast<std::ptrdiff_t>(n);
}

// Makes room for n more entries at once, so that a push loop cannot fail half-way.
void reserveMore(engine::ElementVector& entries, const uint64_t& n)
{
    if (n > static_cast<uint64_t>(entries.max_size() - entries.size())) throw std::length_error("stack too deep");
    reserveEntries(entries, depthOf(entries) + n);
}

bool duplicateTop(engine::ElementVector& entries, const uint64_t& n)
{
    if (entries.empty()) return true;
    reserveMore(entries, n);
    const engine::ElementPtr top = entries.back();
    for (uint64_t i = 0; i < n; ++i) entries.push_back(top);
    return false;
}

bool duplicateBlock(engine::ElementVector& entries, const uint64_t& n)
{
    if (n > depthOf(entries)) return true;
    reserveMore(entries, n);
    for (uint64_t i = 0; i < n; ++i) entries.push_back(*entryAt(entries, n - 1));
    return false;
}

bool removeAt(engine::ElementVector& entries, const uint64_t& n)
{
    if (n >= depthOf(entries)) return true;
    entries.erase(entryAt(entries, n));
    return false;
}

bool roll(engine::ElementVector& entries, const uint64_t& n)
{
    if (n >= depthOf(entries)) return true;
    std::rotate(entryAt(entries, n), entryAt(entries, n) + 1, entries.end());
    return false;
}

bool rolld(engine::ElementVector& entries, const uint64_t& n)
{
    if (n >= depthOf(entries)) return true;
    std::rotate(entryAt(entries, n), entryAt(entries, 0), entries.end());
    return false;
}

bool swapEntries(engine::ElementVector& entries, const uint64_t& i, const uint64_t& j)
{
    if (i >= depthOf(entries) || j >= depthOf(entries)) return true;
    std::iter_swap(entryAt(entries, i), entryAt(entries, j));
    return false;
}

bool unpick(engine::ElementVector& entries, const uint64_t& n)
{
    if (n == 0 || n >= depthOf(entries)) return true;
    *entryAt(entries, n) = std::move(entries.back());
    entries.pop_back();
    return false;
}

// Applies a utility of the vector to the top of the stack, opened down to the
// deepest of the `reach` entries the utility reads or changes. A utility that
// would reach below the bottom refuses.
template <typename... Counts>
bool onOpenTop(ElementStack& stack, const uint64_t& reach, bool (*utility)(engine::ElementVector&, const Counts&...),
               const Counts&... counts)
{
    const auto depth = static_cast<uint64_t>(stack.size());
    if (reach > depth) return true;
    return utility(stack.openFrom(depth - reach), counts...);
}

}  // namespace

StateSnapshot CalculatorState::snapshot()
{
    if (!recordedRegisters) recordedRegisters = std::make_shared<const engine::ElementVector>(registerEntries);
    return {stackEntries.freeze(), recordedRegisters};
}

void CalculatorState::restore(const StateSnapshot& snapshot)
{
    // The only step that may allocate comes first.
    registerEntries = *snapshot.registers;
    recordedRegisters = snapshot.registers;
    stackEntries.restore(snapshot.stack);
}

bool stackDrop(ElementStack& stack, const uint64_t& n)
{
    if (static_cast<uint64_t>(stack.size()) < n) return true;
    stack.truncate(stack.size() - static_cast<std::size_t>(n));
    return false;
}

engine::ElementPtr stackPeek(const ElementStack& stack, const uint64_t& n)
{
    assert(n < static_cast<uint64_t>(stack.size()));
    return stack[stack.size() - 1 - static_cast<std::size_t>(n)];
}

bool stackDuplicateTop(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, 1, duplicateTop, n); }

bool stackDuplicateBlock(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n, duplicateBlock, n); }

bool stackRemoveAt(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n + 1, removeAt, n); }

// Reads deep but changes only the top: nothing below it is opened.
bool stackPick(ElementStack& stack, const uint64_t& n)
{
    if (n >= static_cast<uint64_t>(stack.size())) return true;
    stack.push_back(stackPeek(stack, n));
    return false;
}

bool stackRoll(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n + 1, roll, n); }

bool stackRolld(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n + 1, rolld, n); }

bool stackSwap(ElementStack& stack, const uint64_t& i, const uint64_t& j)
{
    return onOpenTop(stack, std::max(i, j) + 1, swapEntries, i, j);
}

bool stackUnpick(ElementStack& stack, const uint64_t& n)
{
    // The top cannot take its own place: refused before anything is opened.
    if (n == 0) return true;
    return onOpenTop(stack, n + 1, unpick, n);
}

void stackReplace(ElementStack& stack, const uint64_t& n, engine::ElementPtr element)
{
    engine::ElementVector& open = stack.openFrom(static_cast<uint64_t>(stack.size()) - 1 - n);
    *entryAt(open, n) = std::move(element);
}
