// The host's tick count follows wall time, and its waits last as long as
// they should: never shorter, and a late pass does not rush to catch up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
    // Timed from before the pass that starts the schedule: however late any
    // pass returns on a busy machine, 36 passes cannot end before 36/70 s.
    const Clock::time_point start = Clock::now();
    h.pass();  // starts the schedule
    for (int i = 0; i < 35; ++i) h.pass();
    EXPECT_GE(duration_cast<microseconds>(Clock::now() - start).count(), 36 * 1000000 / 70);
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

// A busy poll for a flag that only a key can set sleeps instead of spinning:
// the first turn of the loop is short (a sound may just have started), the
// turns after it wake a few times a second, and a key ends a turn at once.
TEST_F(HostClock, QuietPollsSleepAndAKeyEndsOne) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.startAudio([](int16_t* samples, int count) { std::fill(samples, samples + count, 0); });
    h.pass();
    Clock::time_point start = Clock::now();
    h.poll();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150));
    int turns = 0;
    start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(1)) {
        h.poll();
        ++turns;
    }
    EXPECT_LE(turns, 10);

    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        SDL_PushEvent(&e);
    });
    start = Clock::now();
    h.poll();
    const auto took = Clock::now() - start;
    presser.join();
    EXPECT_GE(took, std::chrono::milliseconds(55));
    EXPECT_LT(took, std::chrono::milliseconds(200));
}

// A poll loop for the end of a sound ends soon after the speaker falls
// silent, as the stream is looked at after every buffer while it sounds: well
// before the 250 ms of a quiet turn (the bound is generous for a loaded machine).
std::atomic<int> soundLeft{0};
std::atomic<bool> soundEnded{false};
std::atomic<int64_t> soundEndedAtNs{0};

void renderShortSound(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) {
        const int left = soundLeft.load();
        if (left > 0) {
            samples[i] = (left / 50) % 2 == 0 ? 4000 : -4000;
            soundLeft.store(left - 1);
            if (left == 1) {
                soundEndedAtNs.store(Clock::now().time_since_epoch().count());
                soundEnded.store(true);
            }
        } else {
            samples[i] = 0;
        }
    }
}

TEST_F(HostClock, APollLoopSeesTheEndOfASoundPromptly) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.startAudio(&renderShortSound);
    h.pass();
    soundEnded.store(false);
    soundLeft.store(kAudioRate * 3 / 10);  // 0.3 s of sound, started just before the loop
    while (!soundEnded.load()) h.poll();
    const int64_t late = Clock::now().time_since_epoch().count() - soundEndedAtNs.load();
    EXPECT_LT(late, 150 * 1000000);
}

}  // namespace
}  // namespace vork::test
