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

    // Runs waits for about `ms`; returns the wall time the stream had.
    double runFor(Host& h, Clock::time_point started, int ms) {
        const uint32_t until = h.ticks() + static_cast<uint32_t>(ms * 1193182ll / 65536 / 1000);
        while (h.ticks() < until) h.waitForTick(h.ticks() + 1);
        h.poll();
        return std::chrono::duration<double>(Clock::now() - started).count();
    }
};

TEST_F(Audio, DummyDriverIsNotAudibleButTheRendererKeepsTime) {
    Host& h = makeHost();
    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(h.startAudio(&countSamples));
    const double seconds = runFor(h, before, 500);
    const double expected = seconds * kAudioRate;
    // Every sample whose time has come, and none ahead of time.
    EXPECT_LE(samplesAsked.load(), static_cast<int64_t>(expected) + 1);
    EXPECT_GE(samplesAsked.load(), static_cast<int64_t>(expected) - 0.06 * kAudioRate);
    EXPECT_LE(largestRequest.load(), 512);
}

TEST_F(Audio, NoDeviceAtAllIsNotAnError) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    Host& h = makeHost();
    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(h.startAudio(&countSamples));
    const double seconds = runFor(h, before, 200);
    EXPECT_GE(samplesAsked.load(), static_cast<int64_t>((seconds - 0.06) * kAudioRate));
}

TEST_F(Audio, SilentStreamRunsInPollsAndPassesWithVideoOpen) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    EXPECT_FALSE(h.startAudio(&countSamples));
    for (int i = 0; i < 14; ++i) h.pass();  // 0.2 s
    const int64_t afterPasses = samplesAsked.load();
    EXPECT_GE(afterPasses, kAudioRate / 5 - 1000);
    for (int i = 0; i < 20; ++i) h.poll();
    EXPECT_GT(samplesAsked.load(), afterPasses);
}

}  // namespace
}  // namespace vork::test
