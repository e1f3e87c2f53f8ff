// The page's tick clock on the browser's milliseconds.
#include "host/web/web_clock.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

TEST(WebClock, TicksRunAtTheBiosRate) {
    EXPECT_EQ(ticksAtMs(0), 0u);
    EXPECT_EQ(ticksAtMs(-5), 0u);
    EXPECT_EQ(ticksAtMs(54.9), 0u);  // a tick is 54.925 ms
    EXPECT_EQ(ticksAtMs(54.93), 1u);
    EXPECT_EQ(ticksAtMs(1000), 18u);             // 18.2 a second
    EXPECT_EQ(ticksAtMs(3600000), 65543u);       // 65543.3 an hour
    EXPECT_EQ(ticksAtMs(86400000.0), 1573042u);  // a day: no drift, no wrap
}

TEST(WebClock, ATickBeginsExactlyWhereTheCountChanges) {
    for (uint32_t t = 1; t < 2000000; t += 997) {
        EXPECT_EQ(ticksAtMs(msAtTick(t) + 0.001), t) << t;
        EXPECT_EQ(ticksAtMs(msAtTick(t) - 0.001), t - 1) << t;
    }
}

TEST(WebClock, SamplesFollowTheSameMilliseconds) {
    EXPECT_EQ(samplesAtMs(0, 44100), 0u);
    EXPECT_EQ(samplesAtMs(-1, 44100), 0u);
    EXPECT_EQ(samplesAtMs(1000, 44100), 44100u);
    EXPECT_EQ(samplesAtMs(0.5, 44100), 22u);
    EXPECT_EQ(samplesAtMs(3600000, 44100), 158760000u);
}

}  // namespace
}  // namespace vork
