// The program's exit codes besides 0, a run that took the quit path and wrote
// everything it was asked for. Every entry point, back end and wrapping host
// ends with these; docs/headless.md and the manual page say the same.
#pragma once

namespace vork {

// The display was unsuitable and the "Sorry..." lines were printed; or no
// window could be had at all, the window's back end not loaded (standard
// error says which file and why).
constexpr int kUnsuitableDisplayExit = 1;
// Nothing was started: a bad command line, a script that cannot be read or
// has a malformed line, an output file that cannot be made, a damaged replay.
constexpr int kCannotStartExit = 2;
// The game played to its end, but a snapshot, the WAV or the recording could
// not be written in full.
constexpr int kOutputLostExit = 3;
// A replay stopped: recorded with other pictures, or the game no longer
// follows it (it ran out, or the game asked for something else).
constexpr int kReplayOutOfStepExit = 4;

}  // namespace vork
