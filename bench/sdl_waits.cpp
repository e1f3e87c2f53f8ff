// How long the SDL back end's waits last, on SDL's dummy video and audio
// drivers (as the host's tests run them; the end of a sound on the disk
// driver), by the wall clock: a wait for a
// tick already past, the pass rate, the passes after a long wait, a busy
// poll's first and quiet turns, and how soon a key or the end of a sound ends
// a poll. The tests check only what holds on any machine (tests/host_sdl);
// the delays are measured here, never judged.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Spread {
    double median = 0;
    double most = 0;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

void silence(int16_t* samples, int count) { std::fill(samples, samples + count, 0); }

std::atomic<int> soundLeft{0};
std::atomic<int64_t> soundEndedAt{0};

void shortSound(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) {
        const int left = soundLeft.load();
        samples[i] = 0;
        if (left <= 0) continue;
        samples[i] = (left / 50) % 2 == 0 ? 4000 : -4000;
        soundLeft.store(left - 1);
        if (left == 1) soundEndedAt.store(Clock::now().time_since_epoch().count());
    }
}

void pushSpace() {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&e);
}

std::unique_ptr<vork::Host> openHost() {
    auto host = vork::makeSdlHost({});
    if (!host->openVideo()) {
        std::fprintf(stderr, "sdl_waits: no video on the dummy driver\n");
        std::exit(1);
    }
    return host;
}

void pastTick() {
    auto host = openHost();
    std::vector<double> us;
    for (int i = 0; i < 1000; ++i) {
        const Clock::time_point t = Clock::now();
        host->waitForTick(0);
        us.push_back(msSince(t) * 1000);
    }
    const Spread s = spread(us);
    std::printf("a wait for a tick already past: median %.1f us, at most %.1f us (1000 waits)\n",
                s.median, s.most);
}

void passes() {
    auto host = openHost();
    const Clock::time_point t = Clock::now();
    for (int i = 0; i < 140; ++i) host->pass();
    std::printf("passes: %.2f a second (140 passes)\n", 140 * 1000 / msSince(t));

    host->pass();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // 21 passes late
    const Clock::time_point late = Clock::now();
    for (int i = 0; i < 7; ++i) host->pass();
    std::printf("7 passes after being 21 late: %.1f ms (a fresh schedule: 100 ms)\n",
                msSince(late));
}

void quietPolls() {
    auto host = openHost();
    host->startAudio(&silence);
    std::vector<double> first;
    for (int i = 0; i < 10; ++i) {
        host->pass();
        const Clock::time_point t = Clock::now();
        host->poll();
        first.push_back(msSince(t));
    }
    int turns = 0;
    const Clock::time_point t = Clock::now();
    while (msSince(t) < 2000) {
        host->poll();
        ++turns;
    }
    const Spread s = spread(first);
    std::printf("a poll loop's first turn: median %.1f ms, at most %.1f ms (10 loops)\n", s.median,
                s.most);
    std::printf("quiet poll turns: %.1f a second (2 s)\n", turns * 1000 / msSince(t));

    std::vector<double> key;
    for (int i = 0; i < 20; ++i) {
        host->poll();  // a quiet turn comes next
        std::atomic<int64_t> pushedAt{0};
        std::thread presser([&pushedAt, i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40 + 7 * i));
            pushedAt.store(Clock::now().time_since_epoch().count());
            pushSpace();
        });
        host->poll();
        const int64_t returned = Clock::now().time_since_epoch().count();
        presser.join();
        key.push_back(static_cast<double>(returned - pushedAt.load()) / 1e6);
    }
    const Spread k = spread(key);
    std::printf(
        "a key to the end of the quiet poll turn it lands in: median %.2f ms, at most "
        "%.2f ms (20 keys)\n",
        k.median, k.most);
}

// On SDL's disk driver, which plays the stream on an audio thread at a
// device's pace (into /dev/null here), as a sound card does.
void soundEnds() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    auto host = openHost();
    host->startAudio(&shortSound);
    std::vector<double> late;
    for (int i = 0; i < 10; ++i) {
        host->pass();
        soundEndedAt.store(0);
        soundLeft.store(vork::kAudioRate * 3 / 10);  // 0.3 s, started just before the loop
        while (soundEndedAt.load() == 0) host->poll();
        late.push_back(
            static_cast<double>(Clock::now().time_since_epoch().count() - soundEndedAt.load()) /
            1e6);
    }
    const Spread s = spread(late);
    std::printf(
        "the end of a sound to the end of the poll loop waiting for it: median %.2f ms, at "
        "most %.2f ms (10 sounds)\n",
        s.median, s.most);
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pastTick();
    passes();
    quietPolls();
    soundEnds();
    return 0;
}
