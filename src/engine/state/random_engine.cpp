#include "engine/state/random_engine.h"

#include <cstdint>

std::mt19937_64 randomEngine;

void seedRandomEngine()
{
    // The default source: a token string, even an empty one, is refused by
    // some standard libraries.
    std::random_device source;
    const uint32_t value = source();
    randomEngine.seed(static_cast<uint64_t>(value));
}

double randomUnitValue(const uint64_t& draw)
{
    // One rounding only: going through the signed reading and adding 2^64
    // would round twice for outputs of 2^63 and above.
    return static_cast<double>(draw) * 0x1p-64;
}
