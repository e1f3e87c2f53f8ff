// When a speaker's device rests, and what it plays first when it wakes: the
// rule the desktop back ends share. A device that has played only silence
// for a while stops asking for samples (its thread sleeps, and the game
// thread keeps the stream's time with SpeakerCatchUp); the next sound wakes
// it at once. A sound the game thread met while the device rested, without
// a wake (a replay's queued sound), is kept and played first.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vork {

// Silence for this long rests the device: well past the first step of the
// tone clock (606 samples), during which a sound just asked for is silent.
constexpr int kRestAfterQuietSamples = kAudioRate / 10;

// Fills a device's buffer of `count` samples: what `pending` holds first,
// then the renderer. True when every sample of it is silence.
bool fillDeviceBuffer(AudioRenderer renderer, std::vector<int16_t>& pending, int16_t* samples,
                      int count);

// The silence a device has played since its last sound or wake, counted on
// the device's thread and read on the game thread.
class QuietCount {
public:
    void note(bool silent, int count) {
        if (silent) {
            quiet_.fetch_add(count, std::memory_order_relaxed);
        } else {
            quiet_.store(0, std::memory_order_relaxed);
        }
    }
    // The silence before a sound's first tone does not count towards a rest.
    void reset() { quiet_.store(0, std::memory_order_relaxed); }
    // Time to rest, for a device that holds `queued` samples at most: all
    // of them silence, so none of a sound is lost when it stops.
    bool restDue(int64_t queued = 0) const {
        const int64_t quiet = quiet_.load(std::memory_order_relaxed);
        return quiet >= kRestAfterQuietSamples && quiet >= queued;
    }

private:
    std::atomic<int64_t> quiet_{0};
};

}  // namespace vork
