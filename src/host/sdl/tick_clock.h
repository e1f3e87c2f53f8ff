// The BIOS tick clock of the desktop back end, read off one monotonic clock
// in nanoseconds (the tick rule itself is host/bios_ticks.h).
#pragma once

#include <chrono>
#include <cstdint>

namespace vork::sdl {

using WallClock = std::chrono::steady_clock;
using Nanoseconds = std::chrono::nanoseconds;

// Whole ticks that have gone by after `elapsed` (negative counts as none).
uint32_t ticksAfter(Nanoseconds elapsed);
// The first moment, from the start, at which ticksAfter() reaches `tick`.
Nanoseconds tickBegins(uint32_t tick);

class TickClock {
public:
    TickClock() : start_(WallClock::now()) {}

    WallClock::time_point start() const { return start_; }
    uint32_t ticks(WallClock::time_point now) const { return ticksAfter(now - start_); }
    WallClock::time_point tickStart(uint32_t tick) const { return start_ + tickBegins(tick); }

private:
    WallClock::time_point start_;
};

}  // namespace vork::sdl
