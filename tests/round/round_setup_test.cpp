// The start of a round: the sheet, the fields, the command words, the first
// Drop, the backdrop and the level display; and a whole round in-process.
#include "round/round_setup.h"

#include <gtest/gtest.h>

#include "round/command_word.h"
#include "round/play_round.h"
#include "round/random.h"
#include "round/state_check.h"
#include "round_fixture.h"
#include "sound/tone_player.h"
#include "support/fixture_pictures.h"

namespace vork::test {
namespace {

// Plants leftovers of a finished round in the state before each test, so that a starting value
// seen after setupRound must have been written by setupRound itself.
class RoundSetup : public RoundTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that nothing it does can overwrite the leftovers planted
        // below.
        RoundTest::SetUp();
        // Whatever the last round left behind.
        for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = -1;
        rs.score = 999;
        rs.level = 17;
        rs.dropSpeed = 9;
        rs.spawnOdds = 1;
        rs.roundOver = true;
        rs.shotPhase = 7;
        rs.shotX = -1;
        rs.payloadY = -2;
        rs.flyerStep = 100;
        rs.flyerX = 20;
        // All twenty Drops are in the air here, so the zeros expected later for Drops 2 to 20
        // cannot come from a state that was clean already.
        for (int i = 1; i <= 20; ++i) rs.dropY[i] = 50;
        // The exception among these leftovers: setup must keep this number, and the first test
        // looks for 33 again.
        rs.plantTotal = 33;
    }
};

TEST_F(RoundSetup, EveryRoundStartsFromTheSameValues) {
    setupRound(rs);
    EXPECT_FALSE(rs.roundOver);
    EXPECT_EQ(rs.crosshairX, 25);
    EXPECT_EQ(rs.crosshairY, 155);
    EXPECT_EQ(rs.aimFrame, 1);
    EXPECT_EQ(rs.shotPhase, 0);
    EXPECT_EQ(rs.shotX, 0);
    EXPECT_EQ(rs.shotY, 0);
    EXPECT_EQ(rs.dropColorPhase, 1);
    EXPECT_EQ(rs.dropsReleased, 1);
    EXPECT_EQ(rs.dropSpeed, 2);
    EXPECT_EQ(rs.spawnOdds, 15);
    EXPECT_EQ(rs.burnFrame, 1);
    EXPECT_EQ(rs.flyerX, 265);
    EXPECT_EQ(rs.flyerY, 1);
    EXPECT_EQ(rs.flyerFrame, 1);
    EXPECT_EQ(rs.flyerStep, 1);
    EXPECT_EQ(rs.level, 1);
    EXPECT_EQ(rs.score, 0);
    EXPECT_EQ(rs.plantTotal, 33) << "kept until a tally sets it";
    EXPECT_EQ(rs.payloadY, 0);
    // Slot 0 is padding, so that the indexes match the state's arrays, which are used from 1.
    const int16_t markers[] = {0, 179, 172, 177, 175};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(rs.sideMarkerY[i], markers[i]);
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(rs.plantHeight[j], 1);
    // Only the sign is checked, because the exact height is not fixed by this test.
    EXPECT_GT(rs.dropY[1], 0) << "the wave begins with Drop 1 falling";
    for (int i = 2; i <= 20; ++i) EXPECT_EQ(rs.dropY[i], 0);
    EXPECT_EQ(roundStateFaults(rs, session), "");
}

// Runs setup from 2000 different clock readings. The range holds 269 - 51 + 1 = 219 values, so
// with even draws each comes up about nine times and both ends should be met.
TEST_F(RoundSetup, ThePayloadStartsIn51To269) {
    // Both starting values lie outside the range, so the first draw replaces them.
    int lowest = 300;
    int highest = 0;
    for (uint32_t t = 0; t < 2000; ++t) {
        atTick(t * 3);
        setupRound(rs);
        ASSERT_GT(rs.payloadX, 50);
        ASSERT_LT(rs.payloadX, 270);
        lowest = std::min<int>(lowest, rs.payloadX);
        highest = std::max<int>(highest, rs.payloadX);
        // Without this the clock would run ahead of the next seed: after t = 0 it stands at 50,
        // while the next round has to start at tick 3.
        host.setTick(t * 3);  // drawLevel waited 50 ticks
    }
    // The asserts in the loop only prove that nothing falls outside; these two prove that the
    // range is not narrower than it should be.
    EXPECT_EQ(lowest, 51);
    EXPECT_EQ(highest, 269);
}

