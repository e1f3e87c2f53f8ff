// The windowed game (the SDL back end, not --headless) without a sound card
// and without a display. No audio device is not an error: the game runs
// silent and still takes the quit path on SIGTERM in the middle of a wait on
// the real clock. No display is the one failure that stops it: the "Sorry..."
// lines and exit code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#include "support/child_process.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

using test::RunResult;

const char* const kSorry =
    "Sorry...\n"
    "This program requires a 256 color VGA/MCGA monitor\n"
    "with a resolution of at least 320 x 200 pixels.\n"
    "\n";

struct NoAudio {
    const char* name;
    std::vector<std::string> env;
};

// What the port says instead of the sound library's own complaints.
const char* const kNoSound = "vork: no sound device could be opened: playing without sound\n";

class WithoutAudioDevice : public ::testing::TestWithParam<NoAudio> {};

// SDL's dummy video driver, asked for by name, counts as a display; the clock
// is the real one. Once the game has said it plays silent, it goes on to the
// splash, which dissolves in for about a second and is then held for 80 ticks
// (4.4 s): the signal comes while it sleeps in the first of those waits.
TEST_P(WithoutAudioDevice, TheGameRunsSilentAndSigtermEndsTheWaitItSleepsIn) {
    test::ChildOptions options;
    options.args = {"--data", VORK_BUILD_DATA_DIR};
    options.env = GetParam().env;
    options.env.push_back("SDL_VIDEODRIVER=dummy");
    test::Child child(options);
    ASSERT_TRUE(child.waitUntilSaid(kNoSound, std::chrono::seconds(60)))
        << "the game ended by itself";
    ASSERT_TRUE(child.waitUntilAsleep(std::chrono::seconds(60))) << "the game ended by itself";
    child.signal(SIGTERM);
    const RunResult r = child.finish(std::chrono::seconds(30));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));
    EXPECT_EQ(r.err, kNoSound);
}

void PrintTo(const NoAudio& a, std::ostream* os) { *os << a.name; }

INSTANTIATE_TEST_SUITE_P(
    EveryWay, WithoutAudioDevice,
    ::testing::Values(NoAudio{"NoSuchDriver", {"SDL_AUDIODRIVER=nosuchdriver"}},
                      // ALSA would print eight lines of its own here.
                      NoAudio{"DeviceThatDoesNotOpen",
                              {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:97,0"}}),
    [](const ::testing::TestParamInfo<NoAudio>& info) { return info.param.name; });

// A display number no test's server ever has: theirs take the lowest free
// numbers (Xvfb -displayfd).
constexpr const char* kNoSuchDisplay = "DISPLAY=:31997";

TEST(WithoutDisplay, NoVideoSystemGivesTheSorryLinesAndExitCodeOne) {
    for (const std::vector<std::string>& env : std::vector<std::vector<std::string>>{
             // A driver that does not exist: the video system does not open.
             {"SDL_VIDEODRIVER=nosuchdriver"},
             // A display server that is not there: SDL is left with drivers
             // that show nothing.
             {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", kNoSuchDisplay, "XDG_RUNTIME_DIR"}}) {
        SCOPED_TRACE(env.front());
        test::ChildOptions options;
        options.args = {"--data", VORK_BUILD_DATA_DIR};
        options.env = env;
        options.env.push_back("SDL_AUDIODRIVER=dummy");
        test::Child child(options);
        const RunResult r = child.finish(std::chrono::seconds(30));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, kSorry);
        // One line of the port's own, and none of the libraries' (Wayland's
        // client complains of XDG_RUNTIME_DIR when it is not set).
        EXPECT_EQ(r.err, "vork: no display to show the window on\n");
    }
}

// Where no window can open, the sound is not started either: the sound
// library leaves nothing in the home folder or the temporary one (PulseAudio's
// client would make ~/.config/pulse and a pulse-* folder).
TEST(WithoutDisplay, NothingIsLeftInTheHomeOrTemporaryFolder) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "tmp");
    test::ChildOptions options;
    options.args = {"--data", VORK_BUILD_DATA_DIR};
    options.env = {"SDL_VIDEODRIVER",
                   "SDL_AUDIODRIVER",
                   "WAYLAND_DISPLAY",
                   kNoSuchDisplay,
                   "XDG_RUNTIME_DIR",
                   "XDG_CONFIG_HOME",
                   "PULSE_SERVER",
                   "HOME=" + (dir / "home").string(),
                   "TMPDIR=" + (dir / "tmp").string()};
    test::Child child(options);
    const RunResult r = child.finish(std::chrono::seconds(30));
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, kSorry);
    EXPECT_EQ(r.err, "vork: no display to show the window on\n");
    for (const char* folder : {"home", "tmp"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(std::filesystem::is_empty(dir / folder));
    }
}

}  // namespace
}  // namespace vork
