// The speaker's stream: without an audible device the renderer still runs
// on the game thread, sample for sample with wall time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "host/host.h"
#include "sdl_test_env.h"

namespace vork::test {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int64_t> samplesAsked{0};
std::atomic<int> largestRequest{0};

void countSamples(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = 1234;
    samplesAsked += count;
    if (count > largestRequest) largestRequest = count;
}

class Audio : public SdlHostTest {
protected:
    void SetUp() override {
        SdlHostTest::SetUp();
        samplesAsked = 0;
        largestRequest = 0;
    }

    // The samples whose time had come at some moment between `from` and
    // `to`, counted from a stream started between `startBefore` and
    // `startAfter`: the fewest and the most the stream may have asked for.
    static int64_t fewest(Clock::time_point startAfter, Clock::time_point from) {
        return static_cast<int64_t>(seconds(from - startAfter) * kAudioRate) - 1;
    }
    static int64_t most(Clock::time_point startBefore, Clock::time_point to) {
        return static_cast<int64_t>(seconds(to - startBefore) * kAudioRate) + 1;
    }
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    // Runs tick waits for about `ms`, then one poll; returns the moment the
    // poll began: the stream has caught up to it at least once it returns.
    static Clock::time_point runFor(Host& h, int ms) {
        const uint32_t until = h.ticks() + static_cast<uint32_t>(ms * 1193182ll / 65536 / 1000);
        while (h.ticks() < until) h.waitForTick(h.ticks() + 1);
        const Clock::time_point polled = Clock::now();
        h.poll();
        return polled;
    }
};

// Every sample whose time has come, and none ahead of time.
TEST_F(Audio, DummyDriverIsNotAudibleButTheRendererKeepsTime) {
    Host& h = makeHost();
    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(h.startAudio(&countSamples));
    const Clock::time_point started = Clock::now();
    const Clock::time_point polled = runFor(h, 500);
    const Clock::time_point after = Clock::now();
    EXPECT_GE(samplesAsked.load(), fewest(started, polled));
    EXPECT_LE(samplesAsked.load(), most(before, after));
    EXPECT_LE(largestRequest.load(), 512);
}

TEST_F(Audio, NoDeviceAtAllIsNotAnError) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    Host& h = makeHost();
    EXPECT_FALSE(h.startAudio(&countSamples));
    const Clock::time_point started = Clock::now();
    const Clock::time_point polled = runFor(h, 200);
    EXPECT_GE(samplesAsked.load(), fewest(started, polled));
}

TEST_F(Audio, SilentStreamRunsInPollsAndPassesWithVideoOpen) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    EXPECT_FALSE(h.startAudio(&countSamples));
    const Clock::time_point started = Clock::now();
    for (int i = 0; i < 13; ++i) h.pass();  // 13/70 s at least
    const Clock::time_point lastPass = Clock::now();
    h.pass();
    const int64_t afterPasses = samplesAsked.load();
    EXPECT_GE(afterPasses, fewest(started, lastPass));
    for (int i = 0; i < 20; ++i) h.poll();
    EXPECT_GT(samplesAsked.load(), afterPasses);
}

}  // namespace
}  // namespace vork::test
