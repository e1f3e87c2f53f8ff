// The host of a headless run: no window, no audio device, a virtual clock
// that moves only when the game waits, and input from a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/host.h"
#include "host/settings.h"

namespace vork {

struct HeadlessOptions {
    std::string scriptPath;  // empty: no script
    std::filesystem::path snapDir = ".";
    std::string audioOut;  // empty: no WAV
    uint32_t maxTicks = 200000;
    bool checkSnapDir = false;  // refuse a snapDir that is not a writable directory
    // A settings file's keys (--settings-file): a script's key reaches the
    // game as the same key pressed in the window would. None: as it is.
    std::optional<Settings> settings;
};

// What a headless run could not do, known once its host is gone (each loss is
// said on standard error as it happens, the unused lines at the end).
struct HeadlessOutcome {
    uint64_t unusedLines = 0;  // script lines after the run's end
    int lostSnapshots = 0;     // snapshots that could not be written
    bool audioLost = false;    // the WAV could not be written in full
    // The host was refused for an option's bad value (a --snap-dir it cannot
    // write into, an --audio-out it cannot make): the usage follows the error.
    bool badValue = false;
    bool outputLost() const { return lostSnapshots > 0 || audioLost; }
};

// The headless host as programs that drive the game in-process see it (the
// tests): besides the Host calls, its clock, which a test may set.
class HeadlessHost : public Host {
public:
    // Where the clock stands, in the units of virtual_clock.h.
    virtual uint64_t clock() const = 0;
    // Puts the clock at `units`, ahead or back. The speaker's stream goes on
    // from there, nothing rendered for the jump; script lines already carried
    // out stay done, and those due by then are carried out at the next wait
    // or poll.
    virtual void setClock(uint64_t units) = 0;
};

// Reads and checks the script first. On a malformed line: sets `error` to a
// one-line message naming the file and line number ("FILE:LINE: what is
// wrong") and returns nullptr; likewise when the audio file cannot be made
// or, with checkSnapDir, the snap directory is not a writable directory.
//
// The WAV holds the whole run from time 0: silence until startAudio hands
// over a renderer, then the renderer's samples, so that its length is the
// run's length. It is finished when the host is destroyed, which also fills
// in `outcome` when one is given.
std::unique_ptr<HeadlessHost> makeHeadlessHost(const HeadlessOptions& options, std::string& error,
                                               HeadlessOutcome* outcome = nullptr);

}  // namespace vork
