#pragma once

#include <random>

// The one random-number engine; seeded with 5489 at start-up and reseeded by
// every initialisation of the keyword table. Only "rand" and "frand" draw from it.
extern std::mt19937_64 randomEngine;

// Reseeds randomEngine with one 32-bit value of the platform's random source.
void seedRandomEngine();
