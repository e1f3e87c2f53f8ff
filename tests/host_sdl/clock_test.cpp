// The host's tick count follows wall time, and its waits last as long as
// they should: never shorter, and a late pass does not rush to catch up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/sdl/tick_clock.h"
#include "sdl_test_env.h"

namespace vork::test {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using Clock = std::chrono::steady_clock;

using HostClock = SdlHostTest;

TEST_F(HostClock, TicksFollowWallTimeFromTheStart) {
    const Clock::time_point before = Clock::now();
    Host& h = makeHost();
    const Clock::time_point after = Clock::now();
    EXPECT_LE(h.ticks(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point readBefore = Clock::now();
    const uint32_t t = h.ticks();
    const Clock::time_point readAfter = Clock::now();
    // The count lies between what the earliest and latest possible start give.
    EXPECT_GE(t, sdl::ticksAfter(readBefore - after));
    EXPECT_LE(t, sdl::ticksAfter(readAfter - before));
    EXPECT_GE(t, 5u);  // 300 ms is 5.46 ticks
}

TEST_F(HostClock, WaitForTickReturnsOnceTheTickHasCome) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    for (uint32_t n : {1u, 3u}) {
        const uint32_t target = h.ticks() + n;
        h.waitForTick(target);
        EXPECT_GE(h.ticks(), target);
    }
    // A tick already past returns at once, without throwing or waiting.
    const Clock::time_point start = Clock::now();
    h.waitForTick(0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(54));
}

TEST_F(HostClock, PassesAreSeventyASecond) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.pass();  // starts the schedule
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 35; ++i) h.pass();
    // 35 passes end 35/70 s after the first, however the sleeps fall.
    EXPECT_GE(duration_cast<microseconds>(Clock::now() - start).count(), 500000 - 14286);
}

TEST_F(HostClock, LatePassesStartAFreshScheduleInsteadOfRushing) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.pass();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // 21 passes late
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 7; ++i) h.pass();
    EXPECT_GE(duration_cast<microseconds>(Clock::now() - start).count(), 7 * 14285 - 2000);
}

TEST_F(HostClock, PollIsShort) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    // A poll lasts about a millisecond: a thousand of them are over in well
    // under the 10 s that ten-millisecond polls would take.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 1000; ++i) h.poll();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
}

}  // namespace
}  // namespace vork::test
