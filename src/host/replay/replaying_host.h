// A host that gives the game the answers of a recorded session, one by one,
// and checks that the game asks for them in the same order. It plays on an
// inner host for the picture, the pace and the sound (the window at the
// recorded pace, or a headless host's virtual clock); the inner host's own
// keys and stick are not passed on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/exit_codes.h"
#include "host/host.h"
#include "host/replay/replay_reader.h"

namespace vork {

struct ReplaySinks {
    // Every sample the recorded session's speaker made, in order (headless).
    std::function<void(const int16_t*, size_t)> samples;
    // A picture at a requested tick: called with the tick, page 0 and palette.
    std::function<void(uint32_t, const uint8_t*, const uint8_t*)> snapshot;
    std::vector<uint32_t> snapTicks;  // ascending
    // True: the sound goes to the inner host's speaker as well (a window).
    bool playSound = false;
    // True: the inner host ends the run where the recorded session ended (a
    // headless recording's tick limit), so an end anywhere else is a fault.
    bool innerEndIsRecorded = false;
};

struct ReplayStats {
    uint64_t frames = 0;  // waits and passes, each a picture
    uint64_t calls = 0;
    uint32_t endTick = 0;                   // where the inner host's clock stopped
    std::vector<uint32_t> snapsNotReached;  // of ReplaySinks::snapTicks
};

// The replaying host as the entry points see it: besides the Host calls,
// what it has played and whether the recording was used up.
class ReplayingHost : public Host {
public:
    // What it has played so far.
    virtual ReplayStats stats() const = 0;
    // False, after saying so on standard error, when the game ended before
    // the recording did.
    virtual bool finishedCleanly() = 0;
};

// `reader` has been opened and checked. The result takes the quit path where
// the recording did; where the game asks for something else, or the records
// run out (a recording cut short plays up to its last whole block), it says
// so on standard error and throws HostAbort with kReplayOutOfStepExit.
std::unique_ptr<ReplayingHost> makeReplayingHost(Host& inner, ReplayReader reader,
                                                 ReplaySinks sinks);

}  // namespace vork
