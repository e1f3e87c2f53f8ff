// The SDL back end's tick clock counts from its own start, in nanoseconds
// (the tick rule itself is tested in tests/host/bios_ticks_test.cpp).
#include "host/sdl/tick_clock.h"

#include <gtest/gtest.h>

namespace vork::sdl {
namespace {

TEST(TickClock, FollowsTheStartOfTheClock) {
    const TickClock clock;
    EXPECT_EQ(clock.ticks(clock.start()), 0u);
    EXPECT_EQ(clock.ticks(clock.start() - Nanoseconds(5)), 0u);
    EXPECT_EQ(tickBegins(1), Nanoseconds(54925402));  // 54925401.6 ns, rounded up
    EXPECT_EQ(clock.tickStart(3), clock.start() + tickBegins(3));
    EXPECT_EQ(clock.ticks(clock.tickStart(3)), 3u);
    EXPECT_EQ(clock.ticks(clock.tickStart(3) - Nanoseconds(1)), 2u);
}

}  // namespace
}  // namespace vork::sdl
