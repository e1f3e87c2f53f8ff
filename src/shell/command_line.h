// The port's own options, taken out of the command line before the game sees
// its command word. Each option is one entry of the table in command_line.cpp,
// from which both the parsing and the usage text come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vork {

struct PortOptions {
    std::string dataDir;    // empty: the default data directory
    std::string driveCDir;  // empty: the data directory's parent
    bool fullscreen = false;
    int scale = 3;
    bool headless = false;
    std::string scriptPath;
    std::string snapDir = ".";
    bool snapDirGiven = false;
    std::string audioOut;
    uint32_t maxTicks = 200000;
    bool maxTicksGiven = false;
    std::string recordPath;        // empty: no recording
    std::string replayPath;        // empty: no replay
    std::vector<uint32_t> snapAt;  // with --replay: ticks to take pictures at, ascending
    bool timedemo = false;
    bool printSettings = false;  // --settings: print the settings in force and exit
    std::string settingsFile;    // empty: the player's file (none for a headless run)
    bool noSettings = false;     // read and write no settings file
    bool scaleGiven = false;
    std::vector<std::string> gameArgs;  // what is left, in order
};

enum class CommandLineResult { Run, Help, Version, Error };

// argv[0] is the program's name. On Error, `error` is one line saying what
// is wrong.
CommandLineResult parseCommandLine(int argc, const char* const* argv, PortOptions& options,
                                   std::string& error);

const char* usageText();

// Parses and answers what ends the program at once: --help (the usage on
// standard output) and --version ("vork VERSION") with 0, a bad command line
// (one line and the usage on standard error) with kCannotStartExit. Nothing
// when the program is to run.
std::optional<int> answerCommandLine(int argc, const char* const* argv, const char* version,
                                     PortOptions& options);

}  // namespace vork
