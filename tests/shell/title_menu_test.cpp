// Whole-program runs from start-up to the title menu and out again.
//
// Timeline of a run without a joystick, in BIOS ticks: the splash dissolves
// in over about one second (to tick 18.2), is held until tick 98, the title
// dissolves in over another second (to 116.2), and the first menu pass runs
// at tick 117. Each later pass starts 1/70 s (0.26009 ticks) after the one
// before.
#include <gtest/gtest.h>

#include "display/sprite_atlas.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"

namespace vork {
namespace {

using test::HeadlessRun;
using test::readSnapshot;
using test::RunResult;
using test::sessionReport;
using test::Snapshot;
using test::unopenedPictures;

using test::kInfoAColour;
using test::kInfoBColour;
using test::kSplashColour;
using test::kTitleColour;

const uint8_t kPointerColour = test::blockColour(static_cast<int>(Sprite::MenuPointer));

// Quits from the menu: hold keypad 2 down to the last entry, then Space.
std::string quitAt(int tick) {
    return std::to_string(tick) + " down KP2\n" + std::to_string(tick + 2) + " up KP2\n" +
           std::to_string(tick + 3) + " down Space\n";
}

// Rows of the pointer drawn at `menuY`, checked against the title around it.
void expectPointerAt(const Snapshot& s, int menuY) {
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.count(113, 119, menuY - 8, menuY, kPointerColour), 7 * 9) << "pointer at " << menuY;
    EXPECT_EQ(s.count(0, 319, 0, 199, kPointerColour), 7 * 9) << "one pointer only";
    EXPECT_EQ(s.count(0, 319, 0, 199, kTitleColour), 320 * 200 - 7 * 9);
}

TEST(StartAndQuit, WithNoFilesAtAllTheScreensAreBlackAndQuitReportsZero) {
    HeadlessRun run;
    RunResult r = run.run("10 snap splash\n120 snap menu\n" + quitAt(130));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));
    // each picture named as the game asks for it
    EXPECT_EQ(unopenedPictures(r.err),
              "c:\\vork\\vork_vol.000\nvork_vol.003\nvork_vol.001\nvork_vol.003\n");
    for (const char* name : {"splash", "menu"}) {
        Snapshot s = readSnapshot(run.snap(name));
        ASSERT_TRUE(s.ok) << name;
        EXPECT_EQ(s.width, 320);
        EXPECT_EQ(s.height, 200);
        EXPECT_EQ(s.count(0, 319, 0, 199, 0), 320 * 200) << name;
    }
}

TEST(StartAndQuit, SplashAndTitleDissolveInThenTheMenuShowsThePointer) {
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    // DOS names ignore letter case.
    std::filesystem::rename(run.dataDir() / "vork_vol.003", run.dataDir() / "VORK_VOL.003");
    RunResult r = run.run(
        "5 snap splash_dissolving\n"
        "50 snap splash\n"
        "106 snap title_dissolving\n"
        "125 snap menu\n" +
        quitAt(130));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));

    Snapshot mid = readSnapshot(run.snap("splash_dissolving"));
    ASSERT_TRUE(mid.ok);
    const int splashShown = mid.count(0, 319, 0, 199, kSplashColour);
    EXPECT_GT(splashShown, 0);
    EXPECT_EQ(splashShown + mid.count(0, 319, 0, 199, 0), 320 * 200);
    EXPECT_LT(splashShown, 320 * 200);
    EXPECT_EQ(splashShown % 4, 0) << "the dissolve copies groups of four pixels";

    Snapshot splash = readSnapshot(run.snap("splash"));
    ASSERT_TRUE(splash.ok);
    EXPECT_EQ(splash.count(0, 319, 0, 199, kSplashColour), 320 * 200);
    // Palette entries are the file's 8-bit colours cut to 6 bits and widened
    // again for the PNG.
    ASSERT_EQ(splash.palette.size(), 256u);
    const uint8_t six = static_cast<uint8_t>(kSplashColour >> 2);
    EXPECT_EQ(splash.palette[kSplashColour][0], static_cast<uint8_t>((six << 2) | (six >> 4)));

    Snapshot title = readSnapshot(run.snap("title_dissolving"));
    ASSERT_TRUE(title.ok);
    EXPECT_GT(title.count(0, 319, 0, 199, kTitleColour), 0);
    EXPECT_GT(title.count(0, 319, 0, 199, kSplashColour), 0);

    expectPointerAt(readSnapshot(run.snap("menu")), 166);
}

