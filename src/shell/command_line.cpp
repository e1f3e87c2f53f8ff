#include "shell/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// Where the installed documents say more (the build names the installed
// file); the source tree's page otherwise.
#ifndef VORK_HEADLESS_DOC
#define VORK_HEADLESS_DOC "docs/headless.md"
#endif

namespace vork {

namespace {

bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    out = v;
    return true;
}

// "T,T,...": whole ticks, sorted and without repeats.
bool parseTickList(const std::string& text, std::vector<uint32_t>& ticks) {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned long long n = 0;
        if (!parseUnsigned(part, 0xFFFFFFFFull, n)) return false;
        ticks.push_back(static_cast<uint32_t>(n));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: vork [OPTIONS] [WORD]\n"
           "\n"
           "WORD is the game's command word: MOSK, FLUMEX, ZOTH, PELDA, QUIB or VARN.\n"
           "\n"
           "options:\n"
           "  --help              print this text and exit\n"
           "  --version           print the version and exit\n"
           "  --data DIR          the directory that stands for C:\\VORK\n"
           "  --drive-c DIR       the directory that stands for drive C:\n"
           "  --fullscreen        start fullscreen\n"
           "  --scale N           window N times 320 x 240 (default 3)\n"
           "  --headless          no window and no audio device; a virtual clock\n"
           "  --script FILE       with --headless: scripted input\n"
           "  --snap-dir DIR      where the script's snap lines write (default .)\n"
           "  --audio-out FILE    with --headless: the speaker's output as a WAV file\n"
           "  --max-ticks N       with --headless: close the window at tick N (default 200000)\n"
           "  --record FILE       write the session to FILE, to be played again\n"
           "  --replay FILE       play a recorded session (in the window, or with --headless)\n"
           "  --snap-at T,T,...   with --headless --replay: pictures at these ticks (tick-T.png)\n"
           "  --timedemo          with --headless --replay: say how many frames ran how fast\n"
           "\n"
           "Headless runs, the script format and the exit codes: " VORK_HEADLESS_DOC "\n";
}

CommandLineResult parseCommandLine(int argc, const char* const* argv, PortOptions& options,
                                   std::string& error) {
    bool help = false;
    bool version = false;
    bool headlessOnlyUsed = false;
    const char* headlessOnlyName = nullptr;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            options.gameArgs.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasInlineValue = false;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        const bool takesValue = name == "--data" || name == "--drive-c" || name == "--scale" ||
                                name == "--script" || name == "--snap-dir" ||
                                name == "--audio-out" || name == "--max-ticks" ||
                                name == "--record" || name == "--replay" || name == "--snap-at";
        const bool isFlag = name == "--help" || name == "--version" || name == "--fullscreen" ||
                            name == "--headless" || name == "--timedemo";
        if (!takesValue && !isFlag) {
            error = "unknown option '" + arg + "'";
            return CommandLineResult::Error;
        }
        if (isFlag && hasInlineValue) {
            error = "option '" + name + "' takes no value";
            return CommandLineResult::Error;
        }
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= argc) {
                error = "option '" + name + "' needs a value";
                return CommandLineResult::Error;
            }
            value = argv[++i];
        }
        // A value never begins with "--": "--snap-dir --max-ticks 5" has
        // left out the directory, it does not name one.
        if (takesValue && (value.empty() || value.rfind("--", 0) == 0)) {
            error = "option '" + name + "' needs a value";
            return CommandLineResult::Error;
        }

        if (name == "--help") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--fullscreen") {
            options.fullscreen = true;
        } else if (name == "--headless") {
            options.headless = true;
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--drive-c") {
            options.driveCDir = value;
        } else if (name == "--snap-dir") {
            options.snapDir = value;
            options.snapDirGiven = true;
        } else if (name == "--scale") {
            unsigned long long n = 0;
            if (!parseUnsigned(value, 16, n) || n < 1) {
                error = "bad value '" + value + "' for --scale (a whole number from 1 to 16)";
                return CommandLineResult::Error;
            }
            options.scale = static_cast<int>(n);
        } else if (name == "--max-ticks") {
            unsigned long long n = 0;
            if (!parseUnsigned(value, 0xFFFFFFFFull, n)) {
                error = "bad value '" + value + "' for --max-ticks (a whole number of ticks)";
                return CommandLineResult::Error;
            }
            options.maxTicks = static_cast<uint32_t>(n);
            options.maxTicksGiven = true;
            headlessOnlyUsed = true;
            headlessOnlyName = "--max-ticks";
        } else if (name == "--script") {
            options.scriptPath = value;
            headlessOnlyUsed = true;
            headlessOnlyName = "--script";
        } else if (name == "--record") {
            options.recordPath = value;
        } else if (name == "--replay") {
            options.replayPath = value;
        } else if (name == "--snap-at") {
            if (!parseTickList(value, options.snapAt)) {
                error = "bad value '" + value + "' for --snap-at (whole ticks, comma-separated)";
                return CommandLineResult::Error;
            }
        } else if (name == "--timedemo") {
            options.timedemo = true;
        } else if (name == "--audio-out") {
            options.audioOut = value;
            headlessOnlyUsed = true;
            headlessOnlyName = "--audio-out";
        }
    }

    if (help) return CommandLineResult::Help;
    if (version) return CommandLineResult::Version;
    if (headlessOnlyUsed && !options.headless) {
        error = std::string("option '") + headlessOnlyName + "' needs --headless";
        return CommandLineResult::Error;
    }
    if (!options.replayPath.empty()) {
        const char* clash = !options.scriptPath.empty()   ? "--script"
                            : !options.recordPath.empty() ? "--record"
                                                          : nullptr;
        if (clash != nullptr) {
            error = std::string("option '") + clash + "' cannot go with --replay";
            return CommandLineResult::Error;
        }
        if (!options.gameArgs.empty()) {
            error = "a replay plays its recorded command word: give no WORD with --replay";
            return CommandLineResult::Error;
        }
    }
    const bool headlessReplay = options.headless && !options.replayPath.empty();
    if ((!options.snapAt.empty() || options.timedemo) && !headlessReplay) {
        error = std::string("option '") + (options.timedemo ? "--timedemo" : "--snap-at") +
                "' needs --headless and --replay";
        return CommandLineResult::Error;
    }
    return CommandLineResult::Run;
}

}  // namespace vork
