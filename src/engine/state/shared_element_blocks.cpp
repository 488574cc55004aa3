#include "engine/state/shared_element_blocks.h"

#include <algorithm>

std::shared_ptr<const SharedElementBlocks> SharedElementBlocks::extend(const SharedElementBlocks* earlier,
                                                                       const std::size_t& kept,
                                                                       const engine::ElementVector& added)
{
    const std::size_t count = kept + added.size();
    const std::size_t wholeBlocksKept = kept / blockSize;
    auto extended = std::make_shared<SharedElementBlocks>();
    extended->blocks.reserve((count + blockSize - 1) / blockSize);
    if (wholeBlocksKept > 0)
        extended->blocks.assign(earlier->blocks.begin(),
                                earlier->blocks.begin() + static_cast<std::ptrdiff_t>(wholeBlocksKept));
    for (std::size_t begin = wholeBlocksKept * blockSize; begin < count; begin += blockSize)
        extended->blocks.push_back(copyBlock(earlier, kept, added, begin, std::min(count, begin + blockSize)));
    extended->elementCount = count;
    return extended;
}

std::shared_ptr<const SharedElementBlocks::Block> SharedElementBlocks::copyBlock(const SharedElementBlocks* earlier,
                                                                                 const std::size_t& kept,
                                                                                 const engine::ElementVector& added,
                                                                                 const std::size_t& begin,
                                                                                 const std::size_t& end)
{
    auto block = std::make_shared<Block>();
    block->reserve(end - begin);
    for (std::size_t position = begin; position < end; ++position)
        block->push_back(position < kept ? (*earlier)[position] : added[position - kept]);
    return block;
}
