// The BIOS tick clock read off the performance counter (the tick rule itself
// is host/bios_ticks.h).
#pragma once

#include <cstdint>

#include "host/bios_ticks.h"

namespace vork::windows {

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
