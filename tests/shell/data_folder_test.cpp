// The data directory as a player types it: with the slash shell completion
// adds, with "/." after it, or as "." from inside it. Each names the same
// folder, so drive C: is the folder above it and "c:\vork\vork_vol.000" finds
// the splash in the data directory itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

using test::kSplashColour;

// Runs the program from `cwd` (the child inherits it) and puts it back.
test::RunResult runFrom(const std::filesystem::path& cwd, const std::vector<std::string>& args) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    test::RunResult r = test::runVork(args);
    std::filesystem::current_path(before);
    return r;
}

struct Spelling {
    const char* data;  // the --data value
    const char* from;  // the folder it is typed in, under the temp dir
};

void PrintTo(const Spelling& s, std::ostream* os) {
    *os << "--data " << s.data << " from ./" << s.from;
}

class DataFolderSpelling : public ::testing::TestWithParam<Spelling> {};

TEST_P(DataFolderSpelling, FindsTheSplashInTheDataDirectory) {
    const Spelling& s = GetParam();
    test::TempDir dir;
    const std::filesystem::path data = dir / "vork";
    std::filesystem::create_directories(data);
    test::writeFixtureSet(data);
    test::writeTextFile(dir / "script.txt", "50 snap splash\n100 quit\n");

    const std::string dataArg =
        std::string(s.data).rfind("ABS", 0) == 0 ? data.string() + (s.data + 3) : s.data;
    test::RunResult r =
        runFrom(dir / s.from, {"--headless", "--data", dataArg, "--script",
                               (dir / "script.txt").string(), "--snap-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    test::Snapshot splash = test::readSnapshot(dir / "splash.png");
    ASSERT_TRUE(splash.ok);
    EXPECT_EQ(splash.count(0, 319, 0, 199, kSplashColour), 320 * 200) << "--data " << dataArg;
}

// "ABS" stands for the data directory's absolute path.
INSTANTIATE_TEST_SUITE_P(Spellings, DataFolderSpelling,
                         ::testing::Values(Spelling{"ABS", ""}, Spelling{"ABS/", ""},
                                           Spelling{"ABS/.", ""}, Spelling{"ABS//", ""},
                                           Spelling{"ABS/./", ""}, Spelling{".", "vork"},
                                           Spelling{"./", "vork"}, Spelling{"vork/", ""},
                                           Spelling{"vork/.", ""}, Spelling{"../vork/", "vork"}));

}  // namespace
}  // namespace vork
