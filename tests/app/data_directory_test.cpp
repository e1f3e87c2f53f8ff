// Where the program finds its pictures without --data: where the build
// installs them relative to the program, beside itself in the build tree,
// and no stray folder elsewhere.
#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/snapshot.h"
#include "support/temp_dir.h"

namespace vork::test {
namespace {

namespace fs = std::filesystem;

TEST(DataDirectory, WhereTheBuildInstallsThemThenTheBuildTreeThenTheInstalledOne) {
    struct Case {
        const char* programDir;
        const char* fromProgram;            // where the build installs them
        std::vector<const char*> dataDirs;  // made in the temp tree
        const char* found;                  // relative to the tree, or "installed"
    };
    const Case cases[] = {
        {"build", "../share/vork", {"build/share/vork"}, "build/share/vork"},
        {"usr/local/bin", "../share/vork", {"usr/local/share/vork"}, "usr/local/share/vork"},
        {"usr/games", "../share/games/vork", {"usr/share/games/vork"}, "usr/share/games/vork"},
        {"usr/games", "../share/games/vork", {}, "installed"},
        // a stray share/vork beside the Debian layout, from another build's
        // `cmake --install --prefix /usr`, changes nothing
        {"usr/games",
         "../share/games/vork",
         {"usr/share/vork", "usr/share/games/vork"},
         "usr/share/games/vork"},
        {"usr/games", "../share/games/vork", {"usr/share/vork"}, "installed"},
        // where the build installs them wins over share/vork beside the program
        {"usr/games",
         "../share/games/vork",
         {"usr/games/share/vork", "usr/share/games/vork"},
         "usr/share/games/vork"},
        // a file of that name is not a data directory
        {"usr/games", "../share/games/vork-file", {}, "installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programDir) + " / " + c.fromProgram);
        TempDir tree;
        fs::create_directories(tree / c.programDir);
        for (const char* dir : c.dataDirs) fs::create_directories(tree / dir);
        writeTextFile(tree / "usr/share/games/vork-file", "");
        const fs::path found =
            dataDirectoryBeside(tree / c.programDir, c.fromProgram, "/opt/installed/vork");
        if (std::string(c.found) == "installed") {
            EXPECT_EQ(found, fs::path("/opt/installed/vork"));
        } else {
            EXPECT_EQ(found, (tree / c.found).lexically_normal());
        }
    }
}

// The program copied into an installed layout with the build's pictures
// shows the same splash and title as the build tree's program does, whatever
// empty folders lie where a data directory might be looked for.
TEST(DataDirectory, ACopiedProgramFindsThePicturesOfItsLayout) {
    const std::string script =
        "50 snap splash\n125 snap menu\n126 down KP2\n128 up KP2\n129 down Space\n";
    HeadlessRun reference;
    for (const auto& entry : fs::directory_iterator(VORK_BUILD_DATA_DIR))
        fs::copy_file(entry.path(), reference.dataDir() / entry.path().filename());
    const RunResult expected = reference.run(script);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;

    const fs::path programDir = "opt/vork/bin";
    const fs::path dataDir = (programDir / VORK_DATA_FROM_PROGRAM).lexically_normal();
    for (const bool strays : {false, true}) {
        SCOPED_TRACE(strays ? "with stray folders" : "alone");
        TempDir tree;
        fs::create_directories(tree / programDir);
        fs::create_directories(tree / dataDir);
        fs::create_directories(tree / "snaps");
        if (strays) {
            for (const fs::path& stray :
                 {programDir / "share/vork", fs::path("opt/vork/share/vork"),
                  fs::path("opt/vork/share/games/vork")})
                if (stray != dataDir) fs::create_directories(tree / stray);
        }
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
        EXPECT_EQ(r.err, "");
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

// With no pictures where it looks, the game plays on a black screen as it
// always did, its standard output unchanged, and says on standard error
// which picture it could not open and where it looked.
TEST(DataDirectory, AMissingPictureIsNamedOnStandardError) {
    const std::string script =
        "50 snap splash\n125 snap menu\n126 down KP2\n128 up KP2\n129 down Space\n";
    HeadlessRun reference;
    for (const auto& entry : fs::directory_iterator(VORK_BUILD_DATA_DIR))
        fs::copy_file(entry.path(), reference.dataDir() / entry.path().filename());
    const RunResult expected = reference.run(script);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;

    TempDir tree;
    fs::create_directories(tree / "empty");
    writeTextFile(tree / "script.txt", script);
    const RunResult r =
        runProgram(VORK_BINARY, {"--headless", "--data", (tree / "empty").string(), "--snap-dir",
                                 tree.path().string(), "--script", (tree / "script.txt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected.out);
    for (const char* picture : {"vork_vol.000", "vork_vol.001", "vork_vol.003"}) {
        SCOPED_TRACE(picture);
        EXPECT_NE(r.err.find(std::string("cannot open the picture ")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(picture), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find((tree / "empty").string()), std::string::npos) << r.err;
    const Snapshot splash = readSnapshot(tree / "splash.png");
    ASSERT_TRUE(splash.ok);
    EXPECT_EQ(splash.count(0, 319, 0, 199, 0), 320 * 200);
}

}  // namespace
}  // namespace vork::test
