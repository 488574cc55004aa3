#include "engine/calculator/random_engine.h"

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
