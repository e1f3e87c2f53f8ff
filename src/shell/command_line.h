// The port's own options, taken out of the command line before the game sees
// its command word.
#pragma once

#include <cstdint>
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
    std::vector<std::string> gameArgs;  // what is left, in order
};

enum class CommandLineResult { Run, Help, Version, Error };

CommandLineResult parseCommandLine(int argc, const char* const* argv, PortOptions& options,
                                   std::string& error);

const char* usageText();

}  // namespace vork
