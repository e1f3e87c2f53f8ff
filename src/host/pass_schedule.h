// The paced passes' schedule, on any back end's clock: pass n of a run of
// passes ends n / kPassesPerSecond s after the run began, each end worked out
// from the run's start, so the passes cannot drift. A pass that begins a
// little late still ends in its own slot, which makes up for a sleep that
// overslept; one that begins further behind (after a long wait, a stall of
// the machine, a hidden page) starts a new run instead of hurrying through
// the passes it missed.
#pragma once

#include <cstdint>

namespace vork {

// How many passes behind its slot a pass may begin and still catch up.
constexpr int64_t kPassesBehindToResync = 3;

// Whether a moment that comes `late` counts after its due time, on a clock of
// `countsPerSecond`, is more than kPassesBehindToResync passes behind: then
// whatever paces by that clock starts afresh from now instead of catching up.
bool tooLateToCatchUp(int64_t late, int64_t countsPerSecond);

class PassSchedule {
public:
    // `countsPerSecond`: the rate of the clock the moments are counted on.
    explicit PassSchedule(int64_t countsPerSecond) : countsPerSecond_(countsPerSecond) {}

    // The moment at which the pass that begins at `now` is to end.
    int64_t passEnds(int64_t now);

private:
    // The moment slot n of the current run ends.
    int64_t slotEnds(int64_t n) const;

    int64_t countsPerSecond_;
    bool started_ = false;
    int64_t base_ = 0;
    int64_t count_ = 0;
};

}  // namespace vork
