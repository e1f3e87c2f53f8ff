// The hosts the desktop program wraps around its back end: a replaying one
// for --replay (with a headless replay's WAV and --snap-at pictures), a
// recording one for --record; and the exit code they settle at the end.
#pragma once

#include <memory>
#include <string>

#include "host/headless/wav_writer.h"
#include "host/host.h"
#include "host/replay/recording_host.h"
#include "host/replay/replay_reader.h"
#include "host/replay/replaying_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace vork {

// Stays where it was made: the replay's snapshot writer points into it.
struct SessionWrappers {
    SessionWrappers() = default;
    SessionWrappers(const SessionWrappers&) = delete;
    SessionWrappers& operator=(const SessionWrappers&) = delete;

    WavWriter wav;               // a headless replay's --audio-out
    bool snapshotsLost = false;  // a --snap-at picture could not be written
    std::unique_ptr<ReplayingHost> replaying;
    std::unique_ptr<RecordingHost> recording;

    // The host the game plays on: the outermost wrapper, or the back end.
    Host& top(Host& backEnd) const {
        return replaying ? *replaying : recording ? *recording : backEnd;
    }
};

// With --replay, wraps `backEnd` in a replaying host playing `replay`.
// Returns 0, or kCannotStartExit after saying why (the WAV cannot be made).
int wrapForReplay(Host& backEnd, const PortOptions& options, ReplayReader replay,
                  SessionWrappers& wrappers);

// With --record, wraps `backEnd` in a recording host. Returns 0, or
// kCannotStartExit after saying why (the file cannot be made).
int wrapForRecording(Host& backEnd, const PortOptions& options, const GameSetup& setup,
                     const char* version, SessionWrappers& wrappers);

// Ends the wrappers once the game has ended with `exitCode` after `seconds`
// (the --timedemo line says how fast the replay ran) and returns the code
// the run settles at: a replay the game left before its end is out of step,
// and a run that lost a file it was asked to write gives kOutputLostExit.
int finishWrappers(int exitCode, double seconds, const PortOptions& options,
                   SessionWrappers& wrappers);

}  // namespace vork
