// Headless play at full speed: rounds one after another on the headless
// host, with its virtual clock, its script reader and the speaker rendered
// sample for sample, from the round's setup to the end of its round-over
// screen. The script steers, fires and starts nothing else; each round ends
// when its plants or its Payload are lost. Frames per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game_setup.h"
#include "host/headless/headless_host.h"
#include "round/frame_loop.h"
#include "round/round_end.h"
#include "round/round_setup.h"
#include "round/round_state.h"

namespace vork::bench {
namespace {

constexpr int64_t kFrames = 200000;

// Fire every 9 ticks, the Crosshair swept sideways and up and down.
std::string playScript(int64_t ticks) {
    std::string s;
    for (int64_t t = 1; t < ticks; t += 9) {
        const std::string at = std::to_string(t);
        if (t % 54 == 1) s += at + " down KP6\n" + at + " up KP4\n";
        if (t % 54 == 28) s += at + " down KP4\n" + at + " up KP6\n";
        if (t % 36 == 1) s += at + " down KP8\n" + at + " up KP2\n";
        if (t % 36 == 19) s += at + " down KP2\n" + at + " up KP8\n";
        s += at + " down Space\n" + at + ".5 up Space\n";
    }
    return s;
}

void BM_HeadlessFrames(benchmark::State& state) {
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("vork-bench-" + std::to_string(getpid()));
    {
        // Rounds take about 1.5 ticks for each frame they run.
        std::FILE* f = std::fopen(script.c_str(), "w");
        const std::string text = playScript(kFrames * 2);
        const bool written =
            f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (f != nullptr) std::fclose(f);
        if (!written) {
            state.SkipWithError("cannot write the script");
            return;
        }
    }
    int64_t frames = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        HeadlessOptions options;
        options.scriptPath = script.string();
        options.maxTicks = 0xFFFFFFFFu;
        std::string error;
        std::unique_ptr<Host> host = makeHeadlessHost(options, error);
        if (!host) {
            state.SkipWithError(error.c_str());
            break;
        }
        setHost(host.get());
        prepareGame(true);
        frames = 0;
        rounds = 0;
        while (frames < kFrames) {
            setupRound(roundState);
            do {
                ++frames;
            } while (!runFrame(roundState));
            endRound(roundState);
            ++rounds;
        }
        setHost(nullptr);
    }
    std::filesystem::remove(script);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["rounds"] = static_cast<double>(rounds);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(frames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vork::bench
