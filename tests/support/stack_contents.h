#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/elements/element.h"
#include "engine/state/element_stack.h"

// Reads what the stack keeps to itself.
struct ElementStackTestAccess {
    // The mark: the lowest position changed since the stack was last frozen
    // or restored.
    static std::size_t changedFrom(const ElementStack& stack) { return stack.frozenCount; }
};

namespace tarvik_test {

inline std::size_t changedFrom(const ElementStack& stack) { return ElementStackTestAccess::changedFrom(stack); }

// A copy of the entries of a stack, bottom first; the elements are shared.
inline engine::ElementVector entriesOf(const ElementStack& stack)
{
    return engine::ElementVector(stack.begin(), stack.end());
}

}  // namespace tarvik_test

// Two stacks, or a stack and a vector, are equal when they hold the very same
// pointers in the same order.
inline bool operator==(const ElementStack& left, const ElementStack& right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin());
}

inline bool operator==(const ElementStack& left, const engine::ElementVector& right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin());
}
