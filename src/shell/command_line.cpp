/*
 * Turns the program's arguments into PortOptions and answers those that ask for text or are wrong.
 * An option is defined by its entry in kOptions: parsing looks the name up there and calls the
 * entry's take, and the usage text is built from the same table. parseCommandLine reads the
 * arguments from left to right, then tests the combinations once the whole line is known, since
 * options may come in any order. answerCommandLine prints the help, the version or the error and
 * gives the exit code, or no value when the program is to go on.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/exit_codes.h"

// Where the installed documents say more (the build names the installed
// file); the source tree's page otherwise.
#ifndef VORK_HEADLESS_DOC
#define VORK_HEADLESS_DOC "docs/headless.md"
#endif

namespace vork {

namespace {

// Reads a decimal number from 0 to max. out is written only on success, so the caller's value
// survives a bad text.
bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    // The largest 64-bit value has 20 digits; a 20-digit number beyond it is caught through errno
    // below. Leading zeros count towards the length.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        // strtoull by itself would skip leading blanks and accept a sign, turning -1 into a huge
        // number, so nothing but digits may reach it.
        if (c < '0' || c > '9') return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    out = v;
    return true;
}

// "T,T,...": whole ticks, sorted and without repeats.
bool parseTickList(const std::string& text, std::vector<uint32_t>& ticks) {
    // A repeated option adds to the ticks already there, and the sort then covers them all. The
    // text 30,10,30 becomes 10 and 30. A doubled or trailing comma leaves an empty part, which
    // parseUnsigned refuses.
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
    // unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    return true;
}

// What the options given so far add up to.
struct Given {
    PortOptions& options;
    bool help = false;
    bool version = false;
    const char* headlessOnly = nullptr;  // the last option given that needs --headless
};

// One option of the port: its name, its value's name in the usage text
// (none for a flag), its line there, and what it sets. `take` returns false
// for a bad value, which `rule` then describes.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    // False for --snap-at and --timedemo although they need --headless: they need --replay as
    // well, and checkTogether tests the two together.
    bool needsHeadless;
    // Must be set wherever take can return false, because the error message appends it. The
    // entries with a null rule have a take that returns true for every value.
    const char* rule;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach the
    // options through given.
    bool (*take)(const std::string& value, Given& given);
};

// Every option, in the order of the usage text.
constexpr Option kOptions[] = {
    {"--help", nullptr, "print this text and exit", false, nullptr,
     [](const std::string&, Given& g) {
         g.help = true;
         return true;
     }},
    {"--version", nullptr, "print the version and exit", false, nullptr,
     [](const std::string&, Given& g) {
         g.version = true;
         return true;
     }},
    {"--data", "DIR", "the directory that stands for C:\\VORK", false, nullptr,
     [](const std::string& v, Given& g) {
         g.options.dataDir = v;
         return true;
     }},
    {"--drive-c", "DIR", "the directory that stands for drive C:", false, nullptr,
     [](const std::string& v, Given& g) {
         g.options.driveCDir = v;
         return true;
     }},
    {"--fullscreen", nullptr, "start fullscreen", false, nullptr,
     [](const std::string&, Given& g) {
         g.options.fullscreen = true;
         return true;
     }},
    {"--scale", "N", "window N times 320 x 240 (default 3)", false, "a whole number from 1 to 16",
     [](const std::string& v, Given& g) {
         unsigned long long n = 0;
         // parseUnsigned holds the upper end at 16, but 0 has to be refused here.
         if (!parseUnsigned(v, 16, n) || n < 1) return false;
         g.options.scale = static_cast<int>(n);
         g.options.scaleGiven = true;
         return true;
     }},
    {"--settings", nullptr, "print the settings in force, in the settings file's form, and exit",
     false, nullptr,
     [](const std::string&, Given& g) {
         g.options.printSettings = true;
         return true;
     }},
    {"--settings-file", "FILE", "read and keep the settings in FILE", false, nullptr,
     [](const std::string& v, Given& g) {
         g.options.settingsFile = v;
         return true;
     }},
    {"--no-settings", nullptr, "read and write no settings file", false, nullptr,
     [](const std::string&, Given& g) {
         g.options.noSettings = true;
         return true;
     }},
    {"--headless", nullptr, "no window and no audio device; a virtual clock", false, nullptr,
     [](const std::string&, Given& g) {
         g.options.headless = true;
         return true;
     }},
    {"--script", "FILE", "with --headless: scripted input", true, nullptr,
     [](const std::string& v, Given& g) {
         g.options.scriptPath = v;
         return true;
     }},
    {"--snap-dir", "DIR", "where the script's snap lines write (default .)", false, nullptr,
     [](const std::string& v, Given& g) {
         g.options.snapDir = v;
         g.options.snapDirGiven = true;
         return true;
     }},
    {"--audio-out", "FILE", "with --headless: the speaker's output as a WAV file", true, nullptr,
     [](const std::string& v, Given& g) {
         g.options.audioOut = v;
         return true;
     }},
    {"--max-ticks", "N", "with --headless: close the window at tick N (default 200000)", true,
     "a whole number of ticks",
     [](const std::string& v, Given& g) {
         unsigned long long n = 0;
         if (!parseUnsigned(v, 0xFFFFFFFFull, n)) return false;
         // The limit passed above is the largest uint32_t, so the cast loses nothing.
         g.options.maxTicks = static_cast<uint32_t>(n);
         g.options.maxTicksGiven = true;
         return true;
     }},
    {"--record", "FILE", "write the session to FILE, to be played again", false, nullptr,
     [](const std::string& v, Given& g) {
         g.options.recordPath = v;
         return true;
     }},
    {"--replay", "FILE", "play a recorded session (in the window, or with --headless)", false,
     nullptr,
     [](const std::string& v, Given& g) {
         g.options.replayPath = v;
         return true;
     }},
    {"--snap-at", "T,T,...", "with --headless --replay: pictures at these ticks (tick-T.png)",
     false, "whole ticks, comma-separated",
     [](const std::string& v, Given& g) { return parseTickList(v, g.options.snapAt); }},
    {"--timedemo", nullptr, "with --headless --replay: say how many frames ran how fast", false,
     nullptr,
     [](const std::string&, Given& g) {
         g.options.timedemo = true;
         return true;
     }},
};

// The usage text's column where each option's line of help starts.
constexpr size_t kHelpColumn = 20;

// Names must match in full; a shortened one such as --scal gives null and is reported as unknown.
const Option* optionNamed(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

std::string makeUsageText() {
    std::string text =
        "usage: vork [OPTIONS] [WORD]\n"
        "\n"
        "WORD is the game's command word: MOSK, FLUMEX, ZOTH, PELDA, QUIB or VARN.\n"
        "\n"
        "options:\n";
    for (const Option& option : kOptions) {
        std::string left = option.name;
        if (option.value != nullptr) left = left + " " + option.value;
        // "--scale N" has 9 characters and gets 20 - 9 = 11 spaces. "--settings-file FILE" has 20;
        // the min counts it as 19, which leaves one space and keeps the unsigned subtraction from
        // reaching zero or wrapping, at the price of help text one column further right.
        text += "  " + left +
                std::string(kHelpColumn - std::min(left.size(), kHelpColumn - 1), ' ') +
                option.help + "\n";
    }
    text +=
        "\n"
        "Headless runs, the script format and the exit codes: " VORK_HEADLESS_DOC "\n";
    return text;
}

// What the options ask that no single one can say: those that need
// another, and those that cannot go together.
bool checkTogether(const PortOptions& options, const char* headlessOnly, std::string& error) {
    // headlessOnly holds the last such option, so --script a --max-ticks 5 without --headless
    // names --max-ticks.
    if (headlessOnly != nullptr && !options.headless) {
        error = std::string("option '") + headlessOnly + "' needs --headless";
        return false;
    }
    // A non-empty path counts as the option having been given; parseCommandLine refuses empty
    // values before they get here.
    if (!options.replayPath.empty()) {
        const char* clash = !options.scriptPath.empty()   ? "--script"
                            : !options.recordPath.empty() ? "--record"
                                                          : nullptr;
        if (clash != nullptr) {
            error = std::string("option '") + clash + "' cannot go with --replay";
            return false;
        }
        if (!options.gameArgs.empty()) {
            error = "a replay plays its recorded command word: give no WORD with --replay";
            return false;
        }
    }
    if (options.noSettings && !options.settingsFile.empty()) {
        error = "option '--settings-file' cannot go with --no-settings";
        return false;
    }
    const bool headlessReplay = options.headless && !options.replayPath.empty();
    // If both options are given and a need is unmet, the message names --timedemo.
    if ((!options.snapAt.empty() || options.timedemo) && !headlessReplay) {
        error = std::string("option '") + (options.timedemo ? "--timedemo" : "--snap-at") +
                "' needs --headless and --replay";
        return false;
    }
    return true;
}

}  // namespace

const char* usageText() {
    // Built at the first call and kept, so the returned pointer stays valid after the function
    // returns.
    static const std::string text = makeUsageText();
    return text.c_str();
}

// The options are filled in while reading, so after an Error they hold whatever came before the
// bad argument.
CommandLineResult parseCommandLine(int argc, const char* const* argv, PortOptions& options,
                                   std::string& error) {
    Given given{options};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind from position 0 tests just the start of the argument. An argument with a single
        // dash, such as -x, is therefore taken as a WORD, while a bare "--" goes on as an option
        // and ends as unknown.
        if (arg.rfind("--", 0) != 0) {
            options.gameArgs.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasInlineValue = false;
        // The first equals sign splits, so --data=a=b gives the value a=b.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        const Option* option = optionNamed(name);
        if (option == nullptr) {
            error = "unknown option '" + arg + "'";
            return CommandLineResult::Error;
        }
        const bool takesValue = option->value != nullptr;
        if (!takesValue && hasInlineValue) {
            error = "option '" + name + "' takes no value";
            return CommandLineResult::Error;
        }
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= argc) {
                error = "option '" + name + "' needs a value";
                return CommandLineResult::Error;
            }
            // Taking the value moves i on, so the loop does not read it a second time as a WORD.
            value = argv[++i];
        }
        // A value never begins with "--": "--snap-dir --max-ticks 5" has
        // left out the directory, it does not name one.
        if (takesValue && (value.empty() || value.rfind("--", 0) == 0)) {
            // Values after an equals sign are held to this too: --data= and --data=--x both fail.
            // A name that begins with two dashes can be given as ./--x.
            error = "option '" + name + "' needs a value";
            return CommandLineResult::Error;
        }
        if (!option->take(value, given)) {
            error = "bad value '" + value + "' for " + name + " (" + option->rule + ")";
            return CommandLineResult::Error;
        }
        if (option->needsHeadless) given.headlessOnly = option->name;
    }

    // Help goes before version, and both before checkTogether, so --help --script a prints the
    // help without --headless. A bad single option has already returned by now: --help --bogus is
    // an error.
    if (given.help) return CommandLineResult::Help;
    if (given.version) return CommandLineResult::Version;
    if (!checkTogether(options, given.headlessOnly, error)) return CommandLineResult::Error;
    return CommandLineResult::Run;
}

std::optional<int> answerCommandLine(int argc, const char* const* argv, const char* version,
                                     PortOptions& options) {
    std::string error;
    switch (parseCommandLine(argc, argv, options, error)) {
        case CommandLineResult::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case CommandLineResult::Version:
            std::printf("vork %s\n", version);
            return 0;
        case CommandLineResult::Error:
            std::fprintf(stderr, "vork: %s\n%s", error.c_str(), usageText());
            return kCannotStartExit;
        case CommandLineResult::Run:
            break;
    }
    // No value tells the caller to go on. That includes --settings, which has merely set
    // printSettings and is not answered here.
    return std::nullopt;
}

}  // namespace vork
