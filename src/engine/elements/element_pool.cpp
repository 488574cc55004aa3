#include "engine/elements/element_pool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_POOL_POISONS 1
#endif
#endif

#ifdef TARVIK_POOL_POISONS
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#elif defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#ifdef MADV_POPULATE_WRITE
#define TARVIK_POOL_PREFAULTS 1
#endif
#endif

namespace engine::element_pool {

namespace {

// The address sanitizer is told which blocks are free, so that a read through
// a pointer to a freed element is still caught.
void markUnusable([[maybe_unused]] void* memory, [[maybe_unused]] const std::size_t& bytes)
{
#ifdef TARVIK_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

void markUsable([[maybe_unused]] void* memory, [[maybe_unused]] const std::size_t& bytes)
{
#ifdef TARVIK_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

struct FreeBlock {
    FreeBlock* next;
};

// Each chunk begins with a link to the chunk before it, so that every chunk
// stays reachable from here for the run.
struct ChunkHeader {
    ChunkHeader* previous;
};

// A size's first chunk is small, for a short session; each next one twice the
// last, up to the largest.
constexpr std::size_t firstChunkBytes = std::size_t{16} * 1024;
constexpr std::size_t largestChunkBytes = std::size_t{256} * 1024;
constexpr std::size_t headerBytes = blockGranularity;
static_assert(sizeof(ChunkHeader) <= headerBytes && sizeof(FreeBlock) <= blockGranularity);

// The blocks of one size: the freed ones, and the part of the newest chunk
// that no block has been cut from yet.
struct SizeClass {
    FreeBlock* freeBlocks = nullptr;
    char* uncut = nullptr;
    char* uncutEnd = nullptr;
    ChunkHeader* newestChunk = nullptr;
    std::size_t nextChunkBytes = firstChunkBytes;
};

constinit std::array<SizeClass, largestBlock / blockGranularity> sizeClasses{};
constinit int32_t freshBlockScopes = 0;
constinit int32_t temporaryBlockScopes = 0;

// The blocks taken from operator new while a TemporaryBlocks scope lives, to
// be given back when freed in it. Rendering holds few elements at a time; a
// block beyond these goes to the lists when freed, as any other.
constexpr std::size_t temporaryBlockRoom = 64;
constinit std::array<void*, temporaryBlockRoom> temporaryBlocks{};
constinit std::size_t temporaryBlockCount = 0;

std::size_t classIndex(const std::size_t& bytes) { return (bytes - 1) / blockGranularity; }

std::size_t blockBytes(const std::size_t& index) { return (index + 1) * blockGranularity; }

// Memory for a chunk, kept for the run. Where the system allows, the pages
// that are not yet in memory are faulted in by one call, rather than one by
// one as blocks are cut from them; a system that cannot leaves them to come
// as before.
char* chunkMemory(const std::size_t& bytes)
{
    char* const memory = static_cast<char*>(::operator new(bytes));
#ifdef TARVIK_POOL_PREFAULTS
    const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(memory) + pageBytes - 1) / pageBytes * pageBytes;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) / pageBytes * pageBytes;
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    return memory;
}

void addChunk(SizeClass& sizeClass, const std::size_t& bytesPerBlock)
{
    const std::size_t chunkBytes = sizeClass.nextChunkBytes;
    char* const memory = chunkMemory(chunkBytes);
    sizeClass.nextChunkBytes = std::min(chunkBytes * 2, largestChunkBytes);
    sizeClass.newestChunk = ::new (memory) ChunkHeader{sizeClass.newestChunk};
    sizeClass.uncut = memory + headerBytes;
    sizeClass.uncutEnd = sizeClass.uncut + (chunkBytes - headerBytes) / bytesPerBlock * bytesPerBlock;
    markUnusable(sizeClass.uncut, static_cast<std::size_t>(sizeClass.uncutEnd - sizeClass.uncut));
}

void* cutBlock(SizeClass& sizeClass, const std::size_t& size)
{
    void* const block = sizeClass.uncut;
    sizeClass.uncut += size;
    markUsable(block, size);
    return block;
}

// A block of its own from operator new. Once freed it waits on a list like
// any other, linked from a poisoned block where the leak checker does not look
// for pointers: it is told that the block is no leak.
void* freshBlock(const std::size_t& size)
{
    void* const block = ::operator new(size);
#ifdef TARVIK_POOL_POISONS
    __lsan_ignore_object(block);
#endif
    return block;
}

void* temporaryBlock(const std::size_t& size)
{
    void* const block = freshBlock(size);
    if (temporaryBlockCount < temporaryBlockRoom) temporaryBlocks[temporaryBlockCount++] = block;
    return block;
}

// Whether the block was taken for a TemporaryBlocks scope; if so, it is
// given back to operator new.
bool returnedTemporaryBlock(void* block)
{
    const auto end = temporaryBlocks.begin() + static_cast<std::ptrdiff_t>(temporaryBlockCount);
    const auto found = std::find(temporaryBlocks.begin(), end, block);
    if (found == end) return false;
    *found = temporaryBlocks[--temporaryBlockCount];
    ::operator delete(block);
    return true;
}

// A fresh block, or one cut from a new chunk: kept out of line, so that the
// common path saves no registers.
[[gnu::noinline]] void* allocateRarely(const std::size_t& index)
{
    const std::size_t size = blockBytes(index);
    if (temporaryBlockScopes > 0) return temporaryBlock(size);
    if (freshBlockScopes > 0) return freshBlock(size);
    SizeClass& sizeClass = sizeClasses[index];
    addChunk(sizeClass, size);
    return cutBlock(sizeClass, size);
}

}  // namespace

void* allocate(const std::size_t& bytes)
{
    const std::size_t index = classIndex(bytes);
    SizeClass& sizeClass = sizeClasses[index];
    if (freshBlockScopes > 0) return allocateRarely(index);
    if (FreeBlock* const block = sizeClass.freeBlocks) {
        markUsable(block, blockBytes(index));
        sizeClass.freeBlocks = block->next;
        return block;
    }
    if (sizeClass.uncut == sizeClass.uncutEnd) return allocateRarely(index);
    return cutBlock(sizeClass, blockBytes(index));
}

void deallocate(void* block, const std::size_t& bytes) noexcept
{
    if (temporaryBlockScopes > 0 && returnedTemporaryBlock(block)) return;
    const std::size_t index = classIndex(bytes);
    SizeClass& sizeClass = sizeClasses[index];
    sizeClass.freeBlocks = ::new (block) FreeBlock{sizeClass.freeBlocks};
    markUnusable(block, blockBytes(index));
}

FreshBlocks::FreshBlocks() { ++freshBlockScopes; }

FreshBlocks::~FreshBlocks() { --freshBlockScopes; }

TemporaryBlocks::TemporaryBlocks() { ++temporaryBlockScopes; }

TemporaryBlocks::~TemporaryBlocks()
{
    // A block still alive stays with its holder and goes to a list when freed.
    if (--temporaryBlockScopes == 0) temporaryBlockCount = 0;
}

}  // namespace engine::element_pool
