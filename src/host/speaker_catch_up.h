// The speaker's stream where no device pulls it: the game thread renders,
// and throws away, every sample whose time has come, so that the tone
// player keeps its timing (the end of a sound, which the game may wait for,
// comes when it would have been heard). The desktop back ends use it when no
// device opens, and while a device rests in silence.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vork {

// The samples whose time has come `elapsed` counts of a clock that counts
// `countsPerSecond` after the stream began (none before it began).
uint64_t samplesDue(int64_t elapsed, int64_t countsPerSecond);

class SpeakerCatchUp {
public:
    // The stream starts at `now` on a clock of `countsPerSecond`.
    void begin(int64_t now, int64_t countsPerSecond);
    // Renders every sample due by `now` not rendered yet, a chunk at a time.
    // True if any of them was not silence; then, given `sound`, the samples
    // from the first that was not are added to it instead of thrown away.
    bool renderDue(AudioRenderer renderer, int64_t now, std::vector<int16_t>* sound = nullptr);

private:
    int64_t start_ = 0;
    int64_t countsPerSecond_ = 1;
    uint64_t done_ = 0;
    std::vector<int16_t> scratch_;
};

}  // namespace vork
