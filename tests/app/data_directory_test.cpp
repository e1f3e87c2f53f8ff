// Where the program finds its pictures without --data: beside itself in the
// build tree, in a `cmake --install` layout and in a Debian game's layout.
#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_run.h"
#include "support/snapshot.h"
#include "support/temp_dir.h"

namespace vork::test {
namespace {

namespace fs = std::filesystem;

TEST(DataDirectory, FoundBesideTheProgramInEachLayout) {
    struct Case {
        const char* programDir;
        const char* dataDir;  // made in the temp tree; nullptr: none
        const char* found;    // relative to the tree, or "installed"
    };
    const Case cases[] = {
        {"build", "build/share/vork", "build/share/vork"},
        {"usr/local/bin", "usr/local/share/vork", "usr/local/share/vork"},
        {"usr/games", "usr/share/games/vork", "usr/share/games/vork"},
        {"usr/games", nullptr, "installed"},
        // a file of that name is not a data directory
        {"usr/games", "usr/share/games/vork-not", "installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programDir) + " / " + (c.dataDir ? c.dataDir : "(none)"));
        TempDir tree;
        fs::create_directories(tree / c.programDir);
        if (c.dataDir) fs::create_directories(tree / c.dataDir);
        writeTextFile(tree / "usr/share/games/vork-file", "");
        const fs::path found = dataDirectoryBeside(tree / c.programDir, "/opt/installed/vork");
        if (std::string(c.found) == "installed") {
            EXPECT_EQ(found, fs::path("/opt/installed/vork"));
        } else {
            EXPECT_EQ(found, tree / c.found);
        }
    }
    // The build tree's own folder wins over a parent's.
    TempDir tree;
    fs::create_directories(tree / "bin/share/vork");
    fs::create_directories(tree / "share/vork");
    EXPECT_EQ(dataDirectoryBeside(tree / "bin", "/x"), tree / "bin/share/vork");
}

// The program copied into an installed layout with the build's pictures
// shows the same splash and title as the build tree's program does.
TEST(DataDirectory, ACopiedProgramFindsThePicturesOfItsLayout) {
    const std::string script =
        "50 snap splash\n125 snap menu\n126 down KP2\n128 up KP2\n129 down Space\n";
    HeadlessRun reference;
    for (const auto& entry : fs::directory_iterator(VORK_BUILD_DATA_DIR))
        fs::copy_file(entry.path(), reference.dataDir() / entry.path().filename());
    const RunResult expected = reference.run(script);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;

    for (const char* layout : {"usr/games:usr/share/games/vork", "opt/bin:opt/share/vork"}) {
        SCOPED_TRACE(layout);
        const std::string l = layout;
        const std::string programDir = l.substr(0, l.find(':')),
                          dataDir = l.substr(l.find(':') + 1);
        TempDir tree;
        fs::create_directories(tree / programDir);
        fs::create_directories(tree / dataDir);
        fs::create_directories(tree / "snaps");
        fs::copy_file(VORK_BINARY, tree / programDir / "vork");
        fs::permissions(tree / programDir / "vork", fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(VORK_BUILD_DATA_DIR))
            fs::copy_file(entry.path(), tree / dataDir / entry.path().filename());
        writeTextFile(tree / "script.txt", script);
        const RunResult r = runProgram((tree / programDir / "vork").string(),
                                       {"--headless", "--snap-dir", (tree / "snaps").string(),
                                        "--script", (tree / "script.txt").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, expected.out);
        for (const char* name : {"splash", "menu"}) {
            SCOPED_TRACE(name);
            const Snapshot got = readSnapshot(tree / "snaps" / (std::string(name) + ".png"));
            const Snapshot want = readSnapshot(reference.snap(name));
            ASSERT_TRUE(got.ok);
            ASSERT_TRUE(want.ok);
            EXPECT_EQ(got.pixels, want.pixels);
            EXPECT_EQ(got.palette, want.palette);
            // and the pictures really are there: not a black screen
            EXPECT_LT(got.count(0, 319, 0, 199, 0), 320 * 200 / 2);
        }
    }
}

}  // namespace
}  // namespace vork::test
