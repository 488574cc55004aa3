#include "engine/operators/allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {

// 0: nothing fails.
std::size_t smallestFailingSize = 0;

}  // namespace

tarvik_test::LargeAllocationsFail::LargeAllocationsFail(std::size_t bytes) { smallestFailingSize = bytes; }

tarvik_test::LargeAllocationsFail::~LargeAllocationsFail() { smallestFailingSize = 0; }

// The replaceable global forms; the array, nothrow and sized forms of the
// library all come down to these two.
void* operator new(std::size_t size)
{
    if (smallestFailingSize != 0 && size >= smallestFailingSize) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
