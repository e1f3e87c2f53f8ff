// The desktop program: the port's options, the host back end (a window, or
// headless), then the game.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/platform.h"
#include "app/replay_setup.h"
#include "app/standard_streams.h"
#include "host/file_paths.h"
#include "host/headless/headless_host.h"
#include "host/headless/png_snapshot.h"
#include "host/headless/wav_writer.h"
#include "host/host.h"
#include "host/quit_signals.h"
#include "host/replay/recording_host.h"
#include "host/replay/replaying_host.h"
#include "shell/command_line.h"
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
    std::vector<const char*> args;
    for (const std::string& word : words) args.push_back(word.c_str());
    args.push_back(nullptr);
    const char* programName = words.empty() ? "vork" : words.front().c_str();

    PortOptions options;
    std::string error;
    switch (parseCommandLine(static_cast<int>(words.size()), args.data(), options, error)) {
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

    // No run reads and writes one file, or writes one twice.
    if (const std::string same = optionsNamingOneFile({{"--script", options.scriptPath},
                                                       {"--replay", options.replayPath},
                                                       {"--record", options.recordPath},
                                                       {"--audio-out", options.audioOut}});
        !same.empty()) {
        std::fprintf(stderr, "vork: %s\n", same.c_str());
        return 2;
    }

    GameSetup setup;
    setup.dataDir =
        options.dataDir.empty() ? programDataDirectory(programName) : pathFromUtf8(options.dataDir);
    setup.driveC = pathFromUtf8(options.driveCDir);
    setup.commandWord = options.gameArgs.empty() ? std::string() : options.gameArgs.front();

    // A replay plays the command word it was recorded with, on pictures
    // that must be the ones it was recorded with.
    setUpGame(setup);
    ReplayReader replay;
    if (!options.replayPath.empty()) {
        std::string warning;
        if (const int failed =
                prepareReplay(options.replayPath, VORK_VERSION, replay, setup, error, warning)) {
            std::fprintf(stderr, "vork: %s\n", error.c_str());
            return failed;
        }
        if (!warning.empty()) std::fprintf(stderr, "vork: %s\n", warning.c_str());
    }

    std::unique_ptr<Host> backEnd;
    HeadlessOutcome outcome;
    if (options.headless) {
        HeadlessOptions headless;
        headless.scriptPath = options.scriptPath;
        headless.snapDir = pathFromUtf8(options.snapDir);
        headless.maxTicks = options.maxTicks;
        headless.checkSnapDir = options.snapDirGiven;
        if (options.replayPath.empty()) {
            headless.audioOut = options.audioOut;
        } else if (!options.maxTicksGiven) {
            headless.maxTicks = replayTickLimit(replay.header());
        }
        backEnd = makeHeadlessHost(headless, error, &outcome);
        if (!backEnd) {
            std::fprintf(stderr, "vork: %s\n", error.c_str());
            return 2;
        }
    } else {
        backEnd = makeWindowHost(options);
    }

    // The replay's sound and pictures, when headless, are written here.
    WavWriter wav;
    bool snapshotsLost = false;
    std::unique_ptr<Host> replaying;
    if (!options.replayPath.empty()) {
        ReplaySinks sinks;
        if (options.headless && !options.audioOut.empty()) {
            if (!wav.open(options.audioOut, error)) {
                std::fprintf(stderr, "vork: %s\n%s", error.c_str(), usageText());
                return 2;
            }
            sinks.samples = [&wav](const int16_t* s, size_t n) { wav.append(s, n); };
        }
        const std::filesystem::path snapDir = pathFromUtf8(options.snapDir);
        sinks.snapTicks = options.snapAt;
        sinks.snapshot = [snapDir, &snapshotsLost](uint32_t tick, const uint8_t* page0,
                                                   const uint8_t* palette) {
            const std::filesystem::path file = snapDir / ("tick-" + std::to_string(tick) + ".png");
            std::string why;
            if (!writePngSnapshot(file, page0, palette, why)) {
                snapshotsLost = true;
                std::fprintf(stderr, "vork: cannot write the snapshot %s: %s\n",
                             utf8Name(file).c_str(), why.c_str());
            }
        };
        sinks.playSound = !options.headless;
        sinks.innerEndIsRecorded =
            options.headless && !options.maxTicksGiven && replay.header().maxTicks != 0;
        replaying = makeReplayingHost(*backEnd, std::move(replay), std::move(sinks));
    }

    std::unique_ptr<Host> recording;
    if (!options.recordPath.empty()) {
        const ReplayHeader header = makeReplayHeader(VORK_VERSION, setup.commandWord,
                                                     options.headless ? "headless" : "window",
                                                     options.headless ? options.maxTicks : 0);
        recording = makeRecordingHost(*backEnd, options.recordPath, header, error);
        if (!recording) {
            std::fprintf(stderr, "vork: %s\n%s", error.c_str(), usageText());
            return 2;
        }
    }

    Host& top = replaying ? *replaying : recording ? *recording : *backEnd;
    const auto started = std::chrono::steady_clock::now();
    int exitCode = runGame(top, setup);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    if (replaying) {
        if (exitCode == 0 && !replayFinishedCleanly(*replaying)) exitCode = kReplayOutOfStepExit;
        const ReplayStats stats = replayStats(*replaying);
        if (saidUnreachedSnapshots(stats.snapsNotReached, stats.endTick)) snapshotsLost = true;
        if (options.timedemo) {
            std::fprintf(stderr, "timedemo: %llu frames in %.3f s, %.0f frames a second\n",
                         static_cast<unsigned long long>(stats.frames), took.count(),
                         took.count() > 0 ? static_cast<double>(stats.frames) / took.count() : 0.0);
        }
        replaying.reset();
        wav.finish();
        if (exitCode == 0 && (wav.failed() || snapshotsLost)) exitCode = 3;
    }
    if (recording) {
        if (!finishRecording(*recording) && exitCode == 0) exitCode = 3;
        recording.reset();
    }
    backEnd.reset();
    // A run that played to its end but lost a file it was asked to write.
    if (exitCode == 0 && outcome.outputLost()) exitCode = 3;
    return exitCode;
}
