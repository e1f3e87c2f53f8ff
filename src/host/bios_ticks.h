// The BIOS tick rule on any clock: the PC's timer counts kTimerHertz a
// second and the BIOS clock ticks every kTimerCountsPerTick of its counts.
// Each back end's clock counts in its own unit (nanoseconds, the performance
// counter, audio samples); whole ticks are worked out from the counts since
// the start, never summed tick by tick, so no count drifts however long a
// run lasts.
#pragma once

#include <cstdint>

namespace vork {

// Whole ticks gone by after `elapsed` counts of a clock that counts
// `countsPerSecond` a second (none for no time, or a clock with no rate).
uint32_t ticksAfter(int64_t elapsed, int64_t countsPerSecond);
// The first count, from the start, at which ticksAfter() reaches `tick`.
int64_t tickBegins(uint32_t tick, int64_t countsPerSecond);

}  // namespace vork
