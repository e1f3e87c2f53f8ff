#pragma once

#include <filesystem>

namespace vork {

// Where the six pictures are when no --data is given. First where this build
// installs them, which the build knows relative to the installed program
// (../share/games/vork beside /usr/games/vork); then share/vork beside the
// program, as in the build tree; failing both, the installed data directory
// compiled in. No other folder is looked at, so that a stray share/vork
// (another build's `cmake --install`) cannot take the game's place.
std::filesystem::path dataDirectoryBeside(const std::filesystem::path& programDir,
                                          const std::filesystem::path& installedFromProgram,
                                          const std::filesystem::path& installedDataDir);

// The same for the running program, found through /proc/self/exe (or argv[0]).
std::filesystem::path defaultDataDirectory(const char* argv0, const char* installedFromProgram,
                                           const char* installedDataDir);

}  // namespace vork
