#pragma once

#include <filesystem>

namespace vork {

// Where the six pictures are when no --data is given: beside the program in
// the build tree (share/vork), in ../share/vork of an installed program, or
// the installed data directory compiled in.
std::filesystem::path defaultDataDirectory(const char* argv0, const char* installedDataDir);

}  // namespace vork
