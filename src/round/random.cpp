/*
 * Keeps one generator state for the whole program: seeding overwrites it, and every raw draw moves
 * it on by one step.
 */
#include "round/random.h"

#include "host/host.h"

namespace vork {

namespace {

// PCG32 (permuted congruential generator, XSH RR output).
uint64_t state = 0;
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

uint32_t next32() {
    const uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32 into 0 when rot is 0; shifting a 32-bit value by 32 is
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

void seedRandom(uint32_t seed) {
    state = 0;
    next32();
    state += seed;
    next32();
}

void reseedRandom() { seedRandom(host().ticks()); }

int16_t random(int16_t n) {
    if (n <= 0) return 0;
    const uint32_t range = static_cast<uint32_t>(n);
    // Reject the top values that would favour small results.
    const uint32_t threshold = (0u - range) % range;
    // threshold is 2^32 mod range. For n = 10 it is 6, so draws 0..5 are repeated and the other
    // 4294967290 values divide evenly among ten results.
    for (;;) {
        const uint32_t r = next32();
        if (r >= threshold) return static_cast<int16_t>(r % range);
    }
}

}  // namespace vork
