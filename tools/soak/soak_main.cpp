// The soak: the whole program, headless, played by the monkey for a given
// number of frames, with the round's state checked after every frame and the
// process's memory watched. Ends through the game's own quit path.
//
//   vork_soak [--frames N] [--seed S] [--data DIR] [--word WORD]
//
// Exit code 0 when every check held, 1 when one did not, 2 on a bad option.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/dos_files.h"
#include "host/headless_host.h"
#include "memory_use.h"
#include "monkey_host.h"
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
// What the heap may grow by without counting as growth: the C library's own
// buffers come and go.
constexpr int64_t kHeapSlack = 16 * 1024;
constexpr int64_t kResidentSlack = 1024 * 1024;

struct Samples {
    bool started = false;
    soak::MemoryUse first;
    soak::MemoryUse last;
    int64_t heapHighest = 0;
    int64_t residentHighest = 0;
    int64_t count = 0;
};
Samples samples;

void onFrame(int64_t frame) {
    if (frame % kSampleEvery != 0) return;
    const soak::MemoryUse m = soak::memoryUse();
    if (!samples.started) {
        samples.first = m;
        samples.started = true;
    }
    samples.last = m;
    samples.heapHighest = std::max(samples.heapHighest, m.heapInUse);
    samples.residentHighest = std::max(samples.residentHighest, m.resident);
    ++samples.count;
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
    static std::string word;
    for (int i = 1; i < argc; ++i) {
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
        ++i;
    }

    // The game's own check after every frame, on top of the monkey's.
    setenv("VORK_CHECK_STATE", "1", 1);
    if (!stateCheckingOn()) {
        std::fprintf(stderr, "vork_soak: the round's state check is not on\n");
        return 1;
    }

    DosDirectories dirs;
    dirs.current = data;
    dirs.driveC = dirs.current.parent_path();
    setDosDirectories(dirs);
    commandWord = word.c_str();

    HeadlessOptions options;
    options.maxTicks = 0xFFFFFFFFu;  // only the frame count ends the run
    std::string error;
    std::unique_ptr<Host> headless = makeHeadlessHost(options, error);
    if (!headless) {
        std::fprintf(stderr, "vork_soak: %s\n", error.c_str());
        return 1;
    }
    soak::MonkeyHost monkey(std::move(headless), static_cast<uint32_t>(seed), frames, &onFrame);

    const auto started = std::chrono::steady_clock::now();
    setHost(&monkey);
    const int exitCode = runProgram();
    const uint32_t ticks = monkey.ticks();
    setHost(nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const soak::SoakCounts& c = monkey.counts();
    const int64_t heapGrowth = samples.last.heapInUse - samples.first.heapInUse;
    const int64_t residentGrowth = samples.last.resident - samples.first.resident;
    std::printf("\nsoak: seed %lld, command word \"%s\"\n", seed, word.c_str());
    std::printf("  frames          %lld in %lld rounds, %lld waves cleared, highest level %d\n",
                static_cast<long long>(c.frames), static_cast<long long>(c.rounds),
                static_cast<long long>(c.wavesCleared), c.highestLevel);
    std::printf(
        "  rounds ended    %lld by the Payload landing, %lld with no column left, %lld "
        "with Esc\n",
        static_cast<long long>(c.payloadLanded), static_cast<long long>(c.plantsLost),
        static_cast<long long>(c.abandoned));
    std::printf("  session best    %d\n", session.sessionBest);
    std::printf("  game time       %.1f hours (%u ticks) in %.1f s: %.0f frames/s\n",
                ticks * 65536.0 / 1193182.0 / 3600.0, ticks, seconds, c.frames / seconds);
    std::printf("  state checks    %lld, faults %lld\n", static_cast<long long>(c.stateChecks),
                static_cast<long long>(c.stateFaults));
    std::printf(
        "  heap in use     %.3f MiB at frame %lld, %.3f MiB at the end (%+lld bytes), "
        "highest %.3f MiB\n",
        mib(samples.first.heapInUse), static_cast<long long>(kSampleEvery),
        mib(samples.last.heapInUse), static_cast<long long>(heapGrowth), mib(samples.heapHighest));
    std::printf("  resident        %.1f MiB at frame %lld, %.1f MiB at the end, peak %.1f MiB\n",
                mib(samples.first.resident), static_cast<long long>(kSampleEvery),
                mib(samples.last.resident), mib(soak::peakResident()));

    bool ok = true;
    const auto failed = [&ok](const std::string& why) {
        std::printf("FAILED: %s\n", why.c_str());
        ok = false;
    };
    if (exitCode != 0) failed("the program ended with exit code " + std::to_string(exitCode));
    if (c.frames < frames) failed("the program ended before the last frame");
    if (c.stateFaults > 0) failed("the round's state left its values at " + c.firstFault);
    if (samples.count >= 2 && heapGrowth > kHeapSlack) failed("the heap grew");
    if (samples.count >= 2 && residentGrowth > kResidentSlack) failed("the resident set grew");
    if (ok) std::printf("soak: passed\n");
    return ok ? 0 : 1;
}
