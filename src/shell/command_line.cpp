#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
           "\n"
           "Headless runs, the script format and the exit codes: docs/headless.md\n";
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
                                name == "--audio-out" || name == "--max-ticks";
        const bool isFlag = name == "--help" || name == "--version" || name == "--fullscreen" ||
                            name == "--headless";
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
            headlessOnlyUsed = true;
            headlessOnlyName = "--max-ticks";
        } else if (name == "--script") {
            options.scriptPath = value;
            headlessOnlyUsed = true;
            headlessOnlyName = "--script";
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
    return CommandLineResult::Run;
}

}  // namespace vork
