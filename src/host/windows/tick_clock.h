// The BIOS tick clock (65536 / 1193182 s a tick) read off the performance
// counter. Whole ticks are worked out from the counts since the start, never
// summed tick by tick, so the count cannot drift however long a run lasts.
#pragma once

#include <cstdint>

namespace vork::windows {

// Whole ticks after `elapsed` counts of a counter running at `frequency`
// counts a second (negative counts as none).
uint32_t ticksAfter(int64_t elapsed, int64_t frequency);
// The first count, from the start, at which ticksAfter() reaches `tick`.
int64_t tickBegins(uint32_t tick, int64_t frequency);

class TickClock {
public:
    TickClock();

    int64_t frequency() const { return frequency_; }
    int64_t now() const;
    uint32_t ticks(int64_t now) const { return ticksAfter(now - start_, frequency_); }
    int64_t tickStart(uint32_t tick) const { return start_ + tickBegins(tick, frequency_); }
    int64_t fromMilliseconds(int64_t ms) const { return ms * frequency_ / 1000; }
    int64_t fromNanoseconds(int64_t ns) const;
    // Whole milliseconds from now until `then`, rounded up; 0 when it has come.
    uint32_t millisecondsUntil(int64_t then, int64_t now) const;

private:
    int64_t frequency_ = 1;
    int64_t start_ = 0;
};

}  // namespace vork::windows
