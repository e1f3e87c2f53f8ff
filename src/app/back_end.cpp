/*
 * Chooses the host for a run: a window host, or a headless one whose options are copied from the
 * port options and adjusted when a replay is played.
 */
#include "app/back_end.h"

#include "app/platform.h"
#include "app/replay_setup.h"
#include "host/file_paths.h"

namespace vork {

std::unique_ptr<Host> makeBackEnd(const PortOptions& options, const ReplayReader& replay,
                                  PlayerSettings& player, HeadlessOutcome& outcome,
                                  std::string& error) {
    // On this path outcome is left untouched and replay is not consulted.
    if (!options.headless) return makeWindowHost(options, player, error);
    HeadlessOptions headless;
    headless.scriptPath = options.scriptPath;
    headless.snapDir = pathFromUtf8(options.snapDir);
    headless.maxTicks = options.maxTicks;
    headless.checkSnapDir = options.snapDirGiven;
    if (!player.file.empty()) headless.settings = player.settings;
    if (options.replayPath.empty()) {
        // With a replay, audioOut is not passed on here.
        headless.audioOut = options.audioOut;
    } else if (!options.maxTicksGiven) {
        // An explicitly given tick limit wins over the one derived from the replay's header.
        headless.maxTicks = replayTickLimit(replay.header());
    }
    return makeHeadlessHost(headless, error, &outcome);
}

}  // namespace vork
