// One round frame: every step from the tick wait to the copy of the finished
// picture into page 0, on a host that costs nothing. The player sweeps the
// Crosshair about and fires whenever the Shot is ready, so that Shots, hits,
// burning columns, the Flyer and the Payload all take their share.
#include <benchmark/benchmark.h>

#include "bench_host.h"
#include "game_setup.h"
#include "input/keyboard.h"
#include "round/frame_loop.h"
#include "round/round_setup.h"
#include "round/round_state.h"

namespace vork::bench {
namespace {

void steer(int64_t frame) {
    const bool right = (frame / 50) % 2 == 0;
    const bool up = (frame / 30) % 2 == 0;
    keyState.directionKeyDown[6][2] = right ? 1 : 0;
    keyState.directionKeyDown[4][2] = right ? 0 : 1;
    keyState.directionKeyDown[8][2] = up ? 1 : 0;
    keyState.directionKeyDown[2][2] = up ? 0 : 1;
    keyState.spaceDown = 1;
    keyState.leftShiftDown = 1;
}

void BM_RoundFrame(benchmark::State& state) {
    QuietHost host;
    setHost(&host);
    prepareGame(false);
    setupRound(roundState);
    int64_t frame = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        steer(frame++);
        if (runFrame(roundState)) {
            state.PauseTiming();
            ++rounds;
            setupRound(roundState);
            state.ResumeTiming();
        }
    }
    state.counters["rounds"] = static_cast<double>(rounds);
    setHost(nullptr);
}
BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vork::bench
