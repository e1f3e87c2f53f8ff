// The desktop program: the port's options, the host back end (a window, or
// headless) with its replay or recording wrapper, then the game.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/back_end.h"
#include "app/desktop_options.h"
#include "app/platform.h"
#include "app/player_settings.h"
#include "app/replay_setup.h"
#include "app/session_wrappers.h"
#include "app/standard_streams.h"
#include "host/exit_codes.h"
#include "host/host.h"
#include "host/quit_signals.h"
#include "host/settings.h"
#include "shell/program.h"

#ifndef VORK_VERSION
#define VORK_VERSION "0"
#endif

int main(int argc, char** argv) {
    using namespace vork;

    // Before anything else is opened or read: closed standard streams get the
    // null device, a reader that leaves does not end the process, and a quit
    // signal from the first moment on takes the quit path.
    openClosedStandardStreams();
    ignoreBrokenPipes();
    const QuitSignals quitSignals;

    const std::vector<std::string> words = programArguments(argc, argv);
    PortOptions options;
    if (const std::optional<int> answered = readOptions(words, VORK_VERSION, options))
        return *answered;
    // The settings file's problems are said before anything starts; the
    // window keeps its changes in it until the program ends.
    PlayerSettings player = loadPlayerSettings(settingsFileFor(options, environmentVariable));
    if (options.printSettings) {
        std::fputs(settingsFileText(settingsInForce(player, options)).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : kCannotStartExit;
    }
    GameSetup setup = gameSetupFrom(options, words.empty() ? "vork" : words.front().c_str());

    // No run reads and writes one file, or writes one twice.
    if (const std::string same = optionsNamingOneFile({{"--script", options.scriptPath},
                                                       {"--replay", options.replayPath},
                                                       {"--record", options.recordPath},
                                                       {"--audio-out", options.audioOut}});
        !same.empty()) {
        std::fprintf(stderr, "vork: %s\n", same.c_str());
        return kCannotStartExit;
    }

    // A replay plays the command word it was recorded with, on pictures
    // that must be the ones it was recorded with.
    setUpGame(setup);
    ReplayReader replay;
    if (!options.replayPath.empty()) {
        std::string error;
        std::string warning;
        if (const int failed =
                prepareReplay(options.replayPath, VORK_VERSION, replay, setup, error, warning)) {
            std::fprintf(stderr, "vork: %s\n", error.c_str());
            return failed;
        }
        if (!warning.empty()) std::fprintf(stderr, "vork: %s\n", warning.c_str());
    }

    HeadlessOutcome outcome;
    std::string error;
    std::unique_ptr<Host> backEnd = makeBackEnd(options, replay, player, outcome, error);
    if (!backEnd) {
        std::fprintf(stderr, "vork: %s\n%s", error.c_str(), outcome.badValue ? usageText() : "");
        // A window that cannot be had is the display's failure, said once.
        return options.headless ? kCannotStartExit : kUnsuitableDisplayExit;
    }
    SessionWrappers wrappers;
    if (const int failed = wrapForReplay(*backEnd, options, std::move(replay), wrappers))
        return failed;
    if (const int failed = wrapForRecording(*backEnd, options, setup, VORK_VERSION, wrappers))
        return failed;

    const auto started = std::chrono::steady_clock::now();
    const int gameExit = runGame(wrappers.top(*backEnd), setup);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    int exitCode = finishWrappers(gameExit, took.count(), options, wrappers);
    backEnd.reset();
    // A run that played to its end but lost a file it was asked to write.
    if (exitCode == 0 && outcome.outputLost()) exitCode = kOutputLostExit;
    return exitCode;
}
