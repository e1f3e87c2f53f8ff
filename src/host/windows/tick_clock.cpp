#include "host/windows/tick_clock.h"

#include <windows.h>

namespace vork::windows {

namespace {
// 128-bit products: counts times 1193182 outgrow 64 bits after some hours.
using Wide = unsigned __int128;
constexpr Wide kTickNumerator = 65536;
constexpr Wide kTickDenominator = 1193182;
}  // namespace

uint32_t ticksAfter(int64_t elapsed, int64_t frequency) {
    if (elapsed <= 0 || frequency <= 0) return 0;
    return static_cast<uint32_t>(static_cast<Wide>(elapsed) * kTickDenominator /
                                 (kTickNumerator * static_cast<Wide>(frequency)));
}

int64_t tickBegins(uint32_t tick, int64_t frequency) {
    // Rounded up, so that the count returned already counts the tick.
    const Wide scaled = static_cast<Wide>(tick) * kTickNumerator * static_cast<Wide>(frequency);
    return static_cast<int64_t>((scaled + kTickDenominator - 1) / kTickDenominator);
}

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
    return static_cast<int64_t>(static_cast<__int128>(ns) * frequency_ / 1000000000);
}

uint32_t TickClock::millisecondsUntil(int64_t then, int64_t now) const {
    if (then <= now) return 0;
    const int64_t ms = ((then - now) * 1000 + frequency_ - 1) / frequency_;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(ms);
}

}  // namespace vork::windows
