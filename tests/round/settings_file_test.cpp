// The settings file as a player meets it in a headless run: only with
// --settings-file, a bound key moving the Crosshair, and a file the program
// cannot follow said once and left as it is while the game plays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/sprite_atlas.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"

namespace vork::test {
namespace {

namespace fs = std::filesystem;

// The round starts at tick 150; frame k runs at tick 200 + k. From x 25, the
// Crosshair's column marker moves 5 a frame.
const char* kMoveRight =
    "150 down Space\n151 up Space\n"
    "200.5 down L\n210.5 snap with-l\n210.5 up L\n"
    "210.5 down KP6\n220.5 snap with-kp6\n220.5 up KP6\n"
    "230 quit\n";

// The fixture has no splash: a run says so, and nothing else.
const char* kNoSplash = "c:\\vork\\vork_vol.000\n";

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PlayersSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        writeBlockSheet(run.dataDir() / "vork_vol.001");
        writeSolidPicture(run.dataDir() / "vork_vol.003", 60);
        writeSolidPicture(run.dataDir() / "vork_vol.004", 90);
    }

    RunResult play(const std::string& script, const std::vector<std::string>& extra,
                   const std::vector<std::string>& env = {}) {
        const fs::path scriptPath = run.snapDir().parent_path() / "moves.txt";
        writeTextFile(scriptPath, script);
        std::vector<std::string> args = {
            "--headless",           "--data",   run.dataDir().string(), "--snap-dir",
            run.snapDir().string(), "--script", scriptPath.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVork(args, env);
    }

    // Where the column marker stands in a snapshot, or -1.
    int column(const std::string& name) {
        const Snapshot s = readSnapshot(run.snap(name));
        EXPECT_TRUE(s.ok) << name;
        const uint8_t colour = blockColour(static_cast<int>(Sprite::ColumnMarker));
        for (int x = 0; x < 320; ++x)
            if (s.at(x, 199) == colour) return x;
        return -1;
    }

    HeadlessRun run;
    TempDir home;
};

TEST_F(PlayersSettingsFile, ABoundKeyMovesTheCrosshairAndTheOldOneNoLongerDoes) {
    const fs::path file = home / "vork.ini";
    writeTextFile(file, "# the right hand on the letters\nright = L\n");
    const RunResult r = play(kMoveRight, {"--settings-file", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(unopenedPictures(r.err), kNoSplash);
    EXPECT_EQ(column("with-l"), 75);
    EXPECT_EQ(column("with-kp6"), 75) << "KP6 is no longer right";
    EXPECT_EQ(readTextFile(file), "# the right hand on the letters\nright = L\n");
}

// A recording holds what the game got: its replay needs no bindings.
TEST_F(PlayersSettingsFile, ARecordingWithBoundKeysReplaysWithoutThem) {
    const fs::path file = home / "vork.ini";
    writeTextFile(file, "right = L\n");
    const fs::path recording = home / "bound.vrp";
    const RunResult r =
        play(kMoveRight, {"--settings-file", file.string(), "--record", recording.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RunResult replay =
        runVork({"--headless", "--no-settings", "--data", run.dataDir().string(), "--replay",
                 recording.string(), "--snap-dir", run.snapDir().string(), "--snap-at", "216"});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(column("tick-216"), 75);
}

TEST_F(PlayersSettingsFile, AHeadlessRunNeverReadsThePlayersOwnFile) {
    fs::create_directories(home / "vork");
    writeTextFile(home / "vork" / "vork.ini", "right = L\n");
    const RunResult r = play(kMoveRight, {}, {"XDG_CONFIG_HOME=" + home.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(column("with-l"), 25) << "L is nothing without the file";
    EXPECT_EQ(column("with-kp6"), 75);
}

// Each file the program cannot follow: the game plays with the defaults for
// what it cannot use, says what is wrong and that the file is left as it
// is, once each, and the file is as it was.
TEST_F(PlayersSettingsFile, AFileItCannotFollowIsSaidOnceAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"damaged", std::string("right = L\n\x01\xff\x7f garbage\0\n", 23), "line 2 is not"},
        {"another program's", "[General]\nvolume=7\nright = L\n", "line 2: volume is no setting"},
        {"with a bad value", "fullscreen = maybe\nright = L, Nonsense\n", "no key is called"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = home / "vork.ini";
        writeTextFile(file, c.text);
        const RunResult r = play(kMoveRight, {"--settings-file", file.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(occurrences(r.err, c.problem), 1u) << r.err;
        EXPECT_EQ(occurrences(r.err, "left as it is"), 1u) << r.err;
        EXPECT_EQ(readTextFile(file), c.text);
        // What could be used is: L is right, KP6 no longer.
        EXPECT_EQ(column("with-l"), 75);
        EXPECT_EQ(column("with-kp6"), 75);
    }
}

TEST_F(PlayersSettingsFile, AFileThatCannotBeReadOrIsNotThereStillPlays) {
    // A folder where the file should be cannot be read; a file in a missing
    // folder is no problem (the defaults), and a headless run makes nothing.
    fs::create_directories(home / "a-folder");
    RunResult r = play(kMoveRight, {"--settings-file", (home / "a-folder").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(occurrences(r.err, "not a file"), 1u) << r.err;
    EXPECT_EQ(occurrences(r.err, "left as it is"), 1u) << r.err;
    EXPECT_EQ(column("with-kp6"), 75);

    const fs::path missing = home / "no" / "such" / "vork.ini";
    r = play(kMoveRight, {"--settings-file", missing.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(unopenedPictures(r.err), kNoSplash);
    EXPECT_FALSE(fs::exists(home / "no"));

    // A file in a folder that cannot be written is read all the same.
    fs::create_directories(home / "locked");
    writeTextFile(home / "locked" / "vork.ini", "right = L\n");
    chmod((home / "locked").c_str(), 0555);
    r = play(kMoveRight, {"--settings-file", (home / "locked" / "vork.ini").string()});
    chmod((home / "locked").c_str(), 0755);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(unopenedPictures(r.err), kNoSplash);
    EXPECT_EQ(column("with-l"), 75);
}

TEST_F(PlayersSettingsFile, WhatSettingsPrintsReadsBackAsTheSame) {
    const fs::path file = home / "vork.ini";
    writeTextFile(file,
                  "right = L\nfullscreen = yes\nwindow_position = 10,20\n"
                  "fire_button = RT\nstick_dead_zone = 12\n");
    const RunResult first = runVork({"--settings", "--settings-file", file.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    for (const char* line :
         {"\nright = L\n", "\nfullscreen = yes\n", "\nwindow_position = 10,20\n",
          "\nleft = KP4, Left\n", "\nscreenshot = F12\n", "\nfire = Space\n",
          "\nfire_button = RT\n", "\naim_button = A\n", "\nstick_dead_zone = 12\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line;
    const fs::path printed = home / "printed.ini";
    writeTextFile(printed, first.out);
    const RunResult again = runVork({"--settings", "--settings-file", printed.string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, first.out);

    // The command line's say for this run, and the defaults without a file.
    const RunResult fullscreen = runVork({"--settings", "--no-settings", "--fullscreen"});
    EXPECT_NE(fullscreen.out.find("\nfullscreen = yes\n"), std::string::npos);
    const RunResult none = runVork({"--settings", "--no-settings"});
    EXPECT_NE(none.out.find("\nright = KP6, Right\n"), std::string::npos);
    EXPECT_NE(none.out.find("\nfullscreen = no\n"), std::string::npos);
}

}  // namespace
}  // namespace vork::test
