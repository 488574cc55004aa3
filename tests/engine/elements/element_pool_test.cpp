#include "engine/elements/element_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "console/memory_policy.h"
#include "engine/elements/element.h"
#include "support/allocation_failure.h"
#include "support/drained_pool.h"

using namespace engine;

namespace {

struct Block {
    void* memory;
    std::size_t bytes;
};

void fill(const Block& block, const unsigned char& pattern) { std::memset(block.memory, pattern, block.bytes); }

bool holds(const Block& block, const unsigned char& pattern)
{
    const auto* bytes = static_cast<const unsigned char*>(block.memory);
    for (std::size_t i = 0; i < block.bytes; ++i)
        if (bytes[i] != pattern) return false;
    return true;
}

}  // namespace

// Enough blocks of every size to need several chunks: each is aligned, and
// none overlaps another while all of them live.
TEST(ElementPool, LiveBlocksAreAlignedAndApart)
{
    std::vector<Block> blocks;
    for (const std::size_t bytes : {1u, 16u, 17u, 32u, 40u, 48u, 63u, 64u})
        for (int i = 0; i < 3000; ++i) blocks.push_back({element_pool::allocate(bytes), bytes});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].memory) % element_pool::blockGranularity, 0u);
        fill(blocks[i], static_cast<unsigned char>(i % 251));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_TRUE(holds(blocks[i], static_cast<unsigned char>(i % 251))) << "block " << i << " was overwritten";
        element_pool::deallocate(blocks[i].memory, blocks[i].bytes);
    }
}

// A freed block serves the next request that rounds to its size, and only such a request.
TEST(ElementPool, FreedBlockServesItsOwnSizeOnly)
{
    struct Case {
        std::size_t freed;
        std::size_t next;
        bool reused;
    };
    const Case cases[] = {
        {20, 32, true},  {32, 17, true},  {64, 49, true},  {16, 1, true},
        {32, 33, false}, {48, 64, false}, {16, 17, false}, {64, 48, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed << " then " << c.next);
        void* const freed = element_pool::allocate(c.freed);
        element_pool::deallocate(freed, c.freed);
        void* const next = element_pool::allocate(c.next);
        EXPECT_EQ(next == freed, c.reused);
        element_pool::deallocate(next, c.next);
    }
}

TEST(ElementPool, ElementOfTheSameSizeTakesTheBlockOfADroppedOne)
{
    ElementPtr first = makeElement<Integer>(7);
    const Element* const place = first.get();
    first.reset();
    const ElementPtr second = makeElement<Floating>(2.5);
    EXPECT_EQ(second.get(), place);
    EXPECT_EQ(as<Floating>(second).getValue(), 2.5);
}

// While the counted failure is armed, elements come from operator new, so the
// very first element an operation builds can be the allocation that fails.
TEST(ElementPool, CountedAllocationFailureReachesTheFirstElement)
{
    {
        const tarvik_test::NthAllocationFails failing(1);
        EXPECT_THROW(makeElement<Integer>(1), std::bad_alloc);
        EXPECT_TRUE(failing.struck());
    }
    const ElementPtr after = makeElement<Integer>(2);
    EXPECT_EQ(as<Integer>(after).getValue(), 2);
}

// The chunks grow from one to the next up to a cap of 256 KiB: cutting 4 MiB of
// blocks of one size asks for many chunks, none larger than the cap.
TEST(ElementPool, ChunksGrowNoLargerThanTheirCap)
{
    constexpr std::size_t capBytes = std::size_t{256} * 1024;
    constexpr std::size_t blockBytes = element_pool::largestBlock;
    // Tests before may have left free blocks of this size: those are used up
    // first, before the 4 MiB that must come from new chunks.
    constexpr std::size_t blocksBeyondFree = 16 * capBytes / blockBytes;
    constexpr std::size_t mostBlocks = 64 * blocksBeyondFree;
    std::vector<void*> blocks;
    blocks.reserve(mostBlocks);
    std::size_t largestChunk = 0;
    const auto allocate = [&] {
        const std::size_t held = tarvik_test::chunkBytesHeld();
        blocks.push_back(element_pool::allocate(blockBytes));
        largestChunk = std::max(largestChunk, tarvik_test::chunkBytesHeld() - held);
    };
    while (largestChunk == 0 && blocks.size() < mostBlocks) allocate();
    for (std::size_t i = 0; i < blocksBeyondFree; ++i) allocate();
    EXPECT_GT(largestChunk, 0u);
    EXPECT_LE(largestChunk, capBytes);
    for (void* block : blocks) element_pool::deallocate(block, blockBytes);
}

