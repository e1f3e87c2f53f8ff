// A host that plays on another one and writes down every answer the game is
// given, in order, so that the session can be played again exactly.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"
#include "host/replay/replay_format.h"

namespace vork {

// The recording host as the entry points see it: besides the Host calls,
// the end of the recording.
class RecordingHost : public Host {
public:
    // Writes the end mark and closes the file; false when the file could not
    // be written in full (said on standard error).
    virtual bool finish() = 0;
};

// Wraps `inner` (which must outlive the result). On failure to create the
// file, `error` says why and the result is null. One recording at a time.
std::unique_ptr<RecordingHost> makeRecordingHost(Host& inner, const std::string& path,
                                                 const ReplayHeader& header, std::string& error);

}  // namespace vork
