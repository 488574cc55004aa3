#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// Memory for the small blocks of the element model and of the stack: an
// element together with its reference counts takes 16, 32, 48 or 64 bytes; a
// short vector of entries (a tuple's, a matrix row's), and the blocks that a
// frozen stack keeps its entries in with their tables, up to 2 KiB and their
// counts. Blocks of one size are cut from chunks of their own
// and, once freed, wait on a list for the next block of that size, so a block
// costs neither the general allocator's header nor its search. A chunk that
// holds no live block any more goes back to where it came from (its source,
// below) when the free memory is given back, so that memory freed by removing
// elements serves any later allocation. What grows with the stack thus lies
// outside the general heap, which a full memory leaves no higher than a few
// lines need: small blocks that the C library keeps there for later use, or
// that stay live, cannot lie high in a heap the stack filled and keep its top
// from going back once the stack is gone. Like the whole calculator, the pool
// serves one thread.
namespace element_pool {

inline constexpr std::size_t blockGranularity = 16;
inline constexpr std::size_t largestBlock = std::size_t{2} * 1024 + 64;

// A block of at least the given size (1 to largestBlock bytes), aligned to
// blockGranularity, from the block source in place; throws std::bad_alloc
// when no memory is left.
void* allocate(const std::size_t& bytes);
// Takes back a block that allocate gave for the same size.
void deallocate(void* block, const std::size_t& bytes) noexcept;

// Gives back every chunk that holds no live element, and every freed block
// that came from operator new on its own; answers whether any memory went
// back. It walks every freed block.
bool giveBackFreeMemory() noexcept;
// The same, once as many blocks were freed since the last walk as it walks at
// most: the walk costs no more than the freeing it follows.
void giveBackFreeMemoryWhenMuchFreed() noexcept;

// Whether the pages of memory taken are faulted in by the call that takes
// it (a chunk, whose blocks are all written soon), or left untouched, so that
// holding it costs address space and no page (memory set aside).
enum class Pages { FaultedIn, Untouched };

// Where the pool's chunks come from: memory of its own (below) unless a test
// put another source in place. `take` throws std::bad_alloc when memory
// cannot hold the bytes.
struct ChunkSource {
    void* (*take)(std::size_t bytes, Pages pages);
    void (*give)(void* memory, std::size_t bytes) noexcept;
};
// Puts another source in place for every chunk taken from now on, and answers
// the one it replaced; what was taken from a source goes back to the same one. A test replaces it to count what is
// taken there, or to make it fail.
ChunkSource replaceChunkSource(const ChunkSource& source) noexcept;

// Where the blocks of allocate come from: the pool's own source takes a freed
// block of the size, else one cut from a chunk. Whatever the source, a block
// freed goes to the pool's lists; one that came from operator new on its own
// goes back to it when the free memory is given back. A test puts a
// source of fresh blocks in place, so that making the n-th allocation fail
// reaches every element an operation builds.
using BlockSource = void* (*)(const std::size_t& bytes);
// Puts another source in place for every block taken from now on, and
// answers the one it replaced.
BlockSource replaceBlockSource(BlockSource source) noexcept;

// Memory of its own, given back whole: where the system allows, a mapping of
// its own for each call (else operator new). The pool's chunks come from here
// unless a test put another source in place, and so does the console's memory
// set aside for drawing, through a source of its own.
void* takeMemoryOfItsOwn(std::size_t bytes, Pages pages);
void giveMemoryOfItsOwn(void* memory, std::size_t bytes) noexcept;

}  // namespace element_pool

// The allocator that puts objects in one pool block: a shared element and its
// counts, or the entries of a short table; anything larger goes to the global
// operator new.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <typename Other>
    PoolAllocator(const PoolAllocator<Other>&) noexcept
    {
    }

    T* allocate(const std::size_t n)
    {
        if (!pooled(n)) return std::allocator<T>().allocate(n);
        return static_cast<T*>(element_pool::allocate(n * sizeof(T)));
    }

    void deallocate(T* block, const std::size_t n) noexcept
    {
        if (!pooled(n)) return std::allocator<T>().deallocate(block, n);
        element_pool::deallocate(block, n * sizeof(T));
    }

    template <typename Other>
    bool operator==(const PoolAllocator<Other>&) const noexcept
    {
        return true;
    }

private:
    static bool pooled(const std::size_t& n)
    {
        return n > 0 && n <= element_pool::largestBlock / sizeof(T) && alignof(T) <= element_pool::blockGranularity;
    }
};

// A new object of class T, owned by a shared pointer whose block comes from the pool.
template <typename T, typename... Arguments>
std::shared_ptr<T> makePooled(Arguments&&... arguments)
{
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Arguments>(arguments)...);
}

// A new element of class T, its block from the pool.
template <typename T, typename... Arguments>
std::shared_ptr<T> makeElement(Arguments&&... arguments)
{
    return makePooled<T>(std::forward<Arguments>(arguments)...);
}

}  // namespace engine
