#include "engine/state/calculator_state.h"

#include <cassert>
#include <stdexcept>

namespace {

uint64_t depthOf(const engine::ElementVector& stack) { return static_cast<uint64_t>(stack.size()); }

// Makes room for n more entries at once, so that a push loop cannot fail half-way.
void reserveMore(engine::ElementVector& stack, const uint64_t& n)
{
    if (n > static_cast<uint64_t>(stack.max_size() - stack.size())) throw std::length_error("stack too deep");
    stackReserve(stack, depthOf(stack) + n);
}

}  // namespace

void stackReserve(engine::ElementVector& stack, const uint64_t& depth)
{
    if (depth > static_cast<uint64_t>(stack.max_size())) throw std::length_error("stack too deep");
    stack.reserve(static_cast<std::size_t>(depth));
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
    stack.erase(stack.end() - 1 - static_cast<std::ptrdiff_t>(n));
    return false;
}
