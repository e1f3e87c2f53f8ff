#include "host/sdl/audio_out.h"

#include <algorithm>

namespace vork::sdl {

namespace {

// Drivers that take the stream but let nobody hear it. The dummy driver also
// paces its callback by whole milliseconds, too fast for the tone clock, so
// the stream runs on the game thread instead.
bool inaudibleDriver(const char* name) {
    return name == nullptr || SDL_strcasecmp(name, "dummy") == 0;
}

int64_t nanoseconds(WallClock::time_point t) {
    return std::chrono::duration_cast<Nanoseconds>(t.time_since_epoch()).count();
}

// The nanoseconds the stream's time is counted in.
constexpr int64_t kCountsPerSecond = Nanoseconds::period::den;

}  // namespace

void SDLCALL AudioOut::fill(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<AudioOut*>(userdata);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = len / static_cast<int>(sizeof(int16_t));
    // The pending samples are written by the game thread only while it
    // holds the device's lock.
    const bool silent = fillDeviceBuffer(self->renderer_, self->pending_, samples, count);
    self->quiet_.note(silent, count);
    if (!silent) self->sounded_.store(true, std::memory_order_relaxed);
}

Nanoseconds AudioOut::bufferTime() const {
    return Nanoseconds(int64_t{deviceFrames_} * kCountsPerSecond / kAudioRate);
}

bool AudioOut::start(AudioRenderer renderer, WallClock::time_point now) {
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
    quiet_.reset();
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    catchUp_.begin(nanoseconds(now), kCountsPerSecond);
    return false;
}

void AudioOut::stop() {
    if (resting_) SDL_UnlockAudioDevice(device_);
    resting_ = false;
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    device_ = 0;
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
    renderer_ = nullptr;
    pending_.clear();
    sounded_.store(false, std::memory_order_relaxed);
}

void AudioOut::serve(WallClock::time_point now) {
    if (renderer_ == nullptr) return;
    if (device_ == 0 || resting_) {
        if (catchUp_.renderDue(renderer_, nanoseconds(now), resting_ ? &pending_ : nullptr)) {
            sounded_.store(true, std::memory_order_relaxed);
            // A sound that came without a wake (a replay's queued sound): the
            // device plays it from its first sample on.
            wake();
        }
        return;
    }
    if (quiet_.restDue()) rest(now);
}

// SDL's own pause would not do: a paused device's thread still wakes for
// every buffer to write silence. Held, the device's lock keeps the thread
// asleep before its next buffer; the game thread renders in its place.
void AudioOut::rest(WallClock::time_point now) {
    SDL_LockAudioDevice(device_);
    resting_ = true;
    catchUp_.begin(nanoseconds(now), kCountsPerSecond);
}

void AudioOut::wake() {
    quiet_.reset();
    if (!resting_) return;
    resting_ = false;
    SDL_UnlockAudioDevice(device_);
}

}  // namespace vork::sdl
