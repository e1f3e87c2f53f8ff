#include <gtest/gtest.h>

#include "host/windows/controllers.h"
#include "host/windows/tick_clock.h"

namespace vork::windows {
namespace {

TEST(TickClock, TicksFollowThePerformanceCounterWithoutDrift) {
    // Counter rates seen on real machines: 10 MHz (Windows 10 on), the
    // 3.579545 MHz of the ACPI timer, and a TSC-like rate.
    for (const int64_t frequency : {int64_t{10000000}, int64_t{3579545}, int64_t{2900000000}}) {
        EXPECT_EQ(ticksAfter(0, frequency), 0u);
        EXPECT_EQ(ticksAfter(-5, frequency), 0u);
        for (const uint32_t tick : {1u, 18u, 1092u, 1573040u, 0xFFFFFFF0u}) {
            const int64_t begins = tickBegins(tick, frequency);
            EXPECT_EQ(ticksAfter(begins, frequency), tick) << frequency;
            EXPECT_EQ(ticksAfter(begins - 1, frequency), tick - 1) << frequency;
        }
        // One hour is 65543.8 ticks, however the counter runs.
        EXPECT_EQ(ticksAfter(3600 * frequency, frequency), 65543u) << frequency;
    }
}

TEST(Controllers, AxesMapOntoTheGamesRange) {
    EXPECT_EQ(axisFromRange(0, 0, 65535), -32768);
    EXPECT_EQ(axisFromRange(65535, 0, 65535), 32767);
    EXPECT_EQ(axisFromRange(32767, 0, 65535), -1);
    EXPECT_EQ(axisFromRange(500, 0, 1000), -1);
    EXPECT_EQ(axisFromRange(2000, 0, 1000), 32767);
    EXPECT_EQ(axisFromRange(10, 10, 10), 0) << "a range of nothing reads centred";
    EXPECT_EQ(downwardsAxis(32767), -32767);
    EXPECT_EQ(downwardsAxis(-32768), 32767);
    EXPECT_EQ(downwardsAxis(0), 0);
}

}  // namespace
}  // namespace vork::windows
