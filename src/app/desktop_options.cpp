#include "app/desktop_options.h"

#include <cstdio>

#include "app/platform.h"
#include "host/exit_codes.h"
#include "host/file_paths.h"

namespace vork {

std::optional<int> readOptions(const std::vector<std::string>& words, const char* version,
                               PortOptions& options) {
    std::vector<const char*> args;
    for (const std::string& word : words) args.push_back(word.c_str());
    args.push_back(nullptr);

    std::string error;
    switch (parseCommandLine(static_cast<int>(words.size()), args.data(), options, error)) {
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
    return std::nullopt;
}

GameSetup gameSetupFrom(const PortOptions& options, const char* programName) {
    GameSetup setup;
    setup.dataDir =
        options.dataDir.empty() ? programDataDirectory(programName) : pathFromUtf8(options.dataDir);
    setup.driveC = pathFromUtf8(options.driveCDir);
    setup.commandWord = options.gameArgs.empty() ? std::string() : options.gameArgs.front();
    return setup;
}

}  // namespace vork
