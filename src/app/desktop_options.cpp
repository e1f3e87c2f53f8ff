/*
 * Passes the command line on in C form to be parsed, then builds the game's set-up from the
 * options that gives.
 */
#include "app/desktop_options.h"

#include "app/platform.h"
#include "host/file_paths.h"

namespace vork {

std::optional<int> readOptions(const std::vector<std::string>& words, const char* version,
                               PortOptions& options) {
    std::vector<const char*> args;
    // These pointers borrow the text of `words`, which must stay unchanged through the call; the
    // closing null is not in the count passed.
    for (const std::string& word : words) args.push_back(word.c_str());
    args.push_back(nullptr);
    return answerCommandLine(static_cast<int>(words.size()), args.data(), version, options);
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
