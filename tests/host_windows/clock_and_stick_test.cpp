/*
 * Checks that ticks count from a clock's own start, and that raw stick readings scale to signed
 * 16-bit axes.
 */
#include <gtest/gtest.h>

#include "host/windows/controllers.h"
#include "host/windows/tick_clock.h"

namespace vork::windows {
namespace {

// The tick rule itself is tested in tests/host/bios_ticks_test.cpp.
TEST(TickClock, CountsTicksFromItsOwnStart) {
    const TickClock clock;
    const int64_t start = clock.tickStart(0);
    EXPECT_EQ(clock.ticks(start), 0u);
    EXPECT_EQ(clock.ticks(start - 5), 0u);
    EXPECT_EQ(clock.tickStart(18) - start, tickBegins(18, clock.frequency()));
    EXPECT_EQ(clock.ticks(clock.tickStart(3)), 3u);
    // One count short of a tick's start still belongs to the tick before.
    EXPECT_EQ(clock.ticks(clock.tickStart(3) - 1), 2u);
}

TEST(Controllers, AxesMapOntoTheGamesRange) {
    EXPECT_EQ(axisFromRange(0, 0, 65535), -32768);
    EXPECT_EQ(axisFromRange(65535, 0, 65535), 32767);
    EXPECT_EQ(axisFromRange(32767, 0, 65535), -1);
    // Halfway is 32767.5 steps above -32768; the half is dropped, giving -1.
    EXPECT_EQ(axisFromRange(500, 0, 1000), -1);
    EXPECT_EQ(axisFromRange(2000, 0, 1000), 32767);
    EXPECT_EQ(axisFromRange(10, 10, 10), 0) << "a range of nothing reads centred";
    EXPECT_EQ(downwardsAxis(32767), -32767);
    // Plain negation would give 32768, one past the 16-bit maximum, so the result stops at 32767.
    EXPECT_EQ(downwardsAxis(-32768), 32767);
    EXPECT_EQ(downwardsAxis(0), 0);
}

}  // namespace
}  // namespace vork::windows
