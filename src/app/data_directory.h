#pragma once

#include <filesystem>

namespace vork {

// Where the six pictures are when no --data is given, looked for beside the
// program: share/vork in the build tree, ../share/vork of a `cmake --install`
// layout (bin/vork), ../share/games/vork of a Debian game (/usr/games/vork);
// failing all three, the installed data directory compiled in.
std::filesystem::path dataDirectoryBeside(const std::filesystem::path& programDir,
                                          const std::filesystem::path& installedDataDir);

// The same for the running program, found through /proc/self/exe (or argv[0]).
std::filesystem::path defaultDataDirectory(const char* argv0, const char* installedDataDir);

}  // namespace vork
