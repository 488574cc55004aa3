#include <gtest/gtest.h>

#include <cstdint>

#include "engine/state/random_engine.h"

namespace {

TEST(RandomEngine, IsTheSixtyFourBitMersenneTwister)
{
    randomEngine.seed(5489);
    EXPECT_EQ(randomEngine(), uint64_t{14514284786278117030u});
    EXPECT_EQ(randomEngine(), uint64_t{4620546740167642908u});
    randomEngine.discard(9997);
    EXPECT_EQ(randomEngine(), uint64_t{9981545732273789042u});  // the 10000th output
}

TEST(RandomEngine, EachSeedingStartsAFreshSequence)
{
    // Two seedings repeat a sequence only when the source repeats its 32-bit value.
    seedRandomEngine();
    const uint64_t first = randomEngine();
    seedRandomEngine();
    const uint64_t second = randomEngine();
    EXPECT_NE(first, second);
    EXPECT_NE(first, uint64_t{14514284786278117030u});
}

}  // namespace
