/*
 * Converts binary elements to and from a width-and-pattern pair, so bit operations can work on one
 * 64-bit value and then rebuild an element of a chosen width.
 */
#include "engine/elements/binary_word.h"

namespace engine {

std::optional<BinaryWord> readBinaryWord(const ElementPtr& element)
{
    switch (element->type()) {
        case ElementType::Binary8: return BinaryWord{8, as<Binary8>(element).getValue()};
        case ElementType::Binary16: return BinaryWord{16, as<Binary16>(element).getValue()};
        case ElementType::Binary32: return BinaryWord{32, as<Binary32>(element).getValue()};
        case ElementType::Binary64: return BinaryWord{64, as<Binary64>(element).getValue()};
        default: return std::nullopt;
    }
}

ElementPtr makeBinaryWord(int width, uint64_t bits)
{
    switch (width) {
        // The cast keeps only the low bits: width 8 with 0x1FF gives 0xFF.
        case 8: return makeElement<Binary8>(static_cast<uint8_t>(bits));
        case 16: return makeElement<Binary16>(static_cast<uint16_t>(bits));
        case 32: return makeElement<Binary32>(static_cast<uint32_t>(bits));
        // Any other width, valid or not, gives a Binary64.
        default: return makeElement<Binary64>(bits);
    }
}

}  // namespace engine
