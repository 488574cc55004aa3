#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/elements/element_pool.h"
#include "support/allocation_failure.h"

namespace tarvik_test {

// While one lives, the element pool has no block of any size to give: every
// freed block and the rest of each newest chunk are taken, so that the next
// block of any size needs memory the pool does not have yet. All goes back to
// the pool at its end.
class DrainedPool {
public:
    DrainedPool()
    {
        for (std::size_t bytes = engine::element_pool::blockGranularity; bytes <= engine::element_pool::largestBlock;
             bytes += engine::element_pool::blockGranularity)
            drain(bytes);
    }
    ~DrainedPool()
    {
        for (const auto& [block, bytes] : taken) engine::element_pool::deallocate(block, bytes);
    }
    DrainedPool(const DrainedPool&) = delete;
    DrainedPool& operator=(const DrainedPool&) = delete;

    // Whether the pool still has no block of any size to give: what ran
    // meanwhile took no chunk and left no freed block behind. Asked once: the
    // asking takes a chunk of every size.
    bool stillDrained()
    {
        bool drained = true;
        for (std::size_t bytes = engine::element_pool::blockGranularity; bytes <= engine::element_pool::largestBlock;
             bytes += engine::element_pool::blockGranularity) {
            const std::size_t held = tarvik_test::chunkBytesHeld();
            taken.emplace_back(engine::element_pool::allocate(bytes), bytes);
            drained = drained && tarvik_test::chunkBytesHeld() > held;
        }
        return drained;
    }

private:
    // Blocks of one size until the pool takes a new chunk for one, then the
    // rest of that chunk.
    void drain(const std::size_t& bytes)
    {
        while (true) {
            const std::size_t held = tarvik_test::chunkBytesHeld();
            taken.emplace_back(engine::element_pool::allocate(bytes), bytes);
            const std::size_t chunkBytes = tarvik_test::chunkBytesHeld() - held;
            if (chunkBytes == 0) continue;
            // A chunk holds nothing but its blocks.
            const std::size_t blocks = chunkBytes / bytes;
            for (std::size_t i = 1; i < blocks; ++i) taken.emplace_back(engine::element_pool::allocate(bytes), bytes);
            return;
        }
    }

    std::vector<std::pair<void*, std::size_t>> taken;
};

}  // namespace tarvik_test
