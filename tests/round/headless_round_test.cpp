// Whole-program runs of rounds: the vork binary, headless, on scripts, with
// the test sprite sheet in which every sprite is a solid block of its own
// colour, so that a snapshot shows exactly which sprite was drawn where.
//
// Timeline: the title menu runs from about tick 117. Space pressed at tick
// 150 starts the round in the menu pass that sees it, still within tick 150,
// so the round is set up at tick 150 and shows level 1 until tick 200. Frame
// k of the round then runs at tick 200 + k; a snapshot at 200 + k + 0.5
// shows that frame's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "autopilot.h"
#include "display/sprite_atlas.h"
#include "round/round_state.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"

namespace vork::test {
namespace {

constexpr int kTitleColour = 60;
constexpr int kRoundOverColour = 90;

uint8_t colourOf(Sprite s) { return blockColour(static_cast<int>(s)); }

// Each test gets a fresh fixture: SetUp writes the pictures, play() runs the program to its end,
// and only then can snap() read what the script's "snap NAME" lines left behind. Every script
// therefore needs its own quit line.
class HeadlessRound : public ::testing::Test {
protected:
    // vork_vol.000 is left out, which is why RoundStart expects the program to report that one
    // picture as unopened.
    void SetUp() override {
        writeBlockSheet(run.dataDir() / "vork_vol.001");
        writeSolidPicture(run.dataDir() / "vork_vol.003", kTitleColour);
        writeSolidPicture(run.dataDir() / "vork_vol.004", kRoundOverColour);
    }

    // The game, with the range check of the round's state after every frame.
    RunResult play(const std::string& script, const std::vector<std::string>& words = {}) {
        const std::filesystem::path scriptPath = run.snapDir().parent_path() / "round.txt";
        writeTextFile(scriptPath, script);
        // The words come after the harness's own options, so a case may pass further options as
        // well as a plain word, as the "--scale 2 PELDA" case does.
        std::vector<std::string> args = {
            "--headless",           "--data",   run.dataDir().string(), "--snap-dir",
            run.snapDir().string(), "--script", scriptPath.string()};
        args.insert(args.end(), words.begin(), words.end());
        return runVork(args, {"VORK_CHECK_STATE=1"});
    }

    // A snapshot that can't be read is reported but doesn't stop the test, and the caller still
    // gets the Snapshot. Callers that can't go on without it assert s.ok themselves.
    Snapshot snap(const std::string& name) {
        Snapshot s = readSnapshot(run.snap(name));
        EXPECT_TRUE(s.ok) << name;
        return s;
    }

    // (x, y) is the sprite's lower left corner: a sprite 13 rows high at y = 190 must fill rows
    // 178 to 190. Rows above the page are left out of the expected count. One pixel covered by
    // something else makes this false, while a second copy elsewhere goes unnoticed, so tests pair
    // it with pixels().
    static bool spriteAt(const Snapshot& s, Sprite sp, int x, int y) {
        const int w = spriteWidth(sp);
        const int h = spriteHeight(sp);
        const int top = y - h + 1 < 0 ? 0 : y - h + 1;
        return s.count(x, x + w - 1, top, y, colourOf(sp)) == w * (y - top + 1);
    }
    // Counts over the whole 320 by 200 page, so a total equal to one sprite's area also rules out
    // stray or leftover copies.
    static int pixels(const Snapshot& s, Sprite sp) {
        return s.count(0, 319, 0, 199, colourOf(sp));
    }

    // The number shown in the digit places of a row, read in the middle
    // columns of each place, which no later digit covers.
    static std::string digitsOnRow(const Snapshot& s, int row) {
        // The four places start at x 200, 220, 240 and 260 and are sampled at x 210, 230, 250 and
        // 270, ten rows above the baseline. A place showing no digit adds nothing, so an empty row
        // gives "" and a gap between digits would close up unnoticed.
        std::string shown;
        for (int p = 0; p < 4; ++p) {
            const uint8_t c = s.at(200 + 20 * p + 10, row - 10);
            for (int d = 0; d <= 9; ++d)
                if (c == colourOf(digitSprite(d))) shown += static_cast<char>('0' + d);
        }
        return shown;
    }

