/*
 * Runs the game's renderer for an SDL device, or for nobody at the same rate when no device is
 * open. start decides between the two: with a device SDL calls fill on its own audio thread, and
 * without one the game thread has to keep calling catchUp. Both note in sounded_, the flag shared
 * between the threads, when they made anything but silence.
 */
#include "host/sdl/audio_out.h"

#include <algorithm>
#include <cstring>

namespace vork::sdl {

namespace {

constexpr int kSilentChunk = 512;

// Drivers that take the stream but let nobody hear it. The dummy driver also
// paces its callback by whole milliseconds, too fast for the tone clock, so
// the stream runs on the game thread instead.
bool inaudibleDriver(const char* name) {
    return name == nullptr || SDL_strcasecmp(name, "dummy") == 0;
}

bool allSilent(const int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) {
        if (samples[i] != 0) return false;
    }
    return true;
}

}  // namespace

void SDLCALL AudioOut::fill(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<AudioOut*>(userdata);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = len / static_cast<int>(sizeof(int16_t));
    self->renderer_(samples, count);
    // Only sets the flag; soundedSinceAsked clears it. Relaxed order is enough because no other
    // data is published through it.
    if (!allSilent(samples, count)) self->sounded_.store(true, std::memory_order_relaxed);
}

Nanoseconds AudioOut::bufferTime() const {
    return Nanoseconds(int64_t{deviceFrames_} * 1000000000 / kAudioRate);
}

bool AudioOut::start(AudioRenderer renderer, WallClock::time_point now) {
    // A renderer already held means the stream has started, so the answer is just whether a device
    // plays it.
    if (renderer_ != nullptr || renderer == nullptr) return device_ != 0;
    renderer_ = renderer;

    audioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    inaudibleAsked_ = audioInit_ && inaudibleDriver(SDL_GetCurrentAudioDriver());
    if (audioInit_ && !inaudibleAsked_) {
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kDeviceBufferFrames;
        want.callback = &AudioOut::fill;
        want.userdata = this;
        SDL_AudioSpec have;
        // No changes allowed: SDL converts to whatever the device wants.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ != 0 && have.samples > 0) deviceFrames_ = have.samples;
    }
    if (device_ != 0) {
        // SDL opens a device paused. renderer_ must be set by now, as fill calls it without a
        // test.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    silent_ = true;
    silentStart_ = now;
    silentDone_ = 0;
    scratch_.assign(kSilentChunk, 0);
    return false;
}

void AudioOut::stop() {
    // The device goes first, since a callback still running needs renderer_.
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    device_ = 0;
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
    silent_ = false;
    renderer_ = nullptr;
    sounded_.store(false, std::memory_order_relaxed);
}

void AudioOut::catchUp(WallClock::time_point now) {
    if (!silent_ || now <= silentStart_) return;
    const auto ns = static_cast<unsigned __int128>(
        std::chrono::duration_cast<Nanoseconds>(now - silentStart_).count());
    // Counted from the start each time, so rounding does not add up; 128 bits hold the product on
    // long runs. With 1000 samples due and none done, the loop renders 512 and then 488.
    const auto due = static_cast<uint64_t>(ns * kAudioRate / 1000000000u);
    while (silentDone_ < due) {
        const int count = static_cast<int>(std::min<uint64_t>(due - silentDone_, kSilentChunk));
        renderer_(scratch_.data(), count);
        silentDone_ += static_cast<uint64_t>(count);
        if (!allSilent(scratch_.data(), count)) sounded_.store(true, std::memory_order_relaxed);
    }
}

}  // namespace vork::sdl