// Freed memory goes back for any use: the chunks that hold no live block go
// back whole, a chunk with one live block stays with that block unchanged,
// and the pool serves blocks as before.
TEST(ElementPool, GivingBackFreeMemoryReturnsTheChunksThatHoldNoLiveBlock)
{
    struct Case {
        const char* name;
        std::size_t bytes;
        bool keepsOne;
    };
    const Case cases[] = {
        {"small blocks, all freed", 16, false},
        {"large blocks, all freed", 64, false},
        {"small blocks, one kept", 16, true},
        {"large blocks, one kept", 64, true},
    };
    constexpr std::size_t count = 40000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element_pool::giveBackFreeMemory();
        const std::size_t heldBefore = tarvik_test::chunkBytesHeld();
        std::vector<void*> blocks(count);
        for (void*& block : blocks) block = element_pool::allocate(c.bytes);
        EXPECT_GE(tarvik_test::chunkBytesHeld(), heldBefore + count * c.bytes);
        const std::size_t keptIndex = c.keepsOne ? count / 2 : count;
        for (std::size_t i = 0; i < count; ++i)
            if (i != keptIndex) element_pool::deallocate(blocks[i], c.bytes);
        void* const kept = c.keepsOne ? blocks[keptIndex] : nullptr;
        if (c.keepsOne) fill({kept, c.bytes}, 0x5a);
        EXPECT_TRUE(element_pool::giveBackFreeMemory());
        if (c.keepsOne) {
            EXPECT_GT(tarvik_test::chunkBytesHeld(), heldBefore);
            EXPECT_LE(tarvik_test::chunkBytesHeld(), heldBefore + std::size_t{256} * 1024);
            EXPECT_TRUE(holds({kept, c.bytes}, 0x5a));
        } else {
            EXPECT_LE(tarvik_test::chunkBytesHeld(), heldBefore);
        }
        for (void*& block : blocks) block = element_pool::allocate(c.bytes);
        for (std::size_t i = 0; i < count; ++i) fill({blocks[i], c.bytes}, static_cast<unsigned char>(i % 251));
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(holds({blocks[i], c.bytes}, static_cast<unsigned char>(i % 251))) << i;
        for (void* block : blocks) element_pool::deallocate(block, c.bytes);
        if (c.keepsOne) element_pool::deallocate(kept, c.bytes);
    }
}

// A block that came from operator new on its own while blocks were fresh
// waits on a list once freed; giving back the free memory returns it too, and
// a pool with nothing to give back answers so.
TEST(ElementPool, GivingBackFreeMemoryReturnsFreedFreshBlocks)
{
    element_pool::giveBackFreeMemory();
    EXPECT_FALSE(element_pool::giveBackFreeMemory());
    void* block = nullptr;
    {
        const tarvik_test::FreshBlocks fresh;
        block = element_pool::allocate(48);
    }
    element_pool::deallocate(block, 48);
    EXPECT_TRUE(element_pool::giveBackFreeMemory());
    EXPECT_FALSE(element_pool::giveBackFreeMemory());
}

