// The BIOS tick clock on the browser's millisecond clock (performance.now()).
#pragma once

#include <cstdint>

#include "host/host.h"

namespace vork {

constexpr double kTicksPerMs =
    static_cast<double>(kTimerHertz) / (static_cast<double>(kTimerCountsPerTick) * 1000.0);

// Whole ticks gone by `ms` milliseconds after the start.
constexpr uint32_t ticksAtMs(double ms) {
    return ms <= 0 ? 0 : static_cast<uint32_t>(ms * kTicksPerMs);
}

// The moment tick `t` begins, in milliseconds after the start.
constexpr double msAtTick(uint32_t t) { return t / kTicksPerMs; }

// Whole audio samples at `rate` gone by `ms` milliseconds after a start.
constexpr uint64_t samplesAtMs(double ms, int rate) {
    return ms <= 0 ? 0 : static_cast<uint64_t>(ms * rate / 1000.0);
}

}  // namespace vork
