#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/elements/element_pool.h"

namespace tarvik_test {

// While one lives, every block of the element pool comes straight from the
// global operator new, never from a list or a chunk, so that a test which
// makes the n-th allocation fail reaches every element that an operation
// builds. Freed blocks still go to the pool's lists.
class FreshBlocks {
public:
    FreshBlocks();
    ~FreshBlocks();
    FreshBlocks(const FreshBlocks&) = delete;
    FreshBlocks& operator=(const FreshBlocks&) = delete;

private:
    engine::element_pool::BlockSource replaced;
};

// The bytes of the chunks the element pool holds. The test program counts
// every chunk and the console's reserve among what it holds, and the helpers
// below make a chunk fail as they make any other allocation fail.
std::size_t chunkBytesHeld();

// While one lives, every allocation through operator new of at least the given
// size throws std::bad_alloc; smaller ones go through as usual. The test
// program's operator new is replaced for this (allocation_failure.cpp).
// Meanwhile each element takes a block of its own from operator new, so that
// both helpers see every element an operation builds.
class LargeAllocationsFail {
public:
    explicit LargeAllocationsFail(std::size_t bytes);
    ~LargeAllocationsFail();
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;

private:
    FreshBlocks freshBlocks;
};

// While one lives, the n-th allocation through operator new after its start
// (counted from 1) throws std::bad_alloc, whatever its size, and so do the
// allocations right after it up to inARow failures in all; all others go
// through. Raising n step by step until it no longer strikes fails each
// allocation of an operation in turn. One failure alone is made good where
// the program makes room and tries once more; two in a row fail that try too.
// With PoolBlocks::AsInTheProgram the pool cuts blocks from its chunks as it
// does in the program, and the allocations counted are those of chunks.
enum class PoolBlocks { Fresh, AsInTheProgram };

class NthAllocationFails {
public:
    explicit NthAllocationFails(std::uint64_t n, std::uint64_t inARow = 1, PoolBlocks blocks = PoolBlocks::Fresh);
    ~NthAllocationFails();
    NthAllocationFails(const NthAllocationFails&) = delete;
    NthAllocationFails& operator=(const NthAllocationFails&) = delete;

    // Whether the n-th allocation came, and failed.
    bool struck() const;

private:
    std::optional<FreshBlocks> freshBlocks;
};

// While one lives, the program can hold only the given bytes more than it held
// at its start: an allocation through operator new that would take it beyond
// throws std::bad_alloc. What the program holds is counted as the C library
// counts what it has handed out, so memory taken from the C library directly
// counts too, and memory given back to it makes room again. Meanwhile each
// element takes a block of its own from operator new.
class LittleMemoryLeft {
public:
    explicit LittleMemoryLeft(std::size_t bytes);
    ~LittleMemoryLeft();
    LittleMemoryLeft(const LittleMemoryLeft&) = delete;
    LittleMemoryLeft& operator=(const LittleMemoryLeft&) = delete;

private:
    FreshBlocks freshBlocks;
};

// While one lives, it keeps the size of the largest allocation through
// operator new since its start; nothing fails, and the element pool works as
// it does in the program.
class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const;
};

}  // namespace tarvik_test
