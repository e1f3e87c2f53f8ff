// The desktop program's command line: the port's options read, --help and
// --version answered, a bad option said; and the game's set-up from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/program.h"

namespace vork {

// Reads `words` (the program's name first) into `options`. Returns the exit
// code when the program ends here (answerCommandLine).
std::optional<int> readOptions(const std::vector<std::string>& words, const char* version,
                               PortOptions& options);

// The folders that stand for C:\VORK and drive C:, and the command word.
GameSetup gameSetupFrom(const PortOptions& options, const char* programName);

}  // namespace vork
