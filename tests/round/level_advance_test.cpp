// The end of a wave: when it is cleared, the tally and score, the next
// wave's reset, the difficulty ramp and the plants' growth.
#include "round/level_advance.h"

#include <gtest/gtest.h>

#include "round/command_word.h"
#include "round/frame_loop.h"
#include "round/playfield.h"
#include "round/round_setup.h"
#include "round_fixture.h"

namespace vork::test {
namespace {

using LevelAdvance = RoundTest;

// A wave whose every condition for being cleared holds.
RoundState clearedWave() {
    // The heights and Drops come from freshRound: seven columns at 1 and every dropY at 0, so no
    // Drop counts as active.
    RoundState r = freshRound();
    r.dropsReleased = 20;
    r.flyerX = 20;
    r.flyerY = 0;
    r.flyerStep = 100;
    // Only -2 means the Payload is finished with; 0 is not yet released, -1 is landed, and a
    // positive value is falling.
    r.payloadY = -2;
    return r;
}

// Each case spoils one field of a cleared wave, so a false result can only come from that
// condition. Drops 1, 11 and 20 probe both ends and the middle of the 1-based array.
TEST_F(LevelAdvance, AWaveIsClearedOnlyWhenAllFourConditionsHold) {
    struct Case {
        const char* what;
        void (*change)(RoundState&);
        bool cleared;
    };
    const Case cases[] = {
        {"every condition holds", [](RoundState&) {}, true},
        {"the Flyer at 1: below 2 counts as gone", [](RoundState& r) { r.flyerY = 1; }, true},
        {"the Flyer at 2", [](RoundState& r) { r.flyerY = 2; }, false},
        {"the Flyer short of the left end", [](RoundState& r) { r.flyerX = 25; }, false},
        {"Drop 1 still active", [](RoundState& r) { r.dropY[1] = 7; }, false},
        {"Drop 11 still active", [](RoundState& r) { r.dropY[11] = 7; }, false},
        {"Drop 20 still active", [](RoundState& r) { r.dropY[20] = 7; }, false},
        {"the Payload landed", [](RoundState& r) { r.payloadY = -1; }, false},
        {"the Payload not yet released", [](RoundState& r) { r.payloadY = 0; }, false},
        {"the Payload falling", [](RoundState& r) { r.payloadY = 30; }, false},
    };
    for (const Case& c : cases) {
        // A new state for each case keeps one change from leaking into the next.
        RoundState r = clearedWave();
        c.change(r);
        EXPECT_EQ(waveCleared(r), c.cleared) << c.what;
    }
}

TEST_F(LevelAdvance, TheWaveCannotClearBeforeTheFlyerHasClimbedOut) {
    // 2 is the off setting for sound.
    session.soundOn = 2;
    rs = clearedWave();
    // The Flyer's start values. Its y of 1 already counts as gone, so at first only its x holds
    // the wave open.
    rs.flyerX = 265;
    rs.flyerY = 1;
    rs.flyerStep = 1;
    int frames = 0;
    // The limit of 100 ends the loop when the wave never clears; the frame that clears it is
    // counted too.
    while (rs.level == 1 && frames < 100) {
        checkedFrame(rs);
        ++frames;
    }
    EXPECT_EQ(frames, 57) << "the Flyer reaches y 0 in its 57th step";
    EXPECT_EQ(rs.level, 2);
}

TEST_F(LevelAdvance, TheTallyShowsItsThreeLinesFiftyTicksEach) {
    rs = clearedWave();
    // Five columns stay at 1, one stands at 5 and the burning one counts nothing, so the tally is
    // 5 + 5 = 10 and the score goes from 40 to 50.
    rs.plantHeight[3] = 5;
    rs.plantHeight[4] = -1;
    rs.score = 40;
    host.recordWaits = true;
    const uint32_t start = tick();
    advanceLevel(rs);
    EXPECT_EQ(tick(), start + 150);
    // This has to stop the test on failure, because the three entries are indexed below.
    ASSERT_EQ(host.waits.size(), 3u);
    // The host copies page 0 as each wait begins, so each copy is the picture held for those fifty
    // ticks. The lines add up: a later copy still shows the earlier ones.
    const std::vector<uint8_t>& first = host.waits[0].page0;
    EXPECT_TRUE(spriteAt(first, Sprite::WaveBanner, 60, 50));
    EXPECT_EQ(spritePixels(first, Sprite::PlantsLabel), 0);
    const std::vector<uint8_t>& second = host.waits[1].page0;
    EXPECT_TRUE(spriteAt(second, Sprite::WaveBanner, 60, 50));
    EXPECT_TRUE(spriteAt(second, Sprite::PlantsLabel, 60, 100));
    EXPECT_EQ(spritePixels(second, Sprite::ScoreLabel), 0);
    const std::vector<uint8_t>& third = host.waits[2].page0;
    EXPECT_TRUE(spriteAt(third, Sprite::ScoreLabel, 60, 130));
    // 6 columns of 1 and one of 5 stand: 10, drawn "1" "0"; the score 50.
    EXPECT_EQ(rs.plantTotal, 10);
    EXPECT_EQ(rs.score, 50);
    // The 5 by 21 pixel samples lie in the middle of a digit. Places are 20 pixels apart but
    // digits are 23 wide, so the edge columns can be covered by the next digit.
    EXPECT_EQ(countColour(third, 210, 214, 80, 100, colourOf(Sprite::Digit1)), 5 * 21);
    EXPECT_EQ(countColour(third, 230, 234, 80, 100, colourOf(Sprite::Digit0)), 5 * 21);
    EXPECT_EQ(countColour(third, 210, 214, 110, 130, colourOf(Sprite::Digit5)), 5 * 21);
    EXPECT_EQ(countColour(third, 230, 234, 110, 130, colourOf(Sprite::Digit0)), 5 * 21);
}

TEST_F(LevelAdvance, TheNextWaveStartsAfreshAndTheCrosshairStays) {
    rs = clearedWave();
    // Every field set from here on differs from its start value, so that both a missed reset and a
    // wrongly reset Crosshair or side marker show up.
    rs.crosshairX = 140;
    rs.crosshairY = 60;
    rs.aimFrame = 2;
    rs.shotPhase = 4;
    rs.shotX = 140;
    rs.shotY = 60;
    rs.dropColorPhase = 2;
    rs.burnFrame = 3;
    rs.flyerFrame = 2;
    for (int i = 1; i <= 20; ++i) rs.dropX[i] = 33;
    for (int i = 0; i < kSideMarkerCount; ++i)
        rs.sideMarkerY[i + 1] = static_cast<int16_t>(173 + i);
    advanceLevel(rs);
    EXPECT_FALSE(rs.roundOver);
    EXPECT_EQ(rs.crosshairX, 140);
    EXPECT_EQ(rs.crosshairY, 60);
    EXPECT_EQ(rs.aimFrame, 1);
    EXPECT_EQ(rs.shotPhase, 0);
    EXPECT_EQ(rs.shotX, -1);
    EXPECT_EQ(rs.shotY, -1);
    EXPECT_EQ(rs.dropColorPhase, 1);
    // advanceLevel itself releases the first Drop, so a new wave starts with one Drop out and
    // nineteen waiting at y 0.
    EXPECT_EQ(rs.dropsReleased, 1);
    EXPECT_GT(rs.dropY[1], 0) << "Drop 1 of the new wave is out";
    for (int i = 2; i <= 20; ++i) EXPECT_EQ(rs.dropY[i], 0);
    EXPECT_EQ(rs.burnFrame, 1);
    EXPECT_EQ(rs.flyerFrame, 1);
    EXPECT_EQ(rs.flyerX, 265);
    EXPECT_EQ(rs.flyerY, 1);
    EXPECT_EQ(rs.flyerStep, 1);
    EXPECT_EQ(rs.payloadY, 0);
    // The Payload's column is drawn at random, so only its range, 51 to 269, can be checked.
    EXPECT_GT(rs.payloadX, 50);
    EXPECT_LT(rs.payloadX, 270);
    EXPECT_EQ(rs.level, 2);
    for (int i = 0; i < kSideMarkerCount; ++i) EXPECT_EQ(rs.sideMarkerY[i + 1], 173 + i);
}

TEST_F(LevelAdvance, ALiveShotDoesNotCarryIntoTheNewWave) {
    session.soundOn = 2;
    rs = clearedWave();
    rs.shotPhase = 2;
    rs.shotX = 100;
    rs.shotY = 100;
    // The key stays down through both frames, which is what lets the second one fire.
    keyState.spaceDown = 1;
    checkedFrame(rs);  // clears the wave
    EXPECT_EQ(rs.level, 2);
    EXPECT_EQ(rs.shotPhase, 0);
    // The first frame of the new wave can fire at once.
    checkedFrame(rs);
    EXPECT_EQ(rs.shotPhase, 2);
    EXPECT_EQ(rs.shotX, rs.crosshairX);
}

TEST_F(LevelAdvance, PlantsGrowToEightBurntOnesAreGoneForGood) {
    // Index 0 is unused, as columns count from 1. A standing column gains one up to 8, a burning
    // one (-1) becomes 0, and 0 stays 0.
    const int16_t before[] = {0, 1, 7, 8, -1, 0, 3, 2};
    const int16_t after[] = {0, 2, 8, 8, 0, 0, 4, 3};
    rs = clearedWave();
    for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = before[j];
    advanceLevel(rs);
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(rs.plantHeight[j], after[j]) << "column " << j;
    // The tally is taken before the growth: 21 from the old heights, where the new ones would give
    // 25.
    EXPECT_EQ(rs.plantTotal, 1 + 7 + 8 + 3 + 2);
    // The backdrop shows the new heights: column 4 burnt away, 1 at two.
    EXPECT_EQ(spritePixels(BackdropPage, Sprite::PlantTop), 5 * 25 * 13);
    // At height 2 the top sits one 13-pixel segment above the ground row: 190 - 13 = 177.
    EXPECT_TRUE(spriteAt(BackdropPage, Sprite::PlantTop, 30, 177));
    EXPECT_EQ(countColour(BackdropPage, 150, 174, 0, 199, colourOf(Sprite::PlantTop)), 0);
    // The work page must end as an exact copy of the backdrop, with nothing of the tally or level
    // number left on it.
    for (int i = 0; i < kPageSize; ++i)
        ASSERT_EQ(display.page[WorkPage][i], display.page[BackdropPage][i]);
}

TEST_F(LevelAdvance, WithVarnTheColumnsNeverGrow) {
    setCommandWord("VARN");
    rs = clearedWave();
    rs.plantHeight[2] = -1;
    for (int wave = 0; wave < 3; ++wave) {
        rs.payloadY = -2;
        rs.flyerX = 20;
        advanceLevel(rs);
    }
    EXPECT_EQ(rs.plantHeight[1], 1);
    EXPECT_EQ(rs.plantHeight[2], 0);
    // The burning column is missing from the first tally already, so each of the three waves adds
    // 6, 18 in all.
    EXPECT_EQ(rs.score, 7 - 1 + 6 + 6);
}

TEST_F(LevelAdvance, TalliesWithoutLossesGrowBySevenUpTo56) {
    rs = clearedWave();
    int expectedScore = 0;
    for (int wave = 1; wave <= 10; ++wave) {
        // advanceLevel does not ask waveCleared: after the first call the Payload is back at 0,
        // yet each further call still moves on a wave. The caller has to check first.
        advanceLevel(rs);
        // Seven columns grow one a wave from 1, giving 7, 14, up to 49 in wave 7, then 56 from
        // wave 8 on, when all stand at 8.
        const int tally = wave < 8 ? 7 * wave : 56;
        EXPECT_EQ(rs.plantTotal, tally) << "wave " << wave;
        expectedScore += tally;
        EXPECT_EQ(rs.score, expectedScore);
    }
}

struct Ramp {
    const char* word;
    int16_t speed1, odds1;  // at level 1
};

// The difficulty of each level from a round's starting values: spawnOdds one
// less per wave down to 1, dropSpeed one more after waves 5, 10, ..., 45, up
// to 10.
void expectRamp(RoundState& rs, int16_t speed1, int16_t odds1) {
    for (int level = 1; level <= 60; ++level) {
        // Integer division puts the step after each fifth wave: from speed 2, level 5 gives 2 + 4
        // / 5 = 2 and level 6 gives 2 + 5 / 5 = 3.
        int speed = speed1 + (level - 1) / 5;
        // The last increase follows wave 45, so the gain stays at 9; at level 51 the division
        // alone would give 10.
        if (level > 46) speed = speed1 + 9;
        if (speed > 10) speed = 10;
        int odds = odds1 - (level - 1);
        if (odds < 1) odds = 1;
        // A failed assertion returns from this helper only, so a caller looping over several words
        // goes on to the next.
        ASSERT_EQ(rs.level, level);
        EXPECT_EQ(rs.dropSpeed, speed) << "level " << level;
        EXPECT_EQ(rs.spawnOdds, odds) << "level " << level;
        // Advancing after the checks means level 1 tests the untouched start values.
        advanceLevel(rs);
        rs.payloadY = -2;
    }
}

TEST_F(LevelAdvance, TheDefaultRampFollowsTheLevelTable) {
    rs = clearedWave();
    expectRamp(rs, 2, 15);
}

TEST_F(LevelAdvance, EveryCommandWordRampsFromItsOwnStart) {
    const Ramp ramps[] = {{"ZOTH", 5, 5}, {"FLUMEX", 4, 15}, {"MOSK", 1, 15}};
    for (const Ramp& r : ramps) {
        // Names the word in any failure reported from inside expectRamp.
        SCOPED_TRACE(r.word);
        setCommandWord(r.word);
        rs = clearedWave();
        // clearedWave gives the default round's difficulty, so the word's own start values are put
        // in by hand.
        rs.dropSpeed = r.speed1;
        rs.spawnOdds = r.odds1;
        expectRamp(rs, r.speed1, r.odds1);
    }
}

TEST_F(LevelAdvance, SpeedCapsAndOddsFloorsComeAtTheirLevels) {
    struct Cap {
        int16_t speed1, odds1;
        int speedCapLevel, oddsFloorLevel;
    };
    // A speed cap comes at level 1 + 5 * (10 - speed1), so from 2 at 1 + 5 * 8 = 41. The odds lose
    // one a wave and reach 1 at the level equal to odds1.
    for (const Cap c :
         {Cap{2, 15, 41, 15}, Cap{5, 5, 26, 5}, Cap{4, 15, 31, 15}, Cap{1, 15, 46, 15}}) {
        rs = clearedWave();
        rs.dropSpeed = c.speed1;
        rs.spawnOdds = c.odds1;
        // Levels start at 1, so 0 can mark a limit not reached yet and only the first level at the
        // limit is kept.
        int speedCap = 0;
        int oddsFloor = 0;
        while (rs.level < 60) {
            if (speedCap == 0 && rs.dropSpeed == 10) speedCap = rs.level;
            if (oddsFloor == 0 && rs.spawnOdds == 1) oddsFloor = rs.level;
            advanceLevel(rs);
            rs.payloadY = -2;
        }
        EXPECT_EQ(speedCap, c.speedCapLevel) << "from speed " << c.speed1;
        EXPECT_EQ(oddsFloor, c.oddsFloorLevel) << "from odds " << c.odds1;
    }
}

// The landing has to be handled before the cleared check in the same frame, since Drop 12 is still
// active when the frame begins.
TEST_F(LevelAdvance, LosingTheLastColumnInTheClearingFrameTalliesThenLosesNextFrame) {
    session.soundOn = 2;
    rs = clearedWave();
    for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = 0;
    rs.plantHeight[5] = 4;
    rs.score = 70;
    rs.dropX[12] = 200;  // lands on column 5 in this frame
    rs.dropY[12] = 193;
    EXPECT_FALSE(checkedFrame(rs)) << "the tally clears the loss of this frame";
    EXPECT_EQ(rs.level, 2);
    EXPECT_EQ(rs.plantTotal, 0);
    // Column 5 stood at 4, so a tally taken before the landing would have made this 74.
    EXPECT_EQ(rs.score, 70);
    EXPECT_EQ(rs.plantHeight[5], 0);
    EXPECT_FALSE(rs.roundOver);
    EXPECT_TRUE(checkedFrame(rs)) << "lost in the first frame of the next wave";
    EXPECT_TRUE(rs.roundOver);
    EXPECT_EQ(rs.score, 70);
}

TEST_F(LevelAdvance, ElevenSecondsPassBetweenTwoWaves) {
    session.soundOn = 2;
    rs = clearedWave();
    const uint32_t start = tick();
    checkedFrame(rs);
    // That is 201 ticks, about 11 seconds at 18.2 ticks a second; the last 50 are drawLevel
    // holding the new level's number.
    EXPECT_EQ(tick(), start + 1 + 150 + 50) << "frame tick, three tally lines, the level";
}

}  // namespace
}  // namespace vork::test
