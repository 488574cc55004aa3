#include "support/allocation_failure.h"

#include <cstdlib>
#include <new>

#include "console/memory_policy.h"
#include "engine/elements/element_pool.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_TEST_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_TEST_ASAN_ALLOCATOR 1
#endif
#endif

#ifdef TARVIK_TEST_ASAN_ALLOCATOR
// The sanitizer's runtime has them; not every compiler ships the headers that declare them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __lsan_ignore_object(const void* block);
#else
#include <malloc.h>
#endif

namespace {

// The bytes the C library has handed out and not yet taken back; the address
// sanitizer puts an allocator of its own in the C library's place.
std::size_t bytesInUse()
{
#ifdef TARVIK_TEST_ASAN_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 counts = mallinfo2();
    return counts.uordblks + counts.hblkhd;
#endif
}

// 0: nothing fails by size.
std::size_t smallestFailingSize = 0;
// 0: nothing fails by count; otherwise the allocations left until one fails.
std::uint64_t allocationsUntilFailure = 0;
// The counted failures still to come once the first struck, one after another.
std::uint64_t failuresInARowLeft = 0;
bool countedFailureStruck = false;
// 0: no limit; otherwise the bytes in use that no allocation may pass.
std::size_t bytesInUseLimit = 0;
// Whether a LargestAllocation lives, and the largest size seen meanwhile.
bool watchingSizes = false;
std::size_t largestSize = 0;

// The bytes of the chunks the element pool holds from the source below.
std::size_t chunkBytes = 0;

bool failsNow(std::size_t size)
{
    if (smallestFailingSize != 0 && size >= smallestFailingSize) return true;
    if (bytesInUseLimit != 0 && bytesInUse() + size > bytesInUseLimit) return true;
    if (countedFailureStruck && failuresInARowLeft > 0) {
        --failuresInARowLeft;
        return true;
    }
    if (allocationsUntilFailure == 0 || --allocationsUntilFailure != 0) return false;
    countedFailureStruck = true;
    return true;
}

bool allocationFailsNow(std::size_t size)
{
    if (watchingSizes && size > largestSize) largestSize = size;
    return failsNow(size);
}

// The element pool's chunks and the console's reserve come from the C
// library here, not from mappings of their own: what the program holds is
// then counted as a whole, and each chunk taken is an allocation that a
// helper can make fail, as it can any other.
void* takeCountedChunk(std::size_t bytes, engine::element_pool::Pages /*pages*/)
{
    if (failsNow(bytes)) throw std::bad_alloc();
    void* const memory = std::malloc(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    chunkBytes += bytes;
    return memory;
}

void giveCountedChunk(void* memory, std::size_t bytes) noexcept
{
    chunkBytes -= bytes;
    std::free(memory);
}

[[maybe_unused]] const bool countedChunks = [] {
    engine::element_pool::replaceChunkSource({takeCountedChunk, giveCountedChunk});
    MemoryPolicy::Reserve::replaceSource({takeCountedChunk, giveCountedChunk});
    return true;
}();

// A block of its own from operator new, of the whole size of its size class,
// which the pool may hand on for any size of that class once it is freed.
// Freed, it waits on a list like any other, linked from a poisoned block
// where the leak checker does not look for pointers: it is told that the
// block is no leak.
void* freshBlock(const std::size_t& bytes)
{
    constexpr std::size_t granularity = engine::element_pool::blockGranularity;
    void* const block = ::operator new((bytes + granularity - 1) / granularity * granularity);
#ifdef TARVIK_TEST_ASAN_ALLOCATOR
    __lsan_ignore_object(block);
#endif
    return block;
}

}  // namespace

std::size_t tarvik_test::chunkBytesHeld() { return chunkBytes; }

tarvik_test::FreshBlocks::FreshBlocks() : replaced(engine::element_pool::replaceBlockSource(freshBlock)) {}

tarvik_test::FreshBlocks::~FreshBlocks() { engine::element_pool::replaceBlockSource(replaced); }

tarvik_test::LargeAllocationsFail::LargeAllocationsFail(std::size_t bytes) { smallestFailingSize = bytes; }

tarvik_test::LargeAllocationsFail::~LargeAllocationsFail() { smallestFailingSize = 0; }

tarvik_test::NthAllocationFails::NthAllocationFails(std::uint64_t n, std::uint64_t inARow, PoolBlocks blocks)
{
    if (blocks == PoolBlocks::Fresh) freshBlocks.emplace();
    allocationsUntilFailure = n;
    failuresInARowLeft = inARow - 1;
    countedFailureStruck = false;
}

tarvik_test::NthAllocationFails::~NthAllocationFails()
{
    allocationsUntilFailure = 0;
    failuresInARowLeft = 0;
}

bool tarvik_test::NthAllocationFails::struck() const { return countedFailureStruck; }

tarvik_test::LittleMemoryLeft::LittleMemoryLeft(std::size_t bytes) { bytesInUseLimit = bytesInUse() + bytes; }

tarvik_test::LittleMemoryLeft::~LittleMemoryLeft() { bytesInUseLimit = 0; }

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
    if (allocationFailsNow(size)) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
