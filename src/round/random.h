// The game's random numbers: random(n) gives 0..n - 1, uniformly. The
// generator is reseeded from the clock at every round start and Drop release.
#pragma once

#include <cstdint>

namespace vork {

// 0..n - 1; 0 when n is 0 or less.
int16_t random(int16_t n);

// Reseeds from the BIOS tick count, the clock the system time advances by.
void reseedRandom();

// Reseeds from a given value; the same value gives the same numbers.
void seedRandom(uint32_t seed);

}  // namespace vork
