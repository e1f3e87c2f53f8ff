// The desktop program: the port's options, the host back end (a window, or
// headless), then the game.
#include <cstdio>
#include <memory>
#include <string>

#include "app/data_directory.h"
#include "app/standard_streams.h"
#include "host/headless/headless_host.h"
#include "host/host.h"
#include "host/quit_signals.h"
#include "host/sdl/sdl_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

#ifndef VORK_VERSION
#define VORK_VERSION "0"
#endif
#ifndef VORK_INSTALL_DATA_DIR
#define VORK_INSTALL_DATA_DIR "/usr/local/share/vork"
#endif

int main(int argc, char** argv) {
    using namespace vork;

    // Before anything else is opened or read: closed standard streams get the
    // null device, a reader that leaves does not end the process, and a quit
    // signal from the first moment on takes the quit path.
    openClosedStandardStreams();
    ignoreBrokenPipes();
    const QuitSignals quitSignals;

    PortOptions options;
    std::string error;
    switch (parseCommandLine(argc, argv, options, error)) {
        case CommandLineResult::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case CommandLineResult::Version:
            std::printf("vork %s\n", VORK_VERSION);
            return 0;
        case CommandLineResult::Error:
            std::fprintf(stderr, "vork: %s\n%s", error.c_str(), usageText());
            return 2;
        case CommandLineResult::Run:
            break;
    }

    GameSetup setup;
    setup.dataDir = options.dataDir.empty() ? defaultDataDirectory(argv[0], VORK_INSTALL_DATA_DIR)
                                            : std::filesystem::path(options.dataDir);
    setup.driveC = options.driveCDir;
    setup.commandWord = options.gameArgs.empty() ? std::string() : options.gameArgs.front();

    std::unique_ptr<Host> backEnd;
    HeadlessOutcome outcome;
    if (options.headless) {
        HeadlessOptions headless;
        headless.scriptPath = options.scriptPath;
        headless.snapDir = options.snapDir;
        headless.audioOut = options.audioOut;
        headless.maxTicks = options.maxTicks;
        headless.checkSnapDir = options.snapDirGiven;
        backEnd = makeHeadlessHost(headless, error, &outcome);
        if (!backEnd) {
            std::fprintf(stderr, "vork: %s\n", error.c_str());
            return 2;
        }
    } else {
        SdlOptions sdl;
        sdl.fullscreen = options.fullscreen;
        sdl.scale = options.scale;
        backEnd = makeSdlHost(sdl);
    }

    int exitCode = runGame(*backEnd, setup);
    backEnd.reset();
    // A run that played to its end but lost a file it was asked to write.
    if (exitCode == 0 && outcome.outputLost()) exitCode = 3;
    return exitCode;
}
