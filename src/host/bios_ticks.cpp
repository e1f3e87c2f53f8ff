#include "host/bios_ticks.h"

#include "host/host.h"

namespace vork {

namespace {
// 128-bit products: nanoseconds times 1193182 outgrow 64 bits after a few
// hours.
using Wide = unsigned __int128;
constexpr Wide kHertz = kTimerHertz;
constexpr Wide kCountsPerTick = kTimerCountsPerTick;
}  // namespace

uint32_t ticksAfter(int64_t elapsed, int64_t countsPerSecond) {
    if (elapsed <= 0 || countsPerSecond <= 0) return 0;
    return static_cast<uint32_t>(static_cast<Wide>(elapsed) * kHertz /
                                 (kCountsPerTick * static_cast<Wide>(countsPerSecond)));
}

int64_t tickBegins(uint32_t tick, int64_t countsPerSecond) {
    if (countsPerSecond <= 0) return 0;
    // Rounded up, so that the count returned already counts the tick.
    const Wide scaled =
        static_cast<Wide>(tick) * kCountsPerTick * static_cast<Wide>(countsPerSecond);
    return static_cast<int64_t>((scaled + kHertz - 1) / kHertz);
}

}  // namespace vork