TEST_F(RoundSetup, TheRoundIsReseededFromTheClock) {
    atTick(777);
    setupRound(rs);
    // A copy, because the second setup writes into the same rs.
    const RoundState first = rs;
    // An extra draw moves the generator on, so the second round can match the first only if setup
    // seeds it again from tick 777.
    random(100);
    atTick(777);
    setupRound(rs);
    EXPECT_EQ(rs.payloadX, first.payloadX);
    EXPECT_EQ(rs.dropX[1], first.dropX[1]);
    EXPECT_EQ(rs.dropY[1], first.dropY[1]);
}

// A command word and the drop speed, spawn odds and plant height that a round should start with
// after it. Without an effect from the word these are 2, 15 and 1.
struct WordCase {
    const char* word;
    int16_t speed, odds, height;
};

// RoundSetup already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class CommandWords : public RoundSetup, public ::testing::WithParamInterface<WordCase> {};

// The word must be set before setupRound, which applies it. All three values are checked for each
// word, so PELDA, for example, has to raise the plants to 8 and still leave speed 2 and odds 15.
TEST_P(CommandWords, ChangeOnlyWhatTheyName) {
    setCommandWord(GetParam().word);
    setupRound(rs);
    EXPECT_EQ(rs.dropSpeed, GetParam().speed);
    EXPECT_EQ(rs.spawnOdds, GetParam().odds);
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(rs.plantHeight[j], GetParam().height);
}

// The later rows show that a word must match exactly: wrong case (zoth, Pelda), a letter too many
// (ZOTHX), a letter too few (QUI) and unknown words all leave 2, 15 and 1.
INSTANTIATE_TEST_SUITE_P(Words, CommandWords,
                         ::testing::Values(WordCase{"", 2, 15, 1}, WordCase{"MOSK", 1, 15, 1},
                                           WordCase{"FLUMEX", 4, 15, 1}, WordCase{"ZOTH", 5, 5, 1},
                                           WordCase{"PELDA", 2, 15, 8}, WordCase{"QUIB", 2, 15, 4},
                                           WordCase{"VARN", 2, 15, 1}, WordCase{"zoth", 2, 15, 1},
                                           WordCase{"Pelda", 2, 15, 1}, WordCase{"ZOTHX", 2, 15, 1},
                                           WordCase{"QUI", 2, 15, 1}, WordCase{"HELLO", 2, 15, 1}));

// Above the ground, the counts of background and the three plant colours must add up to 320 * 156
// = 49920 pixels, so a single pixel of another colour fails the test.
TEST_F(RoundSetup, TheBackdropHoldsTheGroundAndTheStandingColumns) {
    setCommandWord("QUIB");
    setupRound(rs);
    // The ground strip on rows 156..199 wherever no plant covers it.
    EXPECT_EQ(countColour(BackdropPage, 0, 319, 0, 155, 0) +
                  countColour(BackdropPage, 0, 319, 0, 155, colourOf(Sprite::PlantSegmentA)) +
                  countColour(BackdropPage, 0, 319, 0, 155, colourOf(Sprite::PlantSegmentB)) +
                  countColour(BackdropPage, 0, 319, 0, 155, colourOf(Sprite::PlantTop)),
              320 * 156);
    // Columns 0 to 29 lie left of the plants, so the ground shows there over its full 44 rows.
    EXPECT_EQ(countColour(BackdropPage, 0, 29, 156, 199, colourOf(Sprite::GroundStrip)), 30 * 44);
    // The bottom nine rows lie below the plants and must be ground across the whole width.
    EXPECT_EQ(countColour(BackdropPage, 0, 319, 191, 199, colourOf(Sprite::GroundStrip)), 320 * 9);
    for (int j = 1; j <= 7; ++j)
        EXPECT_TRUE(spriteAt(BackdropPage, Sprite::PlantTop, plantX(j), 151));
    EXPECT_EQ(display.state.activePage, BackdropPage);
}

