// The speaker's stream: an SDL audio device that calls the renderer, or,
// when no device plays, the renderer called on the game thread as time
// passes so that the tone player keeps its timing in silence. A device
// rests while the speaker is silent: its thread sleeps, and the game thread
// keeps the stream's time, until the next sound wakes it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "host/host.h"
#include "host/sdl/tick_clock.h"
#include "host/speaker_catch_up.h"
#include "host/speaker_rest.h"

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

    // On the game thread, every turn of a wait: without a device, or with
    // one resting, renders (and throws away) every sample whose time has
    // come; a device that has played only silence for a while rests.
    void serve(WallClock::time_point now);
    // A sound is coming: a resting device plays again from its next buffer.
    void wake();
    bool resting() const { return resting_; }

    // Whether any sample rendered (by the device or by serve) since the last
    // call was not silence: a sound is playing, and its end may come at any
    // moment. The speaker is silent between sounds.
    bool soundedSinceAsked() { return sounded_.exchange(false, std::memory_order_relaxed); }
    // How long a device's buffer lasts: the stream's state can change once
    // per buffer at most.
    Nanoseconds bufferTime() const;

private:
    static void SDLCALL fill(void* userdata, Uint8* stream, int len);
    void rest(WallClock::time_point now);

    AudioRenderer renderer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool audioInit_ = false;
    bool inaudibleAsked_ = false;
    // The game thread holds the device's lock, so its thread sleeps.
    bool resting_ = false;
    SpeakerCatchUp catchUp_;  // without a device, or while it rests
    // A sound the game thread met while the device rested, without a wake:
    // the device plays it first, so that none of it is lost.
    std::vector<int16_t> pending_;
    std::atomic<bool> sounded_{false};
    QuietCount quiet_;  // when the device rests (host/speaker_rest.h)
    int deviceFrames_ = kDeviceBufferFrames;
};

}  // namespace vork::sdl