TEST(TitleMenu, PointerMovesWithTheKeypadAndStopsAtItsLimits) {
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    RunResult r = run.run(
        "120 down KP2\n"
        "123 snap held_down\n"
        "124 down KP8\n"  // both held: the pointer stays
        "125 snap both_held\n"
        "126 up KP2\n"
        "129 snap held_up\n"
        "130 up KP8\n"
        "131 down Down\n"  // the grey arrow keys steer like the keypad
        "133 snap grey_down\n"
        "133 up Down\n"
        "134 down Space\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));
    expectPointerAt(readSnapshot(run.snap("held_down")), 193);
    expectPointerAt(readSnapshot(run.snap("both_held")), 193);
    expectPointerAt(readSnapshot(run.snap("held_up")), 166);
    expectPointerAt(readSnapshot(run.snap("grey_down")), 193);
}

TEST(TitleMenu, InformationScreensShowUntilSpaceAndTheMenuStartsAfresh) {
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    // Keypad 2 held across exactly one pass start (125.3229) moves one entry.
    RunResult r = run.run(
        "125.1 down KP2\n"
        "125.36 up KP2\n"
        "126 down Enter\n"
        "126.5 up Enter\n"
        "127 snap info_a\n"
        "128.1 down Space\n"
        "128.2 up Space\n"
        "130 snap menu_again\n"
        // Back at the first entry from tick 129: down to the last, then up
        // across exactly one pass start (133.1615).
        "131 down KP2\n"
        "132 up KP2\n"
        "133.1 down KP8\n"
        "133.36 up KP8\n"
        "134 down Enter\n"
        "134.5 up Enter\n"
        "135 snap info_b\n"
        "136.1 down Space\n"
        "136.2 up Space\n" +
        quitAt(140));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));

    Snapshot a = readSnapshot(run.snap("info_a"));
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.count(0, 319, 0, 199, kInfoAColour), 320 * 200) << "shown whole, no pointer";
    expectPointerAt(readSnapshot(run.snap("menu_again")), 166);
    Snapshot b = readSnapshot(run.snap("info_b"));
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.count(0, 319, 0, 199, kInfoBColour), 320 * 200);
}

TEST(StartAndQuit, ClosingTheWindowDuringAnyWaitTakesTheQuitPath) {
    for (const char* script : {"50 quit\n",                      // the splash's wait
                               "110 quit\n",                     // the title's dissolve
                               "125 quit\n",                     // menu passes
                               "126 down Enter\n127 quit\n"}) {  // an information screen
        HeadlessRun run;
        test::writeFixtureSet(run.dataDir());
        RunResult r = run.run(script);
        EXPECT_EQ(r.exitCode, 0) << script << r.err;
        EXPECT_EQ(r.out, sessionReport(0)) << script;
    }
}

TEST(StartAndQuit, MaxTicksCountsAsClosingTheWindow) {
    HeadlessRun run;
    RunResult r = run.run("", {"--max-ticks", "60"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));
}

TEST(StartAndQuit, AJoystickAttachedAtStartIsAnnounced) {
    HeadlessRun run;
    RunResult r = run.run("0 joy attach\n" + quitAt(160));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Joystick Detected in Port 1.\n" + sessionReport(0));
}

TEST(StartAndQuit, SameScriptGivesTheSameOutputByteForByte) {
    std::string first;
    for (int i = 0; i < 2; ++i) {
        HeadlessRun run;
        test::writeFixtureSet(run.dataDir());
        RunResult r = run.run("7 snap s\n" + quitAt(130));
        ASSERT_EQ(r.exitCode, 0);
        const std::string png = test::readTextFile(run.snap("s"));
        ASSERT_FALSE(png.empty());
        if (i == 0)
            first = png;
        else
            EXPECT_EQ(png, first);
    }
}

TEST(StartAndQuit, WithoutADisplayTheSorryLinesAndExitCodeOne) {
    // No display server and no driver asked for by name: SDL can only offer
    // its offscreen or dummy driver, which do not count.
    RunResult r = test::runVork(
        {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out,
              "Sorry...\n"
              "This program requires a 256 color VGA/MCGA monitor\n"
              "with a resolution of at least 320 x 200 pixels.\n"
              "\n");
}

}  // namespace
}  // namespace vork
