#pragma once

#include <cstdint>
#include <random>

// The one random-number engine; seeded with 5489 at start-up and reseeded by
// every initialisation of the keyword table. Only "rand" and "frand" draw from it.
extern std::mt19937_64 randomEngine;

// Reseeds randomEngine with one 32-bit value of the platform's random source.
void seedRandomEngine();

// One engine output as a double in [0, 1]: the nearest double to the output,
// divided by 2^64. An output that rounds to 2^64 gives exactly 1.0.
double randomUnitValue(const uint64_t& draw);