TEST_F(RoundSetup, LevelOneIsShownOverTheFreshBackdropForFiftyTicks) {
    // Must be on before setup runs, since the host copies page 0 only as a wait begins.
    host.recordWaits = true;
    const uint32_t start = tick();
    setupRound(rs);
    EXPECT_EQ(tick(), start + 50);
    // An assert, because the next line reads the first recorded wait and would run past the end of
    // an empty list.
    ASSERT_EQ(host.waits.size(), 1u);
    const std::vector<uint8_t>& shown = host.waits[0].page0;
    EXPECT_TRUE(spriteAt(shown, Sprite::LevelLabel, 50, 50));
    EXPECT_TRUE(spriteAt(shown, Sprite::Digit1, 200, 50));
    // Seven whole tops of 25 by 13 pixels, 2275 in all, so neither the label nor the digit may
    // cover any of them.
    EXPECT_EQ(spritePixels(shown, Sprite::PlantTop), 7 * 25 * 13);
    EXPECT_GT(spritePixels(shown, Sprite::GroundStrip), 0);
}

TEST_F(RoundSetup, TheSpriteSheetIsLoadedWithItsPalette) {
    // A sheet in which every sprite is one colour lower than the one on
    // SheetPage now: the round must draw from the file.
    std::vector<uint8_t> pixels(kPageSize, 0);
    // Every sprite's rectangle is filled with colour 200, a value the sheet already in memory does
    // not have at the pixel checked below.
    for (int i = 0; i < kSpriteCount; ++i) {
        const SpriteRect& r = kSpriteAtlas[i].rect;
        for (int y = r.miny; y <= r.maxy; ++y)
            for (int x = r.minx; x <= r.maxx; ++x) pixels[y * kPageWidth + x] = 200;
    }
    writePicture(dir / "VORK_VOL.001", pixels);
    setupRound(rs);
    EXPECT_EQ(display.page[SheetPage][60 * kPageWidth + 10], 200);
    // The palette keeps three bytes a colour, each cut from 8 bits to 6: 200 becomes 50 and 55
    // becomes 13.
    EXPECT_EQ(display.palette[200 * 3 + 0], 200 >> 2);
    EXPECT_EQ(display.palette[200 * 3 + 1], 55 >> 2);
    EXPECT_EQ(display.state.visualPage, VisiblePage);
}

TEST_F(RoundSetup, AMissingSheetLeavesSheetPageAsItWas) {
    setupRound(rs);
    // The same pixel as in the test before, still in the fixture's own colour because no picture
    // file was written.
    EXPECT_EQ(display.page[SheetPage][60 * kPageWidth + 10], colourOf(Sprite::PlantSegmentA));
}

// The Esc waits in the host's queue until the first wait or poll hands it to the key handler. The
// round then ends after one frame, and the whole run takes 50 + 1 + 110 = 161 ticks.
TEST_F(RoundSetup, AWholeRoundAbandonedWithEscRaisesTheBestScoreOnlyWhenHigher) {
    session.soundOn = 2;
    session.sessionBest = 5;
    host.press(kKeyEsc);
    const uint32_t start = tick();
    playRound();
    // Setup 50, one frame, the round-over screen's 110.
    EXPECT_EQ(tick(), start + 50 + 1 + 110);
    // The round ends with a score of 0, which is not above 5, so the best score must stay.
    EXPECT_EQ(session.sessionBest, 5);
    EXPECT_EQ(roundState.level, 1);
}

}  // namespace
}  // namespace vork::test
