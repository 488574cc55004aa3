#include "support/allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

// 0: nothing fails by size.
std::size_t smallestFailingSize = 0;
// 0: nothing fails by count; otherwise the allocations left until one fails.
std::uint64_t allocationsUntilFailure = 0;
bool countedFailureStruck = false;
// Whether a LargestAllocation lives, and the largest size seen meanwhile.
bool watchingSizes = false;
std::size_t largestSize = 0;

bool failsNow(std::size_t size)
{
    if (watchingSizes && size > largestSize) largestSize = size;
    if (smallestFailingSize != 0 && size >= smallestFailingSize) return true;
    if (allocationsUntilFailure == 0 || --allocationsUntilFailure != 0) return false;
    countedFailureStruck = true;
    return true;
}

}  // namespace

tarvik_test::LargeAllocationsFail::LargeAllocationsFail(std::size_t bytes) { smallestFailingSize = bytes; }

tarvik_test::LargeAllocationsFail::~LargeAllocationsFail() { smallestFailingSize = 0; }

tarvik_test::NthAllocationFails::NthAllocationFails(std::uint64_t n)
{
    allocationsUntilFailure = n;
    countedFailureStruck = false;
}

tarvik_test::NthAllocationFails::~NthAllocationFails() { allocationsUntilFailure = 0; }

bool tarvik_test::NthAllocationFails::struck() const { return countedFailureStruck; }

tarvik_test::LargestAllocation::LargestAllocation()
{
    watchingSizes = true;
    largestSize = 0;
}

tarvik_test::LargestAllocation::~LargestAllocation() { watchingSizes = false; }

std::size_t tarvik_test::LargestAllocation::bytes() const { return largestSize; }

// The replaceable global forms; the array, nothrow and sized forms of the
// library all come down to these two.
void* operator new(std::size_t size)
{
    if (failsNow(size)) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
