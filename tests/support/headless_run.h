// Runs the whole program headless, the way a player's script would, and
// collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vork::test {

// Runs the vork binary with these arguments to its end, standard input empty.
// `env` entries "NAME=value" are set and "NAME" alone unset in the child. A
// run still going after four minutes is killed (exit code -1).
RunResult runVork(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// The same for another program file, such as a copy of vork placed elsewhere.
RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

// A headless run in its own temp directory:
//   <dir>/vork   the data directory (C:\VORK; <dir> is drive C:), empty
//                unless the test fills it
//   <dir>/snaps  the snap directory
// The script text is written to <dir>/script.txt.
class HeadlessRun {
public:
    HeadlessRun();
    std::filesystem::path dataDir() const { return dir_ / "vork"; }
    std::filesystem::path snapDir() const { return dir_ / "snaps"; }
    std::filesystem::path snap(const std::string& name) const {
        return snapDir() / (name + ".png");
    }
    std::filesystem::path audioFile() const { return dir_ / "out.wav"; }

    // Runs with --headless --data --snap-dir --script, then `extraArgs`
    // (options such as "--audio-out", or the command word).
    RunResult run(const std::string& script, const std::vector<std::string>& extraArgs = {});

private:
    TempDir dir_;
};

// The lines of the closing output a quit from the menu prints, best score
// included.
std::string sessionReport(int best);

// Standard error with each "cannot open the picture" line cut to the
// picture's name: what a run on a partial set of pictures should say.
std::string unopenedPictures(const std::string& err);

}  // namespace vork::test
