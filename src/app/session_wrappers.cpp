/*
 * Puts a replaying or recording host around the back end before the game runs, and takes them down
 * afterwards. Each wrap function does nothing and returns 0 when its option is empty. The
 * SessionWrappers object carries the state between the calls: the replay's sinks write to its WAV
 * and set its lost-snapshot flag while the game plays, and finishWrappers turns both into the exit
 * code.
 */
#include "app/session_wrappers.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/replay_setup.h"
#include "host/exit_codes.h"
#include "host/file_paths.h"
#include "host/headless/png_snapshot.h"

namespace vork {

int wrapForReplay(Host& backEnd, const PortOptions& options, ReplayReader replay,
                  SessionWrappers& wrappers) {
    if (options.replayPath.empty()) return 0;
    // The replay's sound and pictures, when headless, are written here.
    ReplaySinks sinks;
    if (options.headless && !options.audioOut.empty()) {
        std::string error;
        if (!wrappers.wav.open(options.audioOut, error)) {
            std::fprintf(stderr, "vork: %s\n%s", error.c_str(), usageText());
            return kCannotStartExit;
        }
        WavWriter& wav = wrappers.wav;
        // The sink outlives this call inside the replaying host, so it refers to the writer in
        // wrappers, while the snapshot sink below keeps its own copy of the local folder path.
        sinks.samples = [&wav](const int16_t* s, size_t n) { wav.append(s, n); };
    }
    const std::filesystem::path snapDir = pathFromUtf8(options.snapDir);
    sinks.snapTicks = options.snapAt;
    bool& snapshotsLost = wrappers.snapshotsLost;
    sinks.snapshot = [snapDir, &snapshotsLost](uint32_t tick, const uint8_t* page0,
                                               const uint8_t* palette) {
        const std::filesystem::path file = snapDir / ("tick-" + std::to_string(tick) + ".png");
        std::string why;
        if (!writePngSnapshot(file, page0, palette, why)) {
            // A failed picture does not stop the replay; the flag changes the exit code at the
            // end.
            snapshotsLost = true;
            std::fprintf(stderr, "vork: cannot write the snapshot %s: %s\n", utf8Name(file).c_str(),
                         why.c_str());
        }
    };
    sinks.playSound = !options.headless;
    // True only when a headless run was given no tick limit of its own and the recording's header
    // has one. The header must be read here, before replay is moved into the host.
    sinks.innerEndIsRecorded =
        options.headless && !options.maxTicksGiven && replay.header().maxTicks != 0;
    wrappers.replaying = makeReplayingHost(backEnd, std::move(replay), std::move(sinks));
    return 0;
}

int wrapForRecording(Host& backEnd, const PortOptions& options, const GameSetup& setup,
                     const char* version, SessionWrappers& wrappers) {
    if (options.recordPath.empty()) return 0;
    const ReplayHeader header =
        makeReplayHeader(version, setup.commandWord, options.headless ? "headless" : "window",
                         options.headless ? options.maxTicks : 0);
    std::string error;
    wrappers.recording = makeRecordingHost(backEnd, options.recordPath, header, error);
    if (!wrappers.recording) {
        std::fprintf(stderr, "vork: %s\n%s", error.c_str(), usageText());
        return kCannotStartExit;
    }
    return 0;
}

int finishWrappers(int exitCode, double seconds, const PortOptions& options,
                   SessionWrappers& wrappers) {
    if (wrappers.replaying) {
        // Only a code of 0 is replaced, here and below, so the first failure found is the one
        // returned.
        if (exitCode == 0 && !wrappers.replaying->finishedCleanly())
            exitCode = kReplayOutOfStepExit;
        // Taken before the host is destroyed below.
        const ReplayStats stats = wrappers.replaying->stats();
        if (saidUnreachedSnapshots(stats.snapsNotReached, stats.endTick))
            wrappers.snapshotsLost = true;
        if (options.timedemo) {
            std::fprintf(stderr, "timedemo: %llu frames in %.3f s, %.0f frames a second\n",
                         static_cast<unsigned long long>(stats.frames), seconds,
                         seconds > 0 ? static_cast<double>(stats.frames) / seconds : 0.0);
        }
        // The host goes first because its sample sink refers to the WAV writer; failed() is asked
        // only after the WAV is finished.
        wrappers.replaying.reset();
        wrappers.wav.finish();
        if (exitCode == 0 && (wrappers.wav.failed() || wrappers.snapshotsLost))
            exitCode = kOutputLostExit;
    }
    if (wrappers.recording) {
        // finish() stands first in the condition so that the recording is finished even when the
        // exit code is already a failure.
        if (!wrappers.recording->finish() && exitCode == 0) exitCode = kOutputLostExit;
        wrappers.recording.reset();
    }
    return exitCode;
}

}  // namespace vork
