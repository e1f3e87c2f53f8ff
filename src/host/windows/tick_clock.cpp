/*
 * Reads the performance counter and converts between its counts and real time, using the frequency
 * and starting count the constructor takes.
 */
#include "host/windows/tick_clock.h"

#include <windows.h>

namespace vork::windows {

TickClock::TickClock() {
    LARGE_INTEGER f;
    LARGE_INTEGER c;
    // Both always succeed from Windows XP on.
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    frequency_ = f.QuadPart > 0 ? f.QuadPart : 1;
    start_ = c.QuadPart;
}

int64_t TickClock::now() const {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

int64_t TickClock::fromNanoseconds(int64_t ns) const {
    // The product needs 128 bits: at 10 MHz, 64 would overflow past about 922 seconds.
    return static_cast<int64_t>(static_cast<__int128>(ns) * frequency_ / 1000000000);
}

uint32_t TickClock::millisecondsUntil(int64_t then, int64_t now) const {
    if (then <= now) return 0;
    // Rounds up: at 1000000 counts a second, 1500 counts give 2 ms.
    const int64_t ms = ((then - now) * 1000 + frequency_ - 1) / frequency_;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(ms);
}

}  // namespace vork::windows
