#include "engine/elements/element_pool.h"

#include <array>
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

constexpr std::size_t chunkBytes = std::size_t{64} * 1024;
constexpr std::size_t headerBytes = blockGranularity;
static_assert(sizeof(ChunkHeader) <= headerBytes && sizeof(FreeBlock) <= blockGranularity);

// The blocks of one size: the freed ones, and the part of the newest chunk
// that no block has been cut from yet.
struct SizeClass {
    FreeBlock* freeBlocks = nullptr;
    char* uncut = nullptr;
    char* uncutEnd = nullptr;
    ChunkHeader* newestChunk = nullptr;
};

constinit std::array<SizeClass, largestBlock / blockGranularity> sizeClasses{};
constinit int32_t freshBlockScopes = 0;

std::size_t classIndex(const std::size_t& bytes) { return (bytes - 1) / blockGranularity; }

std::size_t blockBytes(const std::size_t& index) { return (index + 1) * blockGranularity; }

void addChunk(SizeClass& sizeClass, const std::size_t& bytesPerBlock)
{
    char* const memory = static_cast<char*>(::operator new(chunkBytes));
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

// A fresh block, or one cut from a new chunk: kept out of line, so that the
// common path saves no registers.
[[gnu::noinline]] void* allocateRarely(const std::size_t& index)
{
    const std::size_t size = blockBytes(index);
    if (freshBlockScopes > 0) return ::operator new(size);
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
    const std::size_t index = classIndex(bytes);
    SizeClass& sizeClass = sizeClasses[index];
    sizeClass.freeBlocks = ::new (block) FreeBlock{sizeClass.freeBlocks};
    markUnusable(block, blockBytes(index));
}

FreshBlocks::FreshBlocks() { ++freshBlockScopes; }

FreshBlocks::~FreshBlocks() { --freshBlockScopes; }

}  // namespace engine::element_pool
