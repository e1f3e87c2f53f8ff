/*
 * Works out from a clock how many samples the stream should have reached and renders up to that
 * count, reporting whether there was sound. begin() must come first: it sizes the buffer that
 * renderDue fills.
 */
#include "host/speaker_catch_up.h"

#include <algorithm>

namespace vork {

namespace {
constexpr int kChunk = 512;
}  // namespace

uint64_t samplesDue(int64_t elapsed, int64_t countsPerSecond) {
    if (elapsed <= 0 || countsPerSecond <= 0) return 0;
    // Whole seconds and the rest apart: exact, and no product overflows for
    // a clock of up to a few GHz.
    const auto whole = static_cast<uint64_t>(elapsed / countsPerSecond);
    const auto rest = static_cast<uint64_t>(elapsed % countsPerSecond);
    // With 1000 counts a second, 2500 counts give two whole seconds and half of kAudioRate; a part
    // of a sample is not due yet.
    return whole * kAudioRate + rest * kAudioRate / static_cast<uint64_t>(countsPerSecond);
}

void SpeakerCatchUp::begin(int64_t now, int64_t countsPerSecond) {
    start_ = now;
    countsPerSecond_ = countsPerSecond;
    done_ = 0;
    scratch_.assign(kChunk, 0);
}

bool SpeakerCatchUp::renderDue(AudioRenderer renderer, int64_t now, std::vector<int16_t>* sound) {
    // Counted from the stream's start each time, so the rounding does not add up over calls.
    const uint64_t due = samplesDue(now - start_, countsPerSecond_);
    bool sounded = false;
    while (done_ < due) {
        const int count = static_cast<int>(std::min<uint64_t>(due - done_, kChunk));
        renderer(scratch_.data(), count);
        done_ += static_cast<uint64_t>(count);
        const auto end = scratch_.begin() + count;
        // Only silence before a call's first sound is dropped; silent chunks after it are kept, so
        // gaps keep their length.
        const auto first =
            sounded ? scratch_.begin()
                    : std::find_if(scratch_.begin(), end, [](int16_t s) { return s != 0; });
        if (first == end) continue;
        sounded = true;
        if (sound != nullptr) sound->insert(sound->end(), first, end);
    }
    return sounded;
}

}  // namespace vork
