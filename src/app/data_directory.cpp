/*
 * Finds the picture folder from where the running program lies: the program's own path gives its
 * folder, two candidates under or near that are tried in order, and the first that is an existing
 * directory wins. The compiled-in directory is returned unchecked, so the result may not exist.
 */
#include "app/data_directory.h"

#include <system_error>

namespace vork {

namespace {

std::filesystem::path programDirectory(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = std::filesystem::absolute(argv0 ? argv0 : "", ec);
    return self.parent_path();
}

}  // namespace

std::filesystem::path dataDirectoryBeside(const std::filesystem::path& programDir,
                                          const std::filesystem::path& installedFromProgram,
                                          const std::filesystem::path& installedDataDir) {
    // Folding the dots is textual: /usr/games joined with ../share/games/vork gives
    // /usr/share/games/vork.
    for (const std::filesystem::path& candidate :
         {(programDir / installedFromProgram).lexically_normal(), programDir / "share" / "vork"}) {
        // With an error code given, a candidate that cannot be examined counts as absent instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return installedDataDir;
}

std::filesystem::path defaultDataDirectory(const char* argv0, const char* installedFromProgram,
                                           const char* installedDataDir) {
    return dataDirectoryBeside(programDirectory(argv0), installedFromProgram, installedDataDir);
}

}  // namespace vork
