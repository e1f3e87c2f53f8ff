// The CPU cost of one round frame. A benchmark, not a test: it asserts
// nothing and runs only when asked for:
//   round_tests --gtest_also_run_disabled_tests --gtest_filter='*FrameCost*'
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "round/frame_loop.h"
#include "round/round_setup.h"
#include "round/state_check.h"
#include "round_fixture.h"

namespace vork::test {
namespace {

using FrameCost = RoundTest;

TEST_F(FrameCost, DISABLED_OneRoundFrame) {
    // The speaker's stream is the host's work, on its own thread in a real
    // run: leave it out. Effects are still requested.
    host.detachAudio();
    session.soundOn = 1;
    setupRound(rs);
    rs.spawnOdds = 1;  // every Drop out, the Flyer and the Payload on the way
    keyState.spaceDown = 1;
    keyState.leftShiftDown = 1;
    constexpr int kFrames = 200000;
    int rounds = 0;
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        // Sweep the Crosshair back and forth so the Shots land everywhere.
        const bool right = (i / 50) % 2 == 0;
        keyState.directionKeyDown[6][2] = right ? 1 : 0;
        keyState.directionKeyDown[4][2] = right ? 0 : 1;
        keyState.directionKeyDown[8][2] = (i / 30) % 2 == 0 ? 1 : 0;
        keyState.directionKeyDown[2][2] = (i / 30) % 2 == 0 ? 0 : 1;
        if (runFrame(rs)) {
            ++rounds;
            setupRound(rs);
            rs.spawnOdds = 1;
        }
        checkRoundState(rs, session);
    }
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("one round frame: %.2f us CPU, %.2f us wall (%d frames, %d rounds lost)\n",
                cpu / kFrames * 1e6, wall / kFrames * 1e6, kFrames, rounds);
}

}  // namespace
}  // namespace vork::test