    HeadlessRun run;
};

// A name with a number after it ("f" 12 is "f12").
std::string numbered(std::string prefix, long n) {
    prefix += std::to_string(n);
    return prefix;
}

// The script's lines in time order; lines of the same time keep their order.
std::string sortedScript(const std::string& script) {
    // Callers append snapshots after all the key lines, so the pieces overlap in time and must be
    // merged before the program reads them.
    std::vector<std::pair<double, std::string>> lines;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        // A last line without a newline still counts: end becomes the size, start moves past it
        // and the loop stops.
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(start, end - start);
        // stod reads the leading number and stops at the space, so "200.5 down KP6" sorts as
        // 200.5. It throws on a line that doesn't begin with a number.
        if (!line.empty()) lines.emplace_back(std::stod(line), line);
        start = end + 1;
    }
    // Only the times are compared. The sort has to be stable, or a key's down and up at the same
    // tick could change places.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& l : lines) out += l.second + "\n";
    return out;
}

// Space is released at tick 151, long before the first frame at 200, because a Space still held
// then would fire a Shot.
const char* kStartRound = "150 down Space\n151 up Space\n";

// The height counts the top piece: 1 is a bare PlantTop, 8 is a top over seven segments.
struct StartCase {
    std::vector<std::string> words;
    int height;
};

class RoundStart : public HeadlessRound, public ::testing::WithParamInterface<StartCase> {};

// The same stacks must show in both pictures, under the level label at tick 170 and in frame 1 of
// the round.
TEST_P(RoundStart, ShowsLevelOneOverTheGroundAndThePlantStacks) {
    const RunResult r =
        play(std::string(kStartRound) + "170 snap level\n201.5 snap first\n240 quit\n",
             GetParam().words);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));
    EXPECT_EQ(unopenedPictures(r.err), "c:\\vork\\vork_vol.000\n") << "the fixture has no splash";
    const int h = GetParam().height;
    for (const char* name : {"level", "first"}) {
        SCOPED_TRACE(name);
        const Snapshot s = snap(name);
        ASSERT_TRUE(s.ok);
        for (int j = 1; j <= 7; ++j) {
            // Each segment raises the top by 13 rows: height 1 puts it at 190, height 4 at 151 and
            // height 8 at 99.
            EXPECT_TRUE(spriteAt(s, Sprite::PlantTop, plantX(j), 190 - 13 * (h - 1)))
                << "column " << j;
            // Segments alternate upwards from the ground, A at 190, B at 177, A at 164. With
            // height 1 the loop doesn't run.
            for (int k = 1; k < h; ++k)
                EXPECT_TRUE(spriteAt(s, k % 2 ? Sprite::PlantSegmentA : Sprite::PlantSegmentB,
                                     plantX(j), 190 - 13 * (k - 1)));
        }
        // The totals show that there is nothing beyond the seven columns: 7 * 25 * 13 = 2275
        // pixels of tops, and as many again for each further unit of height.
        EXPECT_EQ(pixels(s, Sprite::PlantTop), 7 * 25 * 13);
        EXPECT_EQ(pixels(s, Sprite::PlantSegmentA) + pixels(s, Sprite::PlantSegmentB),
                  7 * 25 * 13 * (h - 1));
        // The ground strip fills rows 191 to 199 apart from the markers.
        EXPECT_GE(s.count(0, 319, 191, 199, colourOf(Sprite::GroundStrip)), 320 * 9 - 16 * 5);
    }
    const Snapshot level = snap("level");
    EXPECT_TRUE(spriteAt(level, Sprite::LevelLabel, 50, 50));
    EXPECT_TRUE(spriteAt(level, Sprite::Digit1, 200, 50));
    const Snapshot first = snap("first");
    EXPECT_EQ(pixels(first, Sprite::LevelLabel), 0);
    // The markers show where the Crosshair starts, x 25 and y 155. The movement, aim and firing
    // tests count from there.
    EXPECT_TRUE(spriteAt(first, Sprite::RowMarker, 0, 155));
    EXPECT_TRUE(spriteAt(first, Sprite::ColumnMarker, 25, 199));
}

// The words are case-sensitive: "pelda" leaves the height at 1, where "PELDA" gives 8. An option
// and its value before the word don't count as the first word.
INSTANTIATE_TEST_SUITE_P(
    Words, RoundStart,
    ::testing::Values(StartCase{{}, 1}, StartCase{{"PELDA"}, 8}, StartCase{{"QUIB"}, 4},
                      StartCase{{"VARN"}, 1}, StartCase{{"pelda"}, 1},
                      StartCase{{"QUIB", "PELDA"}, 4},  // only the first word counts
                      StartCase{{"--scale", "2", "PELDA"}, 8}));

