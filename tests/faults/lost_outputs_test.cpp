// Files a headless run was asked to write and could not: the run plays to
// its end, says what was lost on standard error and exits with code 3. A snap
// directory that cannot be written, and an option whose value is missing, are
// refused before anything starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/command_line.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"

namespace vork {
namespace {

using test::HeadlessRun;
using test::RunResult;

TEST(LostOutputs, AnAudioFileOnAFullDiskGivesExitCodeThree) {
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    const RunResult r = run.run("100 snap end\n120 quit\n", {"--audio-out", "/dev/full"});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));  // played to its end
    EXPECT_EQ(r.err.rfind("vork: cannot write the audio file /dev/full: ", 0), 0u) << r.err;
    EXPECT_TRUE(test::readSnapshot(run.snap("end")).ok);
}

TEST(LostOutputs, ASnapshotThatCannotBeWrittenGivesExitCodeThree) {
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    std::filesystem::create_directories(run.snap("taken"));  // its name is a folder's
    const RunResult r = run.run("50 snap taken\n100 snap later\n120 quit\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));
    EXPECT_EQ(r.err, "vork: cannot write the snapshot " + run.snap("taken").string() +
                         ": Is a directory\n");
    EXPECT_TRUE(test::readSnapshot(run.snap("later")).ok) << "the run went on";
}

TEST(BadValues, ASnapDirThatIsNotAWritableDirectoryIsRefusedFirst) {
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    const std::filesystem::path file = run.snapDir() / "a-file";
    test::writeTextFile(file, "");
    for (const std::filesystem::path& dir : {run.snapDir() / "missing", file}) {
        SCOPED_TRACE(dir.string());
        const RunResult r = run.run("10 snap a\n20 quit\n", {"--snap-dir", dir.string()});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "") << "nothing may start";
        EXPECT_EQ(r.err.rfind("vork: bad value '" + dir.string() + "' for --snap-dir", 0), 0u)
            << r.err;
        EXPECT_NE(r.err.find("\nusage: vork [OPTIONS] [WORD]\n"), std::string::npos)
            << "a bad value is followed by the usage: " << r.err;
    }
}

TEST(BadValues, AnAudioFileThatCannotBeMadeIsSaidAloneBeforeAnythingStarts) {
    // The script's lines are never reached, and no count of them comes
    // before the real error; the usage follows it, as for any bad value.
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    const std::filesystem::path wav = run.snapDir() / "missing" / "out.wav";
    const RunResult r =
        run.run("10 down Space\n20 up Space\n30 snap a\n40 quit\n", {"--audio-out", wav.string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "") << "nothing may start";
    EXPECT_EQ(r.err, "vork: cannot write the audio file " + wav.string() +
                         ": No such file or directory\n" + usageText());
    EXPECT_FALSE(std::filesystem::exists(run.snap("a")));
}

TEST(BadValues, AValueNeverBeginsWithTwoDashes) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--headless", "--snap-dir", "--max-ticks", "5"},
                                               {"--headless", "--script", "--audio-out", "a.wav"},
                                               {"--data", "--headless"},
                                               {"--headless", "--audio-out=--x.wav"}}) {
        SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
        const RunResult r = test::runVork(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("needs a value"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: vork"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vork
