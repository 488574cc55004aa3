#pragma once

#include <cstdint>
#include <optional>

#include "engine/elements/element.h"

namespace engine {

// A Binary8..Binary64 read as its width in bits and its zero-extended pattern.
struct BinaryWord {
    int width;
    uint64_t bits;
};

// Nothing for any other type.
std::optional<BinaryWord> readBinaryWord(const ElementPtr& element);

// A new word of the given width holding the low bits of the pattern.
ElementPtr makeBinaryWord(int width, uint64_t bits);

}  // namespace engine
