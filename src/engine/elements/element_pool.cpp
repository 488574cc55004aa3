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
#elif defined(__linux__)
#include <sys/mman.h>
#define TARVIK_POOL_MAPS_CHUNKS 1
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

// A size's first chunk is small, for a short session; each next one twice the
// last, up to the largest.
constexpr std::size_t firstChunkBytes = std::size_t{16} * 1024;
constexpr std::size_t largestChunkBytes = std::size_t{256} * 1024;
// The smallest chunk taken when memory runs short: a page.
constexpr std::size_t smallestChunkBytes = std::size_t{4} * 1024;
static_assert(sizeof(FreeBlock) <= blockGranularity);

// A chunk of blocks of one size, as the directory of chunks holds it.
struct Chunk {
    char* memory;
    std::size_t bytes;
    // Where it goes back to: the source it came from.
    void (*giveBack)(void* memory, std::size_t bytes) noexcept;
    std::size_t classIndex;
    // Counted while the pool looks for chunks that hold no live element.
    std::size_t freeBlocks;
    bool goes;
};

// The blocks of one size: the freed ones, and the part of the newest chunk
// that no block has been cut from yet.
struct SizeClass {
    FreeBlock* freeBlocks = nullptr;
    char* uncut = nullptr;
    char* uncutEnd = nullptr;
    char* newestChunk = nullptr;
    std::size_t nextChunkBytes = firstChunkBytes;
};

constexpr std::size_t classCount = largestBlock / blockGranularity;
constinit std::array<SizeClass, classCount> sizeClasses{};
// Every chunk, by address, so that the chunk of a freed block can be found
// by a binary search. Its room grows before a chunk is taken, so that taking
// a chunk never fails half-way.
constinit Chunk* chunks = nullptr;
constinit std::size_t chunkCount = 0;
constinit std::size_t chunkRoom = 0;
constinit std::size_t directoryBytes = 0;
// The directory's first room; each next one is twice the last.
constexpr std::size_t firstDirectoryBytes = 4096;

// Blocks freed since the free memory was last given back, and the blocks
// that were free right after: the walk over the freed blocks that gives memory
// back runs when the blocks freed since cost at least as much as it.
constexpr std::size_t fewestFreedForAWalk = std::size_t{16} * 1024;
constinit std::size_t freedSinceWalk = 0;
constinit std::size_t freeAfterWalk = 0;

std::size_t classIndex(const std::size_t& bytes) { return (bytes - 1) / blockGranularity; }

std::size_t blockBytes(const std::size_t& index) { return (index + 1) * blockGranularity; }

}  // namespace

// Memory of its own for a chunk and for the directory. Where the system
// allows, it is a mapping of its own, given back to the system whole when it
// goes: chunks freed among blocks that live on would otherwise leave the
// general heap in pieces too small for a long line or a large vector,
// although the memory freed adds up to plenty, and a directory grown while
// memory filled would lie high in the full heap and keep its top from going
// back for the rest of the run, after reset too. A chunk's pages are faulted
// in by the one call that maps them, rather than one by one as blocks are cut
// from them. Under the address sanitizer it comes from operator new, where
// the leak checker looks for the pointers that elements hold.
#ifdef TARVIK_POOL_MAPS_CHUNKS
// The end of the highest mapping taken so far. Each mapping is asked for just
// below it: a system that places a mapping in the highest room that fits
// puts it there anyway, while one that places each mapping below the last
// one it placed, wrapping around at the bottom (as some guest address spaces
// do), would put a mapping taken once memory had filled just above the heap,
// where, still held after reset, it walls in the heap's end for the rest of
// the run.
constinit std::uintptr_t highestMappingEnd = 0;

void* placeBelowTheHighestMapping(const std::size_t& bytes)
{
    if (highestMappingEnd <= bytes) return nullptr;
    return reinterpret_cast<void*>(highestMappingEnd - bytes);
}
#endif