namespace {

// Failures injected with the pool working as in the program reach the road
// where a chunk is taken: when no chunk, down to a page, can be had, the block
// is refused, and the pool serves the next one once memory is back.
TEST(ElementPool, AnInjectedFailureReachesTheChunkRoad)
{
    tarvik_test::DrainedPool drained;
    const std::size_t held = tarvik_test::chunkBytesHeld();
    {
        // More failures in a row than there are chunk sizes to try.
        const tarvik_test::NthAllocationFails failing(1, 64, tarvik_test::PoolBlocks::AsInTheProgram);
        EXPECT_THROW(element_pool::allocate(32), std::bad_alloc);
        EXPECT_TRUE(failing.struck());
    }
    EXPECT_EQ(tarvik_test::chunkBytesHeld(), held);
    void* const block = element_pool::allocate(32);
    EXPECT_GT(tarvik_test::chunkBytesHeld(), held);
    element_pool::deallocate(block, 32);
}

// A chunk memory cannot hold is taken smaller: a memory that ran short may
// still hold a page, where the few blocks of a short stack's snapshot fit.
TEST(ElementPool, AChunkMemoryCannotHoldIsTakenSmaller)
{
    tarvik_test::DrainedPool drained;
    const std::size_t held = tarvik_test::chunkBytesHeld();
    void* block = nullptr;
    {
        const tarvik_test::NthAllocationFails failing(1, 1, tarvik_test::PoolBlocks::AsInTheProgram);
        block = element_pool::allocate(32);
        EXPECT_TRUE(failing.struck());
    }
    const std::size_t taken = tarvik_test::chunkBytesHeld() - held;
    EXPECT_GE(taken, std::size_t{4096});
    std::memset(block, 0x5a, 32);
    element_pool::deallocate(block, 32);
}

// Once every block of a chunk is freed, making room gives the chunk back: the
// pool holds fewer bytes, so that a large block elsewhere can have them.
TEST(ElementPool, MakingRoomAfterAChunksEveryBlockWasFreedLowersTheBytesHeld)
{
    tarvik_test::DrainedPool drained;
    const std::size_t before = tarvik_test::chunkBytesHeld();
    std::vector<void*> blocks;
    while (tarvik_test::chunkBytesHeld() == before) blocks.push_back(element_pool::allocate(48));
    const std::size_t withChunk = tarvik_test::chunkBytesHeld();
    for (void* block : blocks) element_pool::deallocate(block, 48);
    UndoHistory history;
    CalculatorState state;
    MemoryPolicy(history, state).giveBackFreeMemory();
    EXPECT_LT(tarvik_test::chunkBytesHeld(), withChunk);
}

// A size whose oldest chunk went back while a newer one stays takes its next
// chunk twice the newest's size, up to the largest: chunks keep doubling
// instead of starting again at the smallest.
TEST(ElementPool, TheNextChunkAfterAGiveBackKeepsDoubling)
{
    static constexpr std::size_t bytes = 16;
    constexpr std::size_t largestChunk = std::size_t{256} * 1024;
    tarvik_test::DrainedPool drained;
    // Blocks until the pool takes a chunk, answered with the chunk's size.
    const auto takeUntilNewChunk = [](std::vector<void*>& blocks) {
        const std::size_t held = tarvik_test::chunkBytesHeld();
        while (tarvik_test::chunkBytesHeld() == held) blocks.push_back(element_pool::allocate(bytes));
        return tarvik_test::chunkBytesHeld() - held;
    };
    // Each chunk's blocks, the block that took the chunk after it moved on to that one's list.
    const auto moveLastTo = [](std::vector<void*>& from, std::vector<void*>& to) {
        to.push_back(from.back());
        from.pop_back();
    };
    std::vector<void*> first;
    std::vector<void*> second;
    std::vector<void*> third;
    takeUntilNewChunk(first);
    takeUntilNewChunk(first);
    moveLastTo(first, second);
    const std::size_t thirdBytes = takeUntilNewChunk(second);
    moveLastTo(second, third);
    // The first chunk's blocks freed, the others kept: chunks of two sizes
    // stay, the first goes.
    for (void* block : first) element_pool::deallocate(block, bytes);
    element_pool::giveBackFreeMemory();
    const std::size_t fourthBytes = takeUntilNewChunk(third);
    EXPECT_EQ(fourthBytes, std::min(thirdBytes * 2, largestChunk));
    for (void* block : second) element_pool::deallocate(block, bytes);
    for (void* block : third) element_pool::deallocate(block, bytes);
}

}  // namespace
