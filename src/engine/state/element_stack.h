#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "engine/elements/element.h"
#include "engine/state/shared_element_blocks.h"

// Makes room in a vector of entries for the given depth, so that pushes up to
// it cannot fail; a depth beyond what the vector can hold throws before
// anything changes.
void reserveEntries(engine::ElementVector& entries, const uint64_t& depth);

// The value stack, bottom first, that knows the lowest position changed since
// it was last frozen: its mark. The entries below the mark are read from the
// blocks frozen then, which undo snapshots share; those from the mark up lie
// open in a vector of its own. Every change goes through it and lowers the
// mark to the lowest position the change touches, so that freezing copies only
// what changed, and restoring a frozen stack takes its blocks back whole.
class ElementStack {
public:
    class const_iterator;
    using value_type = engine::ElementPtr;
    using size_type = std::size_t;

    ElementStack() = default;
    // Replaces the whole stack: every position counts as changed.
    ElementStack& operator=(engine::ElementVector entries);

    std::size_t size() const { return frozenCount + open.size(); }
    bool empty() const { return size() == 0; }
    // The entry at a position counted from the bottom (0), below the depth.
    const engine::ElementPtr& operator[](const std::size_t& position) const
    {
        return position < frozenCount ? (*frozen)[position] : open[position - frozenCount];
    }
    const engine::ElementPtr& front() const { return (*this)[0]; }
    const engine::ElementPtr& back() const { return (*this)[size() - 1]; }
    const_iterator begin() const;
    const_iterator end() const;
    // How many entries it holds before it must allocate again.
    std::size_t capacity() const { return frozenCount + open.capacity(); }

    void push_back(engine::ElementPtr element)
    {
        // With room in the open entries, nothing is opened and nothing allocated.
        if (open.size() == open.capacity()) prepareChange(size(), static_cast<uint64_t>(size()) + 1);
        open.push_back(std::move(element));
    }
    void pop_back() { truncate(size() - 1); }
    void clear() { truncate(0); }
    // Removes the entries from the given depth up; allocates nothing.
    void truncate(const std::size_t& depth);

    // Opens the entries from position `from` up and makes room for `depth`
    // entries, so that popping down to `from` and then pushing up to `depth`
    // cannot fail. Within the room the open entries have, it allocates
    // nothing; once frozen, that room holds the top two entries at least,
    // where memory allowed. A depth beyond what memory holds throws before
    // anything changes.
    void prepareChange(const uint64_t& from, const uint64_t& depth);
    // Removes the entries from position `from` up and pushes the elements in
    // their place, the last on top. Room is made first: when memory cannot
    // hold the result, it throws and the stack stays as it was.
    void replaceTop(const std::size_t& from, std::span<engine::ElementPtr> elements);
    // The open entries, after opening those from position `from` up: the top
    // of the stack, to be changed in place.
    engine::ElementVector& openFrom(const uint64_t& from);

    // The stack as unchangeable blocks, which it then reads from itself; the
    // mark moves to the top. The blocks below the mark are those frozen last;
    // the entries from the mark up are copied. When memory cannot hold the
    // copy, it throws and the stack stays as it was.
    std::shared_ptr<const SharedElementBlocks> freeze();
    // Takes frozen blocks as its entries, the mark at the top. Cannot fail.
    void restore(std::shared_ptr<const SharedElementBlocks> blocks);

private:
    // Reads the mark, for the tests of what a change opens.
    friend struct ElementStackTestAccess;

    // Empties the open vector after its entries were frozen or replaced.
    void releaseOpen();

    // Below the mark: the first frozenCount entries of frozen. Null when nothing was frozen.
    std::shared_ptr<const SharedElementBlocks> frozen;
    std::size_t frozenCount = 0;
    // From the mark up.
    engine::ElementVector open;
};

// Reads the entries of a stack by position, bottom first.
class ElementStack::const_iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = engine::ElementPtr;
    using difference_type = std::ptrdiff_t;
    using pointer = const engine::ElementPtr*;
    using reference = const engine::ElementPtr&;

    const_iterator() = default;
    const_iterator(const ElementStack* stack, const std::size_t& position) : stack(stack), position(position) {}

    reference operator*() const { return (*stack)[position]; }
    pointer operator->() const { return &**this; }
    reference operator[](const difference_type& offset) const { return *(*this + offset); }

    const_iterator& operator+=(const difference_type& offset)
    {
        position = static_cast<std::size_t>(static_cast<difference_type>(position) + offset);
        return *this;
    }
    const_iterator& operator-=(const difference_type& offset) { return *this += -offset; }
    const_iterator& operator++() { return *this += 1; }
    const_iterator& operator--() { return *this -= 1; }
    const_iterator operator++(int) { return std::exchange(*this, *this + 1); }
    const_iterator operator--(int) { return std::exchange(*this, *this - 1); }
    friend const_iterator operator+(const_iterator iterator, const difference_type& offset)
    {
        return iterator += offset;
    }
    friend const_iterator operator+(const difference_type& offset, const_iterator iterator)
    {
        return iterator += offset;
    }
    friend const_iterator operator-(const_iterator iterator, const difference_type& offset)
    {
        return iterator -= offset;
    }
    friend difference_type operator-(const const_iterator& left, const const_iterator& right)
    {
        return static_cast<difference_type>(left.position) - static_cast<difference_type>(right.position);
    }
    friend bool operator==(const const_iterator& left, const const_iterator& right)
    {
        return left.position == right.position;
    }
    friend std::strong_ordering operator<=>(const const_iterator& left, const const_iterator& right)
    {
        return left.position <=> right.position;
    }

private:
    const ElementStack* stack = nullptr;
    std::size_t position = 0;
};

inline ElementStack::const_iterator ElementStack::begin() const { return {this, 0}; }
inline ElementStack::const_iterator ElementStack::end() const { return {this, size()}; }
