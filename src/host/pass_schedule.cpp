/*
 * Hands out the end of one slot per call, so passEnds must be called once for each pass.
 */
#include "host/pass_schedule.h"

#include "host/host.h"

namespace vork {

int64_t PassSchedule::passEnds(int64_t now) {
    // At 7000 counts a second a slot is 100: a pass 300 late still takes its slot, one 301 late
    // starts afresh.
    if (!started_ || tooLateToCatchUp(now - slotEnds(count_), countsPerSecond_)) {
        started_ = true;
        base_ = now;
        count_ = 0;
    }
    ++count_;
    return slotEnds(count_);
}

bool tooLateToCatchUp(int64_t late, int64_t countsPerSecond) {
    return static_cast<__int128>(late) * kPassesPerSecond >
           static_cast<__int128>(kPassesBehindToResync) * countsPerSecond;
}

int64_t PassSchedule::slotEnds(int64_t n) const {
    // 128 bits: a nanosecond clock outgrows 64 bits after years of passes.
    return base_ +
           static_cast<int64_t>(static_cast<__int128>(n) * countsPerSecond_ / kPassesPerSecond);
}

}  // namespace vork
