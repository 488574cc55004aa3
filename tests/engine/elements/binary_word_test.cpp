/*
 * Checks that readBinaryWord gives width and bits for each binary word type and rejects other
 * elements, and that makeBinaryWord rebuilds the same word.
 */
#include "engine/elements/binary_word.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "support/element_builders.h"
#include "support/element_description.h"

using namespace engine;
using namespace tarvik_test;

TEST(BinaryWord, ReadAndMadeAtEachWidth)
{
    struct Case {
        ElementPtr word;
        int width;
        uint64_t bits;
    };
    const std::vector<Case> cases = {
        {std::make_shared<Binary8>(uint8_t{0xAB}), 8, 0xAB},
        {std::make_shared<Binary16>(uint16_t{0xABCD}), 16, 0xABCD},
        {std::make_shared<Binary32>(uint32_t{0x89ABCDEF}), 32, 0x89ABCDEF},
        {std::make_shared<Binary64>(uint64_t{0xFEDCBA9876543210}), 64, 0xFEDCBA9876543210},
    };
    // The mask shifts by width - 1 and then by 1, since one shift by 64 is undefined for the
    // 64-bit case; for width 8 it sets every bit from bit 8 up.
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.word));
        const auto read = readBinaryWord(c.word);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->bits, c.bits);
        // Bits above the width are dropped when a word is built.
        EXPECT_EQ(describe(makeBinaryWord(c.width, c.bits | ~uint64_t{0} << (c.width - 1) << 1)), describe(c.word));
    }
    EXPECT_FALSE(readBinaryWord(std::make_shared<Boolean>(true)).has_value());
    EXPECT_FALSE(readBinaryWord(integer(1)).has_value());
}
