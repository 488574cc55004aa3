#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/elements/element.h"

// An unchangeable sequence of element pointers kept in blocks of blockSize
// entries (the last block may hold fewer). A sequence made from an earlier one
// shares every whole block it keeps of it, so a deep stack that changes only
// near its top costs a few new blocks per copy instead of a reference-count
// update per entry.
class SharedElementBlocks {
public:
    static constexpr std::size_t blockSize = 256;

    // The first `kept` entries of earlier (which may be null when kept is 0),
    // then the entries of added. The whole blocks kept are shared; a block kept
    // in part is copied.
    static std::shared_ptr<const SharedElementBlocks> extend(const SharedElementBlocks* earlier,
                                                             const std::size_t& kept,
                                                             const engine::ElementVector& added);

    std::size_t size() const { return elementCount; }
    const engine::ElementPtr& operator[](const std::size_t& position) const
    {
        return (*blocks[position / blockSize])[position % blockSize];
    }

private:
    using Block = engine::ElementVector;

    // A new block holding the entries [begin, end) of the sequence that extend makes.
    static std::shared_ptr<const Block> copyBlock(const SharedElementBlocks* earlier, const std::size_t& kept,
                                                  const engine::ElementVector& added, const std::size_t& begin,
                                                  const std::size_t& end);

    std::vector<std::shared_ptr<const Block>> blocks;
    std::size_t elementCount = 0;
};
