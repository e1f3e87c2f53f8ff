// A host that plays on another one and writes down every answer the game is
// given, in order, so that the session can be played again exactly.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"
#include "host/replay/replay_format.h"

namespace vork {

class RecordingHost;

// Wraps `inner` (which must outlive the result). On failure to create the
// file, `error` says why and the result is null. One recording at a time.
std::unique_ptr<Host> makeRecordingHost(Host& inner, const std::string& path,
                                        const ReplayHeader& header, std::string& error);

// Writes the end mark and closes the file of a host from makeRecordingHost;
// false when the file could not be written in full (said on standard error).
bool finishRecording(Host& recordingHost);

}  // namespace vork
