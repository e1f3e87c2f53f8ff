// The soak: rounds played one after another by the monkey on the headless
// host, between the game's own start-up and its quit path, with the round's
// state checked after every frame and the process's memory watched.
//
//   vork_soak [--frames N] [--seed S] [--data DIR] [--word WORD]
//
// Exit code 0 when every check held, 1 when one did not, 2 on a bad option.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/headless/headless_host.h"
#include "host/host.h"
#include "memory_use.h"
#include "monkey_host.h"
#include "round/flyer_payload.h"
#include "round/frame_loop.h"
#include "round/round_end.h"
#include "round/round_setup.h"
#include "round/round_state.h"
#include "round/session.h"
#include "round/state_check.h"
#include "shell/program.h"

#ifndef VORK_BUILD_DATA_DIR
#define VORK_BUILD_DATA_DIR "share/vork"
#endif

namespace {

using namespace vork;

// Memory is sampled this often, from the first sample on (by then the first
// rounds have run and everything the game keeps has been made).
constexpr int64_t kSampleEvery = 20000;
// What the heap may grow by without counting as growth.
constexpr int64_t kHeapSlack = 16 * 1024;
constexpr int64_t kResidentSlack = 1024 * 1024;

struct Counts {
    int64_t frames = 0;
    int64_t rounds = 0;
    int64_t payloadLanded = 0, plantsLost = 0, abandoned = 0;  // how the rounds ended
    int64_t wavesCleared = 0;
    int highestLevel = 0;
    int highestDropSpeed = 0;
    int64_t stateFaults = 0;
    std::string firstFault;
};

struct Samples {
    int64_t count = 0;
    soak::MemoryUse first;
    soak::MemoryUse last;
    int64_t heapHighest = 0;
};

Counts counts;
Samples samples;

void afterFrame(const RoundState& rs, int previousLevel) {
    ++counts.frames;
    const std::string faults = roundStateFaults(rs, session);
    if (!faults.empty()) {
        if (counts.stateFaults == 0)
            counts.firstFault = "frame " + std::to_string(counts.frames) + ":\n" + faults;
        ++counts.stateFaults;
    }
    if (rs.level > previousLevel) ++counts.wavesCleared;
    counts.highestLevel = std::max<int>(counts.highestLevel, rs.level);
    counts.highestDropSpeed = std::max<int>(counts.highestDropSpeed, rs.dropSpeed);
    if (counts.frames % kSampleEvery == 0) {
        const soak::MemoryUse m = soak::memoryUse();
        if (samples.count++ == 0) samples.first = m;
        samples.last = m;
        samples.heapHighest = std::max(samples.heapHighest, m.heapInUse);
    }
}

// One round as the title menu's first entry plays it, frame by frame.
void playOneRound() {
    RoundState& rs = roundState;
    setupRound(rs);
    for (;;) {
        const int level = rs.level;
        const bool ends = runFrame(rs);
        afterFrame(rs, level);
        if (ends) break;
    }
    endRound(rs);
    ++counts.rounds;
    if (rs.payloadY == kPayloadLanded)
        ++counts.payloadLanded;
    else if (rs.roundOver)
        ++counts.plantsLost;
    else
        ++counts.abandoned;
}

// Start-up, rounds until the frames are done, and the quit path, the way
// runProgram does it; a signal or a closed window also ends in the quit.
int play(int64_t frames) {
    int exitCode = 0;
    try {
        try {
            startUp();
            while (counts.frames < frames) playOneRound();
            shutdown();
        } catch (const QuitRequest&) {
            shutdown();
        }
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    return exitCode;
}

bool numberArg(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out > 0;
}

double mib(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    long long frames = 1000000;
    long long seed = 1;
    std::string data = VORK_BUILD_DATA_DIR;
    std::string word;
    // Options come in pairs: a name and its value.
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (a == "--frames" && hasValue && numberArg(argv[i + 1], n)) {
            frames = n;
        } else if (a == "--seed" && hasValue && numberArg(argv[i + 1], n)) {
            seed = n;
        } else if (a == "--data" && hasValue) {
            data = argv[i + 1];
        } else if (a == "--word" && hasValue) {
            word = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--seed S] [--data DIR] [--word WORD]\n",
                         argv[0]);
            return 2;
        }
    }

    setUpGame({data, {}, word});

    HeadlessOptions options;
    options.maxTicks = 0xFFFFFFFFu;  // only the frame count ends the run
    std::string error;
    std::unique_ptr<Host> headless = makeHeadlessHost(options, error);
    if (!headless) {
        std::fprintf(stderr, "vork_soak: %s\n", error.c_str());
        return 1;
    }
    soak::MonkeyHost monkey(std::move(headless), static_cast<uint32_t>(seed));

    const auto started = std::chrono::steady_clock::now();
    setHost(&monkey);
    const int exitCode = play(frames);
    const uint32_t ticks = monkey.ticks();
    setHost(nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const int64_t heapGrowth = samples.last.heapInUse - samples.first.heapInUse;
    const int64_t residentGrowth = samples.last.resident - samples.first.resident;
    const auto ll = [](int64_t v) { return static_cast<long long>(v); };
    std::printf("\nsoak: seed %lld, command word \"%s\"\n", seed, word.c_str());
    std::printf("  frames          %lld in %lld rounds, %lld waves cleared\n", ll(counts.frames),
                ll(counts.rounds), ll(counts.wavesCleared));
    std::printf(
        "  rounds ended    %lld by the Payload landing, %lld with no column left, %lld "
        "with Esc\n",
        ll(counts.payloadLanded), ll(counts.plantsLost), ll(counts.abandoned));
    std::printf("  highest         level %d, drop speed %d, session best %d\n", counts.highestLevel,
                counts.highestDropSpeed, session.sessionBest);
    std::printf("  game time       %.1f hours (%u ticks) in %.1f s: %.0f frames/s\n",
                ticks * static_cast<double>(kTimerCountsPerTick) /
                    static_cast<double>(kTimerHertz) / 3600.0,
                ticks, seconds, counts.frames / seconds);
    std::printf("  state checks    %lld, after every frame; faults %lld\n", ll(counts.frames),
                ll(counts.stateFaults));
    std::printf(
        "  heap in use     %.3f MiB at frame %lld, %.3f MiB at the end (%+lld bytes), "
        "highest %.3f MiB\n",
        mib(samples.first.heapInUse), ll(kSampleEvery), mib(samples.last.heapInUse), ll(heapGrowth),
        mib(samples.heapHighest));
    std::printf("  resident        %.1f MiB at frame %lld, %.1f MiB at the end, peak %.1f MiB\n",
                mib(samples.first.resident), ll(kSampleEvery), mib(samples.last.resident),
                mib(soak::peakResident()));

    bool ok = true;
    const auto failed = [&ok](const std::string& why) {
        std::printf("FAILED: %s\n", why.c_str());
        ok = false;
    };
    if (exitCode != 0) failed("the program ended with exit code " + std::to_string(exitCode));
    if (counts.frames < frames) failed("the program ended before the last frame");
    if (counts.stateFaults > 0) failed("the round's state left its values at " + counts.firstFault);
    if (samples.count >= 2 && heapGrowth > kHeapSlack) failed("the heap grew");
    if (samples.count >= 2 && soak::residentShowsGrowth() && residentGrowth > kResidentSlack)
        failed("the resident set grew");
    if (ok) std::printf("soak: passed\n");
    return ok ? 0 : 1;
}
