/*
 * Runs the shared BIOS tick rule on counts of nanoseconds.
 */
#include "host/sdl/tick_clock.h"

#include "host/bios_ticks.h"

namespace vork::sdl {

namespace {
// Both conversions must pass the same rate to agree with each other.
constexpr int64_t kNanosecondsPerSecond = 1000000000;
}  // namespace

uint32_t ticksAfter(Nanoseconds elapsed) {
    return vork::ticksAfter(elapsed.count(), kNanosecondsPerSecond);
}

Nanoseconds tickBegins(uint32_t tick) {
    return Nanoseconds(vork::tickBegins(tick, kNanosecondsPerSecond));
}

}  // namespace vork::sdl
