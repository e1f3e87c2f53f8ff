// The tick count from elapsed time: exact boundaries, no overflow on long runs.
#include "host/sdl/tick_clock.h"

#include <gtest/gtest.h>

namespace vork::sdl {
namespace {

TEST(TickClock, TickBoundariesFallOnTheExactTickLength) {
    // 65536 / 1193182 s is 54925401.6 ns, rounded up to the first whole ns.
    EXPECT_EQ(tickBegins(0), Nanoseconds(0));
    EXPECT_EQ(tickBegins(1), Nanoseconds(54925402));
    EXPECT_EQ(tickBegins(18), Nanoseconds(988657221));
    for (uint32_t t :
         {1u, 2u, 17u, 18u, 19u, 1000u, 65535u, 65536u, 1573042u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(ticksAfter(tickBegins(t)), t);
        EXPECT_EQ(ticksAfter(tickBegins(t) - Nanoseconds(1)), t - 1);
    }
}

TEST(TickClock, CountsWholeTicksOfElapsedTime) {
    EXPECT_EQ(ticksAfter(Nanoseconds(-5)), 0u);
    EXPECT_EQ(ticksAfter(std::chrono::seconds(1)), 18u);  // 18.2 ticks a second
    // A day is 86400 * 1193182 / 65536 = 1573042.3 ticks: no drift, no overflow.
    EXPECT_EQ(ticksAfter(std::chrono::hours(24)), 1573042u);
    EXPECT_EQ(ticksAfter(std::chrono::hours(24 * 365)), 574160576u);
}

TEST(TickClock, FollowsTheStartOfTheClock) {
    const TickClock clock;
    EXPECT_EQ(clock.ticks(clock.start()), 0u);
    EXPECT_EQ(clock.tickStart(3), clock.start() + tickBegins(3));
    EXPECT_EQ(clock.ticks(clock.tickStart(3)), 3u);
}

}  // namespace
}  // namespace vork::sdl
