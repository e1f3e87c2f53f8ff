// The speaker's stream: an SDL audio device that calls the renderer, or,
// when no device plays, the renderer called on the game thread as time
// passes so that the tone player keeps its timing in silence.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "host/host.h"
#include "host/sdl/tick_clock.h"

namespace vork::sdl {

constexpr int kDeviceBufferFrames = 256;  // about 5.8 ms: effects start without lag

class AudioOut {
public:
    AudioOut() = default;
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;
    ~AudioOut() { stop(); }

    // True when a device plays the stream. A second start changes nothing.
    bool start(AudioRenderer renderer, WallClock::time_point now);
    void stop();
    // The stream went to a driver that nobody hears because SDL_AUDIODRIVER
    // named it (SDL's dummy driver): silence chosen.
    bool inaudibleDriverAsked() const { return inaudibleAsked_; }

    // Without a device: renders, and throws away, every sample whose time
    // has come since the stream started.
    void catchUp(WallClock::time_point now);

    // Whether any sample rendered (by the device or by catchUp) since the
    // last call was not silence: a sound is playing, and its end may come at
    // any moment. The speaker is silent between sounds.
    bool soundedSinceAsked() { return sounded_.exchange(false, std::memory_order_relaxed); }
    // How long a device's buffer lasts: the stream's state can change once
    // per buffer at most.
    Nanoseconds bufferTime() const;

private:
    static void SDLCALL fill(void* userdata, Uint8* stream, int len);

    AudioRenderer renderer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool audioInit_ = false;
    bool silent_ = false;  // the game thread renders
    bool inaudibleAsked_ = false;
    WallClock::time_point silentStart_;
    uint64_t silentDone_ = 0;  // samples rendered on the game thread
    std::vector<int16_t> scratch_;
    std::atomic<bool> sounded_{false};
    int deviceFrames_ = kDeviceBufferFrames;
};

}  // namespace vork::sdl
