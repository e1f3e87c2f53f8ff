#include "host/sdl/tick_clock.h"

#include "host/host.h"

namespace vork::sdl {

namespace {
// 128-bit products: nanoseconds times 1193182 leave 64 bits after a few hours.
using Wide = unsigned __int128;
constexpr Wide kNanosecondsPerSecond = 1000000000;
// A tick is kTickNumerator / kTickDenominator s.
constexpr Wide kTickNumerator = kTimerCountsPerTick;
constexpr Wide kTickDenominator = kTimerHertz;
}  // namespace

uint32_t ticksAfter(Nanoseconds elapsed) {
    if (elapsed.count() <= 0) return 0;
    const Wide ns = static_cast<Wide>(elapsed.count());
    return static_cast<uint32_t>(ns * kTickDenominator / (kTickNumerator * kNanosecondsPerSecond));
}

Nanoseconds tickBegins(uint32_t tick) {
    // Rounded up, so that the moment returned already counts the tick.
    const Wide scaled = static_cast<Wide>(tick) * kTickNumerator * kNanosecondsPerSecond;
    const Wide ns = (scaled + kTickDenominator - 1) / kTickDenominator;
    return Nanoseconds(static_cast<int64_t>(ns));
}

}  // namespace vork::sdl