void* takeMemoryOfItsOwn(const std::size_t bytes, [[maybe_unused]] const Pages pages)
{
#ifdef TARVIK_POOL_MAPS_CHUNKS
    const int populate = pages == Pages::FaultedIn ? MAP_POPULATE : 0;
    void* const memory = mmap(placeBelowTheHighestMapping(bytes), bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    highestMappingEnd = std::max(highestMappingEnd, reinterpret_cast<std::uintptr_t>(memory) + bytes);
    return memory;
#else
    return ::operator new(bytes);
#endif
}

void giveMemoryOfItsOwn(void* memory, [[maybe_unused]] const std::size_t bytes) noexcept
{
#ifdef TARVIK_POOL_MAPS_CHUNKS
    munmap(memory, bytes);
#else
    ::operator delete(memory);
#endif
}

namespace {

constinit ChunkSource currentSource{takeMemoryOfItsOwn, giveMemoryOfItsOwn};

// Room in the directory for one more chunk, doubled when it is full; throws
// std::bad_alloc, changing nothing, when memory cannot hold the larger one.
// Its room is memory of its own, never the source's: what a test counts there
// is chunks alone.
void moveDirectory(const std::size_t& bytes)
{
    auto* const moved = static_cast<Chunk*>(takeMemoryOfItsOwn(bytes, Pages::Untouched));
    std::copy(chunks, chunks + chunkCount, moved);
    if (chunks != nullptr) giveMemoryOfItsOwn(chunks, directoryBytes);
    chunks = moved;
    directoryBytes = bytes;
    chunkRoom = bytes / sizeof(Chunk);
}

void roomForOneMoreChunk()
{
    if (chunkCount < chunkRoom) return;
    moveDirectory(std::max(directoryBytes * 2, firstDirectoryBytes));
}

// Once chunks went back, a directory with room for far more moves to a
// smaller one, which keeps room for as many chunks again: grown while memory
// filled, it lies wherever memory had room then, perhaps just above the heap,
// where it would wall in the heap's end for the rest of the run.
void shrinkDirectory() noexcept
{
    std::size_t bytes = directoryBytes;
    while (bytes > firstDirectoryBytes && bytes / 2 >= 2 * chunkCount * sizeof(Chunk)) bytes /= 2;
    if (bytes == directoryBytes) return;
    try {
        moveDirectory(bytes);
    } catch (const std::bad_alloc&) {
        // Kept where it is.
    }
}

// Memory for a chunk of the size class's next size or, when memory cannot
// hold that, of the largest smaller one it can, down to a page: memory that
// ran short may still have room for a few blocks.
char* takeChunkOfAtMost(std::size_t& chunkBytes, const std::size_t& index, const ChunkSource& source)
{
    const std::size_t smallest = std::max(smallestChunkBytes, blockBytes(index));
    for (;; chunkBytes /= 2) {
        try {
            return static_cast<char*>(source.take(chunkBytes, Pages::FaultedIn));
        } catch (const std::bad_alloc&) {
            if (chunkBytes / 2 < smallest) throw;
        }
    }
}

void addChunk(SizeClass& sizeClass, const std::size_t& index)
{
    roomForOneMoreChunk();
    std::size_t chunkBytes = sizeClass.nextChunkBytes;
    const ChunkSource source = currentSource;
    char* const memory = takeChunkOfAtMost(chunkBytes, index, source);
    Chunk* const place = std::upper_bound(chunks, chunks + chunkCount, memory,
                                          [](char* sought, const Chunk& chunk) { return sought < chunk.memory; });
    std::copy_backward(place, chunks + chunkCount, chunks + chunkCount + 1);
    *place = {memory, chunkBytes, source.give, index, 0, false};
    ++chunkCount;
    sizeClass.nextChunkBytes = std::min(chunkBytes * 2, largestChunkBytes);
    sizeClass.newestChunk = memory;
    sizeClass.uncut = memory;
    sizeClass.uncutEnd = memory + chunkBytes / blockBytes(index) * blockBytes(index);
    markUnusable(sizeClass.uncut, static_cast<std::size_t>(sizeClass.uncutEnd - sizeClass.uncut));
}

void* cutBlock(SizeClass& sizeClass, const std::size_t& size)
{
    void* const block = sizeClass.uncut;
    sizeClass.uncut += size;
    markUsable(block, size);
    return block;
}

// A block cut from a new chunk: kept out of line, so that the common path
// saves no registers.
[[gnu::noinline]] void* allocateRarely(const std::size_t& index)
{
    SizeClass& sizeClass = sizeClasses[index];
    addChunk(sizeClass, index);
    return cutBlock(sizeClass, blockBytes(index));
}

// The pool's own block source: a freed block, else one cut from the newest chunk.
void* pooledBlock(const std::size_t& bytes)
{
    const std::size_t index = classIndex(bytes);
    SizeClass& sizeClass = sizeClasses[index];
    if (FreeBlock* const block = sizeClass.freeBlocks) {
        markUsable(block, blockBytes(index));
        sizeClass.freeBlocks = block->next;
        return block;
    }
    if (sizeClass.uncut == sizeClass.uncutEnd) return allocateRarely(index);
    return cutBlock(sizeClass, blockBytes(index));
}

constinit BlockSource currentBlockSource = pooledBlock;

// The chunk that holds the memory, or null for a block of its own.
Chunk* chunkHolding(const char* memory)
{
    Chunk* const after = std::upper_bound(chunks, chunks + chunkCount, memory,
                                          [](const char* sought, const Chunk& chunk) { return sought < chunk.memory; });
    if (after == chunks) return nullptr;
    Chunk* const chunk = after - 1;
    return memory < chunk->memory + chunk->bytes ? chunk : nullptr;
}

// The chunks of freed blocks visited in turn: blocks freed one after another
// mostly lie in one chunk, which is asked first before the directory is
// searched.
class ChunkFinder {
public:
    Chunk* holding(const char* memory)
    {
        if (last == nullptr || memory < last->memory || memory >= last->memory + last->bytes)
            last = chunkHolding(memory);
        return last;
    }

private:
    Chunk* last = nullptr;
};

// Each freed block in turn, read past the poison that guards it; the visit
// may relink or free the block.
template <typename Visit>
void forEachFreeBlock(const std::size_t& index, Visit&& visit)
{
    FreeBlock* block = sizeClasses[index].freeBlocks;
    while (block != nullptr) {
        markUsable(block, blockBytes(index));
        FreeBlock* const next = block->next;
        visit(block);
        block = next;
    }
}

void countFreeBlocksByChunk()
{
    for (Chunk* chunk = chunks; chunk != chunks + chunkCount; ++chunk) chunk->freeBlocks = 0;
    ChunkFinder finder;
    for (std::size_t index = 0; index < sizeClasses.size(); ++index)
        forEachFreeBlock(index, [&](FreeBlock* block) {
            if (Chunk* const chunk = finder.holding(reinterpret_cast<char*>(block))) ++chunk->freeBlocks;
            markUnusable(block, blockBytes(index));
        });
}

// Whether every block cut from the chunk is free; of the newest chunk of a
// size, only what was cut from it so far counts.
bool holdsNoLiveBlock(const Chunk& chunk)
{
    const SizeClass& sizeClass = sizeClasses[chunk.classIndex];
    const std::size_t size = blockBytes(chunk.classIndex);
    const bool newest = chunk.memory == sizeClass.newestChunk;
    const std::size_t cutBlocks =
        newest ? static_cast<std::size_t>(sizeClass.uncut - chunk.memory) / size : chunk.bytes / size;
    return chunk.freeBlocks == cutBlocks;
}

// The free lists without the blocks of the chunks that go, which go with
// them, and without the blocks of their own, which go back to operator new at
// once: whether any block went. Answers the blocks kept.
std::size_t relinkKeptFreeBlocks(bool& gaveBack)
{
    std::size_t kept = 0;
    for (std::size_t index = 0; index < sizeClasses.size(); ++index) {
        FreeBlock* keptBlocks = nullptr;
        ChunkFinder finder;
        forEachFreeBlock(index, [&](FreeBlock* block) {
            const Chunk* const chunk = finder.holding(reinterpret_cast<char*>(block));
            if (chunk == nullptr) {
                ::operator delete(block);
                gaveBack = true;
                return;
            }
            if (chunk->goes) return;
            block->next = keptBlocks;
            keptBlocks = block;
            markUnusable(block, blockBytes(index));
            ++kept;
        });
        sizeClasses[index].freeBlocks = keptBlocks;
    }
    return kept;
}

// Gives the chunks marked to go back to their source and drops them from the
// directory. A size left without a chunk starts again as in a fresh session.
void releaseMarkedChunks()
{
    Chunk* const end = chunks + chunkCount;
    for (Chunk* chunk = chunks; chunk != end; ++chunk) {
        if (!chunk->goes) continue;
        SizeClass& sizeClass = sizeClasses[chunk->classIndex];
        if (chunk->memory == sizeClass.newestChunk)
            sizeClass.uncut = sizeClass.uncutEnd = sizeClass.newestChunk = nullptr;
        markUsable(chunk->memory, chunk->bytes);
        chunk->giveBack(chunk->memory, chunk->bytes);
    }
    chunkCount =
        static_cast<std::size_t>(std::remove_if(chunks, end, [](const Chunk& chunk) { return chunk.goes; }) - chunks);
    std::array<bool, classCount> hasChunk{};
    for (const Chunk* chunk = chunks; chunk != chunks + chunkCount; ++chunk) hasChunk[chunk->classIndex] = true;
    for (std::size_t index = 0; index < classCount; ++index)
        if (!hasChunk[index]) sizeClasses[index].nextChunkBytes = firstChunkBytes;
    shrinkDirectory();
}

bool giveBackFreeMemoryNow() noexcept
{
    countFreeBlocksByChunk();
    bool gaveBack = false;
    for (Chunk* chunk = chunks; chunk != chunks + chunkCount; ++chunk) {
        chunk->goes = holdsNoLiveBlock(*chunk);
        gaveBack = gaveBack || chunk->goes;
    }
    freeAfterWalk = relinkKeptFreeBlocks(gaveBack);
    freedSinceWalk = 0;
    releaseMarkedChunks();
    return gaveBack;
}

}  // namespace

void* allocate(const std::size_t& bytes) { return currentBlockSource(bytes); }

void deallocate(void* block, const std::size_t& bytes) noexcept
{
    const std::size_t index = classIndex(bytes);
    SizeClass& sizeClass = sizeClasses[index];
    sizeClass.freeBlocks = ::new (block) FreeBlock{sizeClass.freeBlocks};
    markUnusable(block, blockBytes(index));
    ++freedSinceWalk;
}

bool giveBackFreeMemory() noexcept { return giveBackFreeMemoryNow(); }

void giveBackFreeMemoryWhenMuchFreed() noexcept
{
    if (freedSinceWalk >= std::max(fewestFreedForAWalk, freeAfterWalk)) giveBackFreeMemory();
}

ChunkSource replaceChunkSource(const ChunkSource& source) noexcept
{
    const ChunkSource replaced = currentSource;
    currentSource = source;
    return replaced;
}

BlockSource replaceBlockSource(const BlockSource source) noexcept
{
    const BlockSource replaced = currentBlockSource;
    currentBlockSource = source;
    return replaced;
}

}  // namespace engine::element_pool
