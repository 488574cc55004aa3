/*
 * Builds the frozen sequences that ElementStack shares, and compares two of them. extend shares
 * the groups wholly below the first block that needs an added entry and rebuilds the groups from
 * there on. In those, makeGroup shares the blocks below that block, and copyBlock fills the rest
 * entry by entry. commonPrefix walks two sequences the same way, passing over shared groups and
 * blocks and comparing entries only in blocks of their own.
 */
#include "engine/state/shared_element_blocks.h"

#include <algorithm>

#include "engine/elements/element_pool.h"

std::shared_ptr<const SharedElementBlocks> SharedElementBlocks::extend(const SharedElementBlocks* earlier,
                                                                       const std::size_t& kept,
                                                                       const engine::ElementVector& added)
{
    const std::size_t count = kept + added.size();
    const std::size_t firstNewBlock = kept / blockSize;
    // With kept 5000, firstNewBlock is 39 (block 39 starts at 4992) and this is 1: group 0 is
    // shared, and group 1, from entry 4096, gets blocks 32 to 38 shared and block 39 copied.
    const std::size_t wholeGroupsKept = firstNewBlock / groupSize;
    auto extended = engine::makePooled<SharedElementBlocks>();
    // Rounds up, so the pushes below never reallocate; a count of 0 gives no groups at all.
    extended->groups.reserve((count + groupSpan - 1) / groupSpan);
    // Skipped when kept is below one group, so a null earlier is not read here.
    if (wholeGroupsKept > 0)
        extended->groups.assign(earlier->groups.begin(),
                                earlier->groups.begin() + static_cast<std::ptrdiff_t>(wholeGroupsKept));
    extended->elementCount = count;
    for (std::size_t begin = wholeGroupsKept * groupSpan; begin < count; begin += groupSpan)
        extended->groups.push_back(makeGroup(earlier, kept, added, begin / blockSize, firstNewBlock));
    return extended;
}

std::shared_ptr<const SharedElementBlocks::Group> SharedElementBlocks::makeGroup(const SharedElementBlocks* earlier,
                                                                                 const std::size_t& kept,
                                                                                 const engine::ElementVector& added,
                                                                                 const std::size_t& firstBlock,
                                                                                 const std::size_t& firstNewBlock)
{
    const std::size_t count = kept + added.size();
    auto group = engine::makePooled<Group>();
    // Slots whose block would start at count or beyond stay null.
    for (std::size_t slot = 0; slot < groupSize && (firstBlock + slot) * blockSize < count; ++slot) {
        const std::size_t index = firstBlock + slot;
        (*group)[slot] =
            index < firstNewBlock ? earlier->blockAt(index) : copyBlock(earlier, kept, added, index * blockSize);
    }
    return group;
}

std::shared_ptr<const SharedElementBlocks::Block> SharedElementBlocks::copyBlock(const SharedElementBlocks* earlier,
                                                                                 const std::size_t& kept,
                                                                                 const engine::ElementVector& added,
                                                                                 const std::size_t& begin)
{
    // Entries of the last block past count stay default-constructed.
    const std::size_t end = std::min(kept + added.size(), begin + blockSize);
    auto block = engine::makePooled<Block>();
    for (std::size_t position = begin; position < end; ++position)
        (*block)[position - begin] = position < kept ? (*earlier)[position] : added[position - kept];
    return block;
}

std::size_t SharedElementBlocks::commonPrefix(const SharedElementBlocks& other) const
{
    const std::size_t common = std::min(elementCount, other.elementCount);
    std::size_t group = 0;
    while (group * groupSpan < common && groups[group] == other.groups[group]) ++group;
    for (std::size_t block = group * groupSize; block * blockSize < common; ++block) {
        const Block& mine = *blockAt(block);
        const Block& theirs = *other.blockAt(block);
        if (&mine == &theirs) continue;
        const auto end = mine.begin() + static_cast<std::ptrdiff_t>(std::min(blockSize, common - block * blockSize));
        const auto differing = std::mismatch(mine.begin(), end, theirs.begin()).first;
        if (differing != end) return block * blockSize + static_cast<std::size_t>(differing - mine.begin());
    }
    // No entry differs within the shorter sequence, so all of it is common.
    return common;
}