// A key pressed at 200.5 first acts in frame 201, so the picture at 210.5 shows ten moves: 25 + 10
// * 5 = 75. Ten more frames with KP8 also down give x 125 and y 105.
TEST_F(HeadlessRound, TheCrosshairMovesFiveAFrameAndStopsAtItsLimits) {
    const RunResult r = play(std::string(kStartRound) +
                             "200.5 down KP6\n"
                             "210.5 snap right10\n"
                             "210.5 down KP8\n"
                             "220.5 snap upright10\n"
                             "260.5 snap limits\n"
                             "260.5 up KP6\n260.5 up KP8\n260.5 down KP4\n260.5 down KP2\n"
                             "262.5 snap back\n"
                             "262.5 down KP6\n"
                             "264.5 snap cancelled\n"
                             "270 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Snapshot s = snap("right10");
    EXPECT_TRUE(spriteAt(s, Sprite::ColumnMarker, 75, 199));
    EXPECT_TRUE(spriteAt(s, Sprite::RowMarker, 0, 155));
    s = snap("upright10");
    EXPECT_TRUE(spriteAt(s, Sprite::ColumnMarker, 125, 199));
    EXPECT_TRUE(spriteAt(s, Sprite::RowMarker, 0, 105));
    // Unlimited, 60 frames right would reach x 325 and 50 frames up y -95; the Crosshair stops at
    // 280 and 15 instead.
    s = snap("limits");
    EXPECT_TRUE(spriteAt(s, Sprite::ColumnMarker, 280, 199));
    EXPECT_TRUE(spriteAt(s, Sprite::RowMarker, 0, 15));
    // One marker's area each: both are whole at the limits, and no trail of earlier positions is
    // left.
    EXPECT_EQ(pixels(s, Sprite::RowMarker), 5 * 16);
    EXPECT_EQ(pixels(s, Sprite::ColumnMarker), 16 * 5);
    // Two frames of left and down from the limits: 280 - 10 = 270 and 15 + 10 = 25. The Crosshair
    // leaves a limit at once, with no overshoot to work off.
    s = snap("back");
    EXPECT_TRUE(spriteAt(s, Sprite::ColumnMarker, 270, 199));
    EXPECT_TRUE(spriteAt(s, Sprite::RowMarker, 0, 25));
    s = snap("cancelled");  // left and right together: only down moves
    EXPECT_TRUE(spriteAt(s, Sprite::ColumnMarker, 270, 199));
    EXPECT_TRUE(spriteAt(s, Sprite::RowMarker, 0, 35));
}

// Shift goes down after frame 200, so frame 201 shows the first mark. With the Crosshair at (25,
// 155) the mark's lower left corner is at (30, 150). Frame 204, the first after the release, must
// have none.
TEST_F(HeadlessRound, TheAimMarkAlternatesWhileLeftShiftIsHeld) {
    const RunResult r = play(std::string(kStartRound) +
                             "200.5 down LShift\n201.5 snap a1\n202.5 snap a2\n203.5 snap a3\n"
                             "203.5 up LShift\n204.5 snap none\n240 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(spriteAt(snap("a1"), Sprite::AimMarkFrame1, 30, 150));
    EXPECT_TRUE(spriteAt(snap("a2"), Sprite::AimMarkFrame2, 30, 150));
    EXPECT_EQ(pixels(snap("a2"), Sprite::AimMarkFrame1), 0);
    EXPECT_TRUE(spriteAt(snap("a3"), Sprite::AimMarkFrame1, 30, 150));
    EXPECT_EQ(
        pixels(snap("none"), Sprite::AimMarkFrame1) + pixels(snap("none"), Sprite::AimMarkFrame2),
        0);
}

// Space goes down at 204.5 and stays down until the program quits, so frame 5 fires the first Shot
// and frame 14 the second.
TEST_F(HeadlessRound, AHeldSpaceFiresEveryNineFramesWithThreeBurstFrames) {
    std::string script =
        std::string(kStartRound) + "200.5 down KP8\n204.5 up KP8\n204.5 down Space\n";
    for (int k = 5; k <= 15; ++k)
        script += std::to_string(200 + k) + ".5 snap f" + std::to_string(k) + "\n";
    script += "240 quit\n";
    const RunResult r = play(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Four frames up, from 155 to 135; the Shot bursts at (25, 135).
    for (int k = 5; k <= 15; ++k) {
        SCOPED_TRACE(k);
        const Snapshot s = snap(numbered("f", k));
        // Age counts frames since the latest firing: frame 7 has age 2, frame 13 age 8, and frame
        // 14 starts again at 0.
        const int age = k >= 14 ? k - 14 : k - 5;
        EXPECT_EQ(spriteAt(s, Sprite::ShotFrame1, 25, 135), age == 0);
        EXPECT_EQ(spriteAt(s, Sprite::ShotFrame2, 25, 135), age == 1);
        EXPECT_EQ(spriteAt(s, Sprite::ShotFrame3, 25, 135), age == 2);
        // Exactly one burst picture may be on the page at ages 0 to 2, and none at ages 3 to 8, so
        // each picture must be gone when the next is drawn.
        EXPECT_EQ(pixels(s, Sprite::ShotFrame1) + pixels(s, Sprite::ShotFrame2) +
                      pixels(s, Sprite::ShotFrame3),
                  age <= 2 ? 21 * 17 : 0);
    }
}

TEST_F(HeadlessRound, TheSideMarkersCycleOverNineRows) {
    std::string script = kStartRound;
    for (int k = 1; k <= 10; ++k)
        script += std::to_string(200 + k) + ".5 snap m" + std::to_string(k) + "\n";
    script += "240 quit\n";
    const RunResult r = play(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Starting rows of the four markers on each side; the left and right markers of a pair move
    // together.
    const int start[] = {179, 172, 177, 175};
    for (int k = 1; k <= 10; ++k) {
        const Snapshot s = snap(numbered("m", k));
        for (int i = 0; i < 4; ++i) {
            // k rises from its start, 171 followed by 179.
            int y = start[i];
            // Row 170 is never shown. The marker starting at 172 is at 171 after one frame and at
            // 179 after two. Nine steps bring it back to its start, so ten frames cover the whole
            // cycle and the first step of the next.
            for (int n = 0; n < k; ++n) y = y - 1 <= 170 ? 179 : y - 1;
            for (int x : {2 + 4 * i, 307 + 4 * i}) {
                EXPECT_EQ(s.at(x, y), 0) << "marker " << i << " frame " << k;
                // A marker is a single pixel of colour 0. Finding just one in the nine rows shows
                // that the previous position was wiped.
                EXPECT_EQ(s.count(x, x, 171, 179, 0), 1) << "marker " << i << " frame " << k;
            }
        }
    }
}

TEST_F(HeadlessRound, EscEndsTheRoundWithTheRoundOverScreenThenTheMenu) {
    const RunResult r = play(std::string(kStartRound) +
                             "205.5 down Esc\n207 up Esc\n"
                             "230 snap over\n380 snap menu\n390 quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(0));
    // The solid picture from vork_vol.004 must cover the whole page, with nothing of the field
    // left on it.
    EXPECT_EQ(snap("over").count(0, 319, 0, 199, kRoundOverColour), 320 * 200);
    const Snapshot menu = snap("menu");
    EXPECT_TRUE(spriteAt(menu, Sprite::MenuPointer, 113, 166)) << "back in the menu, on play";
}

// One whole round played by the autopilot: the program, given the script the
// autopilot wrote, plays the same round picture for picture and reports the
// same score.
TEST_F(HeadlessRound, AFullRoundPlayedByAScript) {
    // The start tick must match the Space press in kStartRound, or the autopilot's ticks would not
    // line up with the program's.
    AutopilotOptions options;
    options.startTick = 150;
    options.checkpointEvery = 97;
    options.maxCheckpoints = 40;
    const AutopilotRound round = playWithAutopilot(run.dataDir(), "", options);
    std::printf(
        "autopilot: %d frames, %d waves cleared, level %d reached, score %d, %d Drops shot, "
        "%d columns lost, ended by %s\n",
        round.framesPlayed, round.wavesCleared, round.levelReached, round.score, round.dropsShot,
        round.plantsLost, round.endedBy.c_str());
    // Without cleared waves the tally loop below would have nothing to check and the test would
    // pass emptily.
    ASSERT_GE(round.wavesCleared, 3) << "the autopilot should clear a few waves";

    // Key presses, checkpoints and tally pictures are appended as separate groups, each starting
    // back at early ticks, so the whole is sorted before it is played.
    std::string script = std::string(kStartRound) + round.script;
    for (size_t i = 0; i < round.checkpoints.size(); ++i)
        script +=
            std::to_string(round.checkpoints[i].tick) + ".5 snap c" + std::to_string(i) + "\n";
    // Each tally line is held 50 ticks, then the new level 50 more.
    for (size_t w = 0; w < round.tallies.size(); ++w)
        for (int line = 0; line < 4; ++line)
            script += std::to_string(round.tallies[w].tick + 25 + 50 * line) + " snap w" +
                      std::to_string(w) + "_" + std::to_string(line) + "\n";
    // 400 ticks after the last frame leave room for the round-over screen to finish before the
    // program quits.
    script += std::to_string(round.lastFrameTick + 400) + " quit\n";
    const RunResult r = play(sortedScript(script));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(round.score));
    for (size_t i = 0; i < round.checkpoints.size(); ++i) {
        const Snapshot s = snap(numbered("c", i));
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.pixels, round.checkpoints[i].page0)
            << "checkpoint at tick " << round.checkpoints[i].tick;
    }
    // The four pictures of a wave are taken 25, 75, 125 and 175 ticks after its tally begins, in
    // the middle of each 50-tick hold. Lines add up on the same page: banner, then plants, then
    // score, and last a new page with the level.
    for (size_t w = 0; w < round.tallies.size(); ++w) {
        SCOPED_TRACE(numbered("wave ", static_cast<long>(w) + 1));
        const WaveTally& t = round.tallies[w];
        const Snapshot banner = snap(numbered("w", w) + "_0");
        EXPECT_TRUE(spriteAt(banner, Sprite::WaveBanner, 60, 50));
        EXPECT_EQ(pixels(banner, Sprite::PlantsLabel), 0);
        const Snapshot plants = snap(numbered("w", w) + "_1");
        EXPECT_TRUE(spriteAt(plants, Sprite::PlantsLabel, 60, 100));
        // A plant total of zero is expected to show no digits at all, not a "0".
        EXPECT_EQ(digitsOnRow(plants, 100), t.plantTotal == 0 ? "" : std::to_string(t.plantTotal));
        EXPECT_EQ(pixels(plants, Sprite::ScoreLabel), 0);
        const Snapshot score = snap(numbered("w", w) + "_2");
        EXPECT_TRUE(spriteAt(score, Sprite::WaveBanner, 60, 50));
        EXPECT_TRUE(spriteAt(score, Sprite::ScoreLabel, 60, 130));
        // Only four digit places are read, so a longer score is compared by its first four digits:
        // 12345 would be expected as "1234".
        EXPECT_EQ(digitsOnRow(score, 130), std::to_string(t.score).substr(0, 4));
        const Snapshot level = snap(numbered("w", w) + "_3");
        EXPECT_TRUE(spriteAt(level, Sprite::LevelLabel, 50, 50));
        EXPECT_EQ(pixels(level, Sprite::WaveBanner), 0) << "the level shows over the new backdrop";
        EXPECT_EQ(digitsOnRow(level, 50), std::to_string(t.level).substr(0, 2));
    }
}

TEST_F(HeadlessRound, TheBestScoreOfTheRunIsKeptAcrossRoundsAndPrintedAtQuit) {
    AutopilotOptions options;
    options.startTick = 150;
    options.maxWaves = 2;  // then Esc
    const AutopilotRound first = playWithAutopilot(run.dataDir(), "", options);
    ASSERT_EQ(first.wavesCleared, 2);
    // The round has to end by the autopilot's Esc after two waves, not by a loss.
    ASSERT_FALSE(first.lost);
    // With a score of zero the test could not tell the best score from the last one, since the
    // second round scores nothing.
    ASSERT_GT(first.score, 0);
    // The second round, from the menu, is abandoned at once with no score.
    const uint32_t second = first.lastFrameTick + 400;
    // The second round repeats the first one's timing from its own Space press: the picture at +20
    // falls while the level is shown, and Esc at +60 comes after frames have begun at +50.
    std::string script = std::string(kStartRound) + first.script + std::to_string(second) +
                         " down Space\n" + std::to_string(second + 1) + " up Space\n" +
                         std::to_string(second + 20) + " snap second\n" +
                         std::to_string(second + 60) + " down Esc\n" + std::to_string(second + 61) +
                         " up Esc\n" + std::to_string(second + 400) + " quit\n";
    const RunResult r = play(sortedScript(script));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, sessionReport(first.score));
    // The second round starts afresh: level 1, every column at one segment.
    const Snapshot s = snap("second");
    EXPECT_EQ(digitsOnRow(s, 50), "1");
    // Seven bare tops and no segment A mean height 1 everywhere, because even a stack of two has
    // an A at the bottom.
    EXPECT_EQ(pixels(s, Sprite::PlantTop), 7 * 25 * 13);
    EXPECT_EQ(pixels(s, Sprite::PlantSegmentA), 0);
}

}  // namespace
}  // namespace vork::test
