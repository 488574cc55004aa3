#pragma once

#include <cstddef>

namespace tarvik_test {

// While one lives, every allocation through operator new of at least the given
// size throws std::bad_alloc; smaller ones go through as usual. The test
// program's operator new is replaced for this (allocation_failure.cpp).
class LargeAllocationsFail {
public:
    explicit LargeAllocationsFail(std::size_t bytes);
    ~LargeAllocationsFail();
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
};

}  // namespace tarvik_test
