// The browser page's program: the pictures are in /vork (preloaded with the
// page), the command word comes from the page's address, then the game. Given
// `--replay FILE` (the page puts a chosen recording there) it plays that
// recording instead, at its own pace and with its sound, as the window does.
// Its arguments are read as the desktop program's are; the options that only
// a desktop has (a window's, a headless run's) change nothing here.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/replay_setup.h"
#include "host/exit_codes.h"
#include "host/host.h"
#include "host/replay/recording_host.h"
#include "host/replay/replaying_host.h"
#include "host/web/web_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

#ifndef VORK_VERSION
#define VORK_VERSION "0"
#endif

namespace {

// Where the session is recorded as it is played; the page offers the file
// for download (page.js).
constexpr const char* kRecordingPath = "/session.vrp";

// The page says the game has stopped, and why, below the screen.
EM_JS(void, webGameEnded, (int exitCode), {
    if (Module.onGameEnd) Module.onGameEnd(exitCode);
});

// Plays the recording at `path` on the web host; its keys are not passed on.
int playRecording(const std::string& path) {
    using namespace vork;
    GameSetup setup;
    setup.dataDir = "/vork";
    setup.driveC = "/";
    setUpGame(setup);
    ReplayReader replay;
    std::string error;
    std::string warning;
    if (const int failed = prepareReplay(path, VORK_VERSION, replay, setup, error, warning)) {
        std::fprintf(stderr, "vork: %s\n", error.c_str());
        return failed;
    }
    if (!warning.empty()) std::fprintf(stderr, "vork: %s\n", warning.c_str());
    std::unique_ptr<Host> backEnd = makeWebHost();
    ReplaySinks sinks;
    sinks.playSound = true;
    std::unique_ptr<ReplayingHost> replaying =
        makeReplayingHost(*backEnd, std::move(replay), std::move(sinks));
    int exitCode = runGame(*replaying, setup);
    if (exitCode == 0 && !replaying->finishedCleanly()) exitCode = kReplayOutOfStepExit;
    replaying.reset();
    backEnd.reset();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vork;

    PortOptions options;
    if (const std::optional<int> answered = answerCommandLine(argc, argv, VORK_VERSION, options)) {
        webGameEnded(*answered);
        return *answered;
    }
    if (!options.replayPath.empty()) {
        const int exitCode = playRecording(options.replayPath);
        webGameEnded(exitCode);
        return exitCode;
    }

    GameSetup setup;
    setup.dataDir = "/vork";
    setup.driveC = "/";
    setup.commandWord = options.gameArgs.empty() ? std::string() : options.gameArgs.front();

    std::unique_ptr<Host> backEnd = makeWebHost();
    // Every session is recorded in the page's memory, so that it can be
    // downloaded and played again (vork --replay) at any moment.
    setUpGame(setup);
    std::string error;
    std::unique_ptr<RecordingHost> recording =
        makeRecordingHost(*backEnd, kRecordingPath,
                          makeReplayHeader(VORK_VERSION, setup.commandWord, "browser", 0), error);
    if (!recording) emscripten_log(EM_LOG_WARN, "vork: %s", error.c_str());
    const int exitCode = runGame(recording ? *recording : *backEnd, setup);
    if (recording) recording->finish();
    recording.reset();
    backEnd.reset();
    webGameEnded(exitCode);
    return exitCode;
}
