// The game thread and the audio stream share the playing state and the
// buffer. Run under ThreadSanitizer (VORK_SANITIZE=thread) this shows any
// data race between them; in any build it shows that either side's changes
// reach the other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sound/sound_effects.h"
#include "support/fake_host.h"
#include "wave_analysis.h"

namespace vork {
namespace {

using Clock = std::chrono::steady_clock;

// Waits, up to a few seconds of real time, for tonesPlaying to read `value`.
bool waitForPlaying(int16_t value) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (tonesPlaying() != value) {
        if (Clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(ConcurrencyTest, GameThreadAndAudioThreadShareThePlayerSafely) {
    test::ScopedFakeHost host;
    stopTones();
    std::atomic<bool> running{true};
    std::atomic<int64_t> loudSamples{0};
    std::thread audio([&] {
        test::Samples chunk(256);
        while (running.load()) {
            renderTones(chunk.data(), static_cast<int>(chunk.size()));
            for (int16_t s : chunk)
                if (s != 0) loudSamples.fetch_add(1, std::memory_order_relaxed);
        }
    });

    // A list the audio thread plays to its end: the end comes back to us.
    ShotSound();
    EXPECT_EQ(tonesPlaying(), 1);
    EXPECT_TRUE(waitForPlaying(0));
    EXPECT_GT(loudSamples.load(), 0);

    // Effects over effects, stops in the middle, stops while idle.
    void (*effects[])() = {&PlantLostSound, &ShotSound, &PayloadLandedSound, &RoundOverSound};
    for (int i = 0; i < 2000; ++i) {
        effects[i % 4]();
        if (i % 3 == 0) stopTones();
        if (i % 7 == 0) std::this_thread::yield();
        (void)tonesPlaying();
    }
    stopTones();
    EXPECT_EQ(tonesPlaying(), 0);

    // And the player still works after all that.
    PayloadLandedSound();
    EXPECT_EQ(tonesPlaying(), 1);
    EXPECT_TRUE(waitForPlaying(0));

    running.store(false);
    audio.join();
}

}  // namespace
}  // namespace vork
