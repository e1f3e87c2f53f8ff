// How long from a sound effect's request until its first sample leaves the
// SDL back end's audio callback: the tone clock's first step plus the wait
// for the device's next buffer (none when the request wakes a device resting
// in silence). Run it with a real device, or with SDL_AUDIODRIVER=disk
// (which plays in real time into a file) where there is none; the buffer
// itself (256 frames, 5.8 ms) still has to play out after. Between sounds
// it waits in the host's passes and polls, as the game does.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "sound/sound_effects.h"
#include "sound/tone_player.h"

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<int64_t> firstSoundNs{0};

void measuringRenderer(int16_t* samples, int count) {
    vork::renderTones(samples, count);
    if (firstSoundNs.load() != 0) return;
    for (int i = 0; i < count; ++i) {
        if (samples[i] != 0) {
            firstSoundNs.store(Clock::now().time_since_epoch().count());
            return;
        }
    }
}

}  // namespace

int main() {
    auto host = vork::makeSdlHost({});
    vork::setHost(host.get());
    if (!host->startAudio(measuringRenderer)) {
        std::puts("no audio device");
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < 40; ++i) {
        for (int pass = 0; pass < (300 + 7 * i) * vork::kPassesPerSecond / 1000; ++pass)
            host->pass();
        firstSoundNs.store(0);
        const int64_t t0 = Clock::now().time_since_epoch().count();
        vork::ShotSound();
        while (firstSoundNs.load() == 0) host->poll();
        ms.push_back((firstSoundNs.load() - t0) / 1e6);
        while (vork::tonesPlaying()) host->poll();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("request to first sample: min %.2f ms, median %.2f ms, max %.2f ms (%zu runs)\n",
                ms.front(), ms[ms.size() / 2], ms.back(), ms.size());
    vork::setHost(nullptr);
    return 0;
}
