// The host the desktop program plays on: headless, or the platform's window.
#pragma once

#include <memory>
#include <string>

#include "app/player_settings.h"
#include "host/headless/headless_host.h"
#include "host/host.h"
#include "host/replay/replay_reader.h"
#include "shell/command_line.h"

namespace vork {

// With --headless, the headless host (a replay's sound goes to the replay's
// WAV, not the host's, and its tick limit is the recorded run's unless
// --max-ticks is given; the keys are bound as a --settings-file says);
// `outcome` is filled in when the host goes. Otherwise the window (platform.h). Null, with `error`
// saying why, when the headless run cannot start or the window's back end
// cannot be had.
std::unique_ptr<Host> makeBackEnd(const PortOptions& options, const ReplayReader& replay,
                                  PlayerSettings& player, HeadlessOutcome& outcome,
                                  std::string& error);

}  // namespace vork
