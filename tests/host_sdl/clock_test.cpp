// The host's tick count follows wall time, and its waits last as long as
// they should: never shorter, and a late pass does not rush to catch up.
// Everything here holds however slow or busy the machine is: the waits are
// counted against the host's own ticks, never timed from above. How soon a
// wait ends (a tick already past, a key or the end of a sound in a poll) is
// measured by bench/sdl_waits.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/sdl/tick_clock.h"
#include "sdl_test_env.h"
#include "thread_view.h"

namespace vork::test {
namespace {

using Clock = std::chrono::steady_clock;

using HostClock = SdlHostTest;

void silence(int16_t* samples, int count) { std::fill(samples, samples + count, 0); }

TEST_F(HostClock, TicksFollowWallTimeFromTheStart) {
    const Clock::time_point before = Clock::now();
    Host& h = makeHost();
    const Clock::time_point after = Clock::now();
    // The count lies between what the earliest and latest possible start give.
    const uint32_t first = h.ticks();
    EXPECT_LE(first, sdl::ticksAfter(Clock::now() - before));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point readBefore = Clock::now();
    const uint32_t t = h.ticks();
    const Clock::time_point readAfter = Clock::now();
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
    // A tick already past returns at once: the thread never sleeps in it.
    h.waitForTick(0);
    const long slept = voluntarySwitches();
    for (int i = 0; i < 100; ++i) h.waitForTick(0);
    EXPECT_EQ(voluntarySwitches(), slept);
}

// Passes come 70 a second, and never faster, however late any of them
// returns: counted against the host's own ticks, no more passes end within
// 18 ticks than fit in them (69.2 passes). After a wait far longer than a
// pass, the schedule starts afresh; one that hurried to catch up on the 21
// passes it missed would fit many more.
TEST_F(HostClock, PassesNeverOutrunTheTicks) {
    constexpr uint32_t kSpan = 18;            // ticks
    for (const uint32_t lateBy : {0u, 6u}) {  // 6 ticks: 21 passes late
        SCOPED_TRACE(lateBy);
        Host& h = makeHost();
        ASSERT_TRUE(h.openVideo());
        if (lateBy > 0) {
            h.pass();
            h.waitForTick(h.ticks() + lateBy);
        }
        // Every pass below starts after tick `from` began; each ends a pass
        // after the one before at the earliest.
        const uint32_t from = h.ticks() + 1;
        h.waitForTick(from);
        int64_t passes = 0;
        while (h.ticks() < from + kSpan) {
            h.pass();
            ++passes;
        }
        // All but the last ended before tick from + kSpan began.
        EXPECT_LE((passes - 1) * kTimerHertz,
                  int64_t{kSpan} * kTimerCountsPerTick * kPassesPerSecond)
            << passes << " passes in " << kSpan << " ticks";
        host_.reset();
    }
}

// A busy poll for a flag that only a key can set sleeps instead of spinning:
// after the loop's first turn, a turn with nothing to handle lasts its whole
// quarter of a second, so no more than five end within 19 ticks (1.04 s).
TEST_F(HostClock, QuietPollTurnsSleepAQuarterOfASecond) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.startAudio(&silence);
    h.pass();
    h.poll();  // the loop's first turn, which looks again soon
    const uint32_t from = h.ticks();
    int64_t turns = 0;
    while (h.ticks() < from + 19) {
        h.poll();
        ++turns;
    }
    // Turns 1 to turns - 1 began after tick `from` and ended before tick
    // from + 19: 250 ms each.
    EXPECT_LE((turns - 1) * 250 * kTimerHertz, int64_t{19} * kTimerCountsPerTick * 1000)
        << turns << " turns in 19 ticks";
}

}  // namespace
}  // namespace vork::test
