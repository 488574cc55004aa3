#include "engine/state/calculator_state.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace {

uint64_t depthOf(const engine::ElementVector& stack) { return static_cast<uint64_t>(stack.size()); }

// The position in the vector of the entry n places below the top; n is below the depth.
engine::ElementVector::iterator entryAt(engine::ElementVector& stack, const uint64_t& n)
{
    return stack.end() - 1 - static_cast<std::ptrdiff_t>(n);
}

// Makes room for n more entries at once, so that a push loop cannot fail half-way.
void reserveMore(engine::ElementVector& stack, const uint64_t& n)
{
    if (n > static_cast<uint64_t>(stack.max_size() - stack.size())) throw std::length_error("stack too deep");
    stackReserve(stack, depthOf(stack) + n);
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

void stackReserve(engine::ElementVector& stack, const uint64_t& depth)
{
    if (depth > static_cast<uint64_t>(stack.max_size())) throw std::length_error("stack too deep");
    const auto wanted = static_cast<std::size_t>(depth);
    if (wanted <= stack.capacity()) return;
    // Room for exactly one more entry at each push would move the whole stack at
    // every push; growing geometrically keeps a run of pushes linear.
    stack.reserve(std::clamp(stack.capacity() + stack.capacity() / 2, wanted, stack.max_size()));
}

bool stackDrop(engine::ElementVector& stack, const uint64_t& n)
{
    if (depthOf(stack) < n) return true;
    stack.resize(stack.size() - static_cast<std::size_t>(n));
    return false;
}

engine::ElementPtr stackPeek(const engine::ElementVector& stack, const uint64_t& n)
{
    assert(n < depthOf(stack));
    return stack[stack.size() - 1 - static_cast<std::size_t>(n)];
}

bool stackDuplicateTop(engine::ElementVector& stack, const uint64_t& n)
{
    if (stack.empty()) return true;
    reserveMore(stack, n);
    const engine::ElementPtr top = stack.back();
    for (uint64_t i = 0; i < n; ++i) stack.push_back(top);
    return false;
}

bool stackDuplicateBlock(engine::ElementVector& stack, const uint64_t& n)
{
    if (n > depthOf(stack)) return true;
    reserveMore(stack, n);
    for (uint64_t i = 0; i < n; ++i) stack.push_back(stackPeek(stack, n - 1));
    return false;
}

bool stackRemoveAt(engine::ElementVector& stack, const uint64_t& n)
{
    if (n >= depthOf(stack)) return true;
    stack.erase(entryAt(stack, n));
    return false;
}

bool stackPick(engine::ElementVector& stack, const uint64_t& n)
{
    if (n >= depthOf(stack)) return true;
    stack.push_back(stackPeek(stack, n));
    return false;
}

bool stackRoll(engine::ElementVector& stack, const uint64_t& n)
{
    if (n >= depthOf(stack)) return true;
    std::rotate(entryAt(stack, n), entryAt(stack, n) + 1, stack.end());
    return false;
}

bool stackRolld(engine::ElementVector& stack, const uint64_t& n)
{
    if (n >= depthOf(stack)) return true;
    std::rotate(entryAt(stack, n), entryAt(stack, 0), stack.end());
    return false;
}

bool stackSwap(engine::ElementVector& stack, const uint64_t& i, const uint64_t& j)
{
    if (i >= depthOf(stack) || j >= depthOf(stack)) return true;
    std::iter_swap(entryAt(stack, i), entryAt(stack, j));
    return false;
}

bool stackUnpick(engine::ElementVector& stack, const uint64_t& n)
{
    if (n == 0 || n >= depthOf(stack)) return true;
    *entryAt(stack, n) = std::move(stack.back());
    stack.pop_back();
    return false;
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

bool stackDuplicateTop(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, 1, stackDuplicateTop, n); }

bool stackDuplicateBlock(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n, stackDuplicateBlock, n); }

bool stackRemoveAt(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n + 1, stackRemoveAt, n); }

// Reads deep but changes only the top: nothing below it is opened.
bool stackPick(ElementStack& stack, const uint64_t& n)
{
    if (n >= static_cast<uint64_t>(stack.size())) return true;
    stack.push_back(stackPeek(stack, n));
    return false;
}

bool stackRoll(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n + 1, stackRoll, n); }

bool stackRolld(ElementStack& stack, const uint64_t& n) { return onOpenTop(stack, n + 1, stackRolld, n); }

bool stackSwap(ElementStack& stack, const uint64_t& i, const uint64_t& j)
{
    return onOpenTop(stack, std::max(i, j) + 1, stackSwap, i, j);
}

bool stackUnpick(ElementStack& stack, const uint64_t& n)
{
    // The top cannot take its own place: refused before anything is opened.
    if (n == 0) return true;
    return onOpenTop(stack, n + 1, stackUnpick, n);
}

void stackReplace(ElementStack& stack, const uint64_t& n, engine::ElementPtr element)
{
    engine::ElementVector& open = stack.openFrom(static_cast<uint64_t>(stack.size()) - 1 - n);
    *entryAt(open, n) = std::move(element);
}
