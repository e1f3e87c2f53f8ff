/*
 * Moves up to `count` held samples out of `pending` and asks the renderer only for the rest; a
 * longer `pending` keeps its remainder, in order, for the next buffer.
 */
#include "host/speaker_rest.h"

#include <algorithm>

namespace vork {

bool fillDeviceBuffer(AudioRenderer renderer, std::vector<int16_t>& pending, int16_t* samples,
                      int count) {
    const auto held =
        static_cast<int>(std::min<size_t>(pending.size(), static_cast<size_t>(count)));
    std::copy(pending.begin(), pending.begin() + held, samples);
    pending.erase(pending.begin(), pending.begin() + held);
    if (held < count) renderer(samples + held, count - held);
    return std::all_of(samples, samples + count, [](int16_t s) { return s == 0; });
}

}  // namespace vork
