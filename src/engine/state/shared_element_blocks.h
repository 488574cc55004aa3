#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/elements/element.h"

// An unchangeable sequence of element pointers kept in blocks of blockSize
// entries, the blocks in groups of groupSize blocks (the last block and group
// may be part-filled). A sequence made from an earlier one shares every whole
// block and group it keeps of it, so a deep stack that changes only near its
// top costs a few new blocks per copy, whatever its depth, instead of a
// reference-count update per entry.
class SharedElementBlocks {
public:
    static constexpr std::size_t blockSize = 128;
    static constexpr std::size_t groupSize = 32;
    // The entries a group holds.
    static constexpr std::size_t groupSpan = groupSize * blockSize;

    // The first `kept` entries of earlier (which may be null when kept is 0),
    // then the entries of added. The whole blocks and groups kept are shared;
    // the rest is copied.
    static std::shared_ptr<const SharedElementBlocks> extend(const SharedElementBlocks* earlier,
                                                             const std::size_t& kept,
                                                             const engine::ElementVector& added);

    std::size_t size() const { return elementCount; }
    // How many entries from the bottom are the same in both sequences. The
    // groups and blocks both share are passed without reading an entry, so
    // the cost is that of the entries in blocks of their own.
    std::size_t commonPrefix(const SharedElementBlocks& other) const;
    const engine::ElementPtr& operator[](const std::size_t& position) const
    {
        return (*blockAt(position / blockSize))[position % blockSize];
    }

private:
    using Block = std::array<engine::ElementPtr, blockSize>;
    using Group = std::array<std::shared_ptr<const Block>, groupSize>;
    // Blocks, groups and the sequences themselves grow in number with the
    // stack: they come from the element pool, with their counts.
    static_assert(sizeof(Block) + 4 * sizeof(void*) <= engine::element_pool::largestBlock);

    const std::shared_ptr<const Block>& blockAt(const std::size_t& index) const
    {
        return (*groups[index / groupSize])[index % groupSize];
    }

    // A new group holding the blocks from `firstBlock` on of the sequence that
    // extend makes: those below `firstNewBlock` shared from earlier, the rest copied.
    static std::shared_ptr<const Group> makeGroup(const SharedElementBlocks* earlier, const std::size_t& kept,
                                                  const engine::ElementVector& added, const std::size_t& firstBlock,
                                                  const std::size_t& firstNewBlock);
    // A new block holding the entries from `begin` on of the sequence that extend makes.
    static std::shared_ptr<const Block> copyBlock(const SharedElementBlocks* earlier, const std::size_t& kept,
                                                  const engine::ElementVector& added, const std::size_t& begin);

    std::vector<std::shared_ptr<const Group>, engine::PoolAllocator<std::shared_ptr<const Group>>> groups;
    std::size_t elementCount = 0;
};
