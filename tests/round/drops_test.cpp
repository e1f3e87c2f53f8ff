// Releasing, moving, shooting and landing the Drops, and the plant columns
// they destroy.
#include "round/drops.h"

#include <gtest/gtest.h>

#include <set>

#include "round/playfield.h"
#include "round/random.h"
#include "round/round_setup.h"
#include "round_fixture.h"
#include "sound/sound_effects.h"
#include "sound/tone_player.h"

namespace vork::test {
namespace {

using Drops = RoundTest;

// Pixels of column j's plant sprites on a page.
int plantPixels(int16_t page, int j) {
    // Each plant sprite has a colour of its own, so adding the three colours counts the whole
    // stack whatever its mix of segments and top. A stack of 3 fills 25 x 39 = 975 pixels, and a
    // destroyed column must give 0.
    int n = 0;
    for (Sprite s : {Sprite::PlantSegmentA, Sprite::PlantSegmentB, Sprite::PlantTop})
        n += countColour(page, plantX(j), plantX(j) + 24, 0, 199, colourOf(s));
    return n;
}

// releaseDrop fills the slot whose number is in dropsReleased, so 1 + t % 10 keeps this loop in
// slots 1 to 10, the left-hand ones. A new tick per pass gives a new seed.
TEST_F(Drops, LeftHandDropsStartOnRowOneOrAtTheSideAtARandomHeight) {
    std::set<int> xs;
    bool sawSideStart = false;
    for (uint32_t t = 0; t < 3000; ++t) {
        atTick(t);
        rs.dropsReleased = static_cast<int16_t>(1 + t % 10);
        releaseDrop(rs);
        const int n = rs.dropsReleased;
        ASSERT_GE(rs.dropX[n], 0);
        ASSERT_LE(rs.dropX[n], 100);
        xs.insert(rs.dropX[n]);
        // From x 10 on, a Drop must start on row 1. Nearer the side it may start anywhere on rows
        // 1 to 40. Row 1 is possible in both cases, so sawSideStart asks for a row greater than 1.
        if (rs.dropX[n] >= 10) {
            ASSERT_EQ(rs.dropY[n], 1);
        } else {
            ASSERT_GE(rs.dropY[n], 1);
            ASSERT_LE(rs.dropY[n], 40);
            sawSideStart = sawSideStart || rs.dropY[n] > 1;
        }
    }
    EXPECT_EQ(xs.size(), 101u) << "every x 0..100 comes up";
    EXPECT_TRUE(sawSideStart);
}

TEST_F(Drops, RightHandDropsStartRightOf220) {
    std::set<int> xs;
    for (uint32_t t = 0; t < 3000; ++t) {
        atTick(t);
        // Slots 11 to 20 are the right-hand Drops. Their starts run from 221 to 318, which makes
        // the 98 different values expected at the end, and those past 304 count as side starts.
        rs.dropsReleased = static_cast<int16_t>(11 + t % 10);
        releaseDrop(rs);
        const int n = rs.dropsReleased;
        ASSERT_GE(rs.dropX[n], 221);
        ASSERT_LE(rs.dropX[n], 318);
        xs.insert(rs.dropX[n]);
        if (rs.dropX[n] <= 304) {
            ASSERT_EQ(rs.dropY[n], 1);
        } else {
            ASSERT_GE(rs.dropY[n], 1);
            ASSERT_LE(rs.dropY[n], 40);
        }
    }
    EXPECT_EQ(xs.size(), 98u);
}

TEST_F(Drops, EveryReleaseReseedsFromTheClock) {
    atTick(4242);
    rs.dropsReleased = 3;
    releaseDrop(rs);
    const int16_t x = rs.dropX[3];
    // Without the reseed inside releaseDrop, this extra draw would shift the sequence and the
    // second start would differ.
    random(1000);  // whatever was drawn in between
    rs.dropsReleased = 4;
    releaseDrop(rs);
    EXPECT_EQ(rs.dropX[4], x) << "same tick, same seed, same start";
}

TEST_F(Drops, AtOddsOfOneTheLastDropComesInTheNineteenthFrame) {
    // With odds of 1 every step releases a Drop. The count begins at 1, so 19 steps bring it to
    // 20, and a further step must leave it there.
    rs.spawnOdds = 1;
    for (int frame = 1; frame <= 19; ++frame) {
        releaseStep(rs);
        EXPECT_EQ(rs.dropsReleased, frame + 1);
        EXPECT_GT(rs.dropY[frame + 1], 0);
    }
    releaseStep(rs);
    EXPECT_EQ(rs.dropsReleased, 20);
}

TEST_F(Drops, ReleasesComeWithOddsOfOneInSpawnOdds) {
    rs.spawnOdds = 4;
    int released = 0;
    for (uint32_t i = 0; i < 4000; ++i) {
        atTick(2000 + i);  // one frame a tick; a release reseeds from it
        // Putting the count back to 1 keeps it away from the limit of 20, so each pass adds either
        // 0 or 1 to the total. At odds of 4, 4000 passes should give about 1000.
        rs.dropsReleased = 1;
        releaseStep(rs);
        released += rs.dropsReleased - 1;
    }
    EXPECT_NEAR(released, 1000, 120);
}

TEST_F(Drops, MoveDropsDrawsEachDropWhereItWasThenMovesItDiagonally) {
    rs.dropSpeed = 3;
    rs.dropX[2] = 40;
    rs.dropY[2] = 10;
    rs.dropX[15] = 250;
    rs.dropY[15] = 60;
    rs.dropX[7] = 90;  // inactive: y 0
    rs.dropY[7] = 0;
    // The wrong page is made active on purpose: moveDrops has to select the work page itself.
    setActivePage(BackdropPage);
    moveDrops(rs);
    EXPECT_EQ(display.page[WorkPage][10 * kPageWidth + 40], 5);
    EXPECT_EQ(display.page[WorkPage][60 * kPageWidth + 250], 5);
    // Two pixels on the whole page show that the inactive Drop in slot 7 was not drawn.
    EXPECT_EQ(countColour(WorkPage, 0, 319, 0, 199, 5), 2);
    EXPECT_EQ(display.state.activePage, WorkPage);
    // Slot 2 is left-hand and moves right, slot 15 is right-hand and moves left, and both fall by
    // the same dropSpeed: 40 becomes 43, 250 becomes 247.
    EXPECT_EQ(rs.dropX[2], 43);
    EXPECT_EQ(rs.dropY[2], 13);
    EXPECT_EQ(rs.dropX[15], 247);
    EXPECT_EQ(rs.dropY[15], 63);
    EXPECT_EQ(rs.dropX[7], 90);
    EXPECT_EQ(rs.dropY[7], 0);
    // The next frame's Drops are colour 7, then 5 again.
    moveDrops(rs);
    EXPECT_EQ(display.page[WorkPage][13 * kPageWidth + 43], 7);
    moveDrops(rs);
    EXPECT_EQ(display.page[WorkPage][16 * kPageWidth + 46], 5);
}

struct Landing {
    int16_t x;
    int column;  // destroyed, or 0
};

class DropLanding : public Drops, public ::testing::WithParamInterface<Landing> {};

TEST_P(DropLanding, ADropAtTheGroundDestroysTheColumnOfItsBand) {
    const Landing& c = GetParam();
    for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = 3;
    // Setting plantHeight alone changes no picture, so the stacks are drawn here from the new
    // heights before the pixel counts below rely on them.
    composeBackdrop(rs);
    rs.dropX[5] = c.x;
    rs.dropY[5] = 190;
    landDrops(rs);
    EXPECT_EQ(rs.dropY[5], 0);
    for (int j = 1; j <= 7; ++j) {
        EXPECT_EQ(rs.plantHeight[j], j == c.column ? -1 : 3) << "column " << j;
        // The backdrop and the work page lose the column at once.
        const int want = j == c.column ? 0 : 25 * 39;
        EXPECT_EQ(plantPixels(BackdropPage, j), want) << "column " << j;
        EXPECT_EQ(plantPixels(WorkPage, j), want) << "column " << j;
    }
}

// The cases fit a band from 40j - 10 to 40j + 15 for column j, both ends included: 30 to 55 for
// column 1, 270 to 295 for column 7. Between two bands lies a gap, such as 56 to 69, where a Drop
// lands without harm.
INSTANTIATE_TEST_SUITE_P(Bands, DropLanding,
                         ::testing::Values(Landing{29, 0}, Landing{30, 1}, Landing{55, 1},
                                           Landing{56, 0}, Landing{69, 0}, Landing{70, 2},
                                           Landing{95, 2}, Landing{150, 4}, Landing{175, 4},
                                           Landing{215, 5}, Landing{255, 6}, Landing{270, 7},
                                           Landing{295, 7}, Landing{296, 0}, Landing{0, 0},
                                           Landing{318, 0}));

TEST_F(Drops, ADropAboveTheGroundDoesNotLand) {
    rs.dropX[1] = 40;
    // Row 190 is the first that counts as ground. The x of 40 lies in column 1's band, so height
    // alone spares the plant.
    rs.dropY[1] = 189;
    landDrops(rs);
    EXPECT_EQ(rs.dropY[1], 189);
    EXPECT_EQ(rs.plantHeight[1], 1);
}

TEST_F(Drops, TwoDropsInOneBandInOneFrameDestroyTheColumnOnce) {
    rs.plantHeight[3] = 8;
    composeBackdrop(rs);
    rs.dropX[4] = 112;
    rs.dropY[4] = 191;
    rs.dropX[16] = 130;
    rs.dropY[16] = 199;
    // Both x values lie in column 3's band. Whichever Drop is handled first sets the height to -1,
    // and the other then finds no standing plant and just disappears.
    landDrops(rs);
    EXPECT_EQ(rs.plantHeight[3], -1) << "one Drop destroys all 8 segments";
    EXPECT_EQ(rs.dropY[4], 0);
    EXPECT_EQ(rs.dropY[16], 0);
    // The plant's sound was asked for once: the buffer holds its list.
    EXPECT_EQ(tonesPlaying(), 1);
    EXPECT_EQ(toneSequence.word[0].load(), 50);
    EXPECT_EQ(toneSequence.word[6].load(), 70);
}

TEST_F(Drops, ADropOnAGoneOrBurningColumnOnlyDisappears) {
    // Neither 0 nor -1 is a standing plant. The 0 must not turn into -1, as that would mark a loss
    // that did not happen now.
    rs.plantHeight[1] = 0;
    rs.plantHeight[2] = -1;
    rs.dropX[1] = 40;
    rs.dropY[1] = 195;
    rs.dropX[2] = 80;
    rs.dropY[2] = 192;
    landDrops(rs);
    EXPECT_EQ(rs.plantHeight[1], 0);
    EXPECT_EQ(rs.plantHeight[2], -1);
    EXPECT_EQ(rs.dropY[1], 0);
    EXPECT_EQ(rs.dropY[2], 0);
    EXPECT_EQ(tonesPlaying(), 0);
}

TEST_F(Drops, WithTheSoundOffALostPlantIsSilent) {
    // soundOn holds 1 or 2 and is no boolean: 2 means silent, so a plain non-zero test would take
    // it for on.
    session.soundOn = 2;
    rs.dropX[1] = 40;
    rs.dropY[1] = 190;
    landDrops(rs);
    EXPECT_EQ(rs.plantHeight[1], -1);
    EXPECT_EQ(tonesPlaying(), 0);
}

struct HitCase {
    int16_t x, y;
    bool hit;
};

class ShotSquare : public Drops, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotSquare, RemovesTheDropsInsideItsSixteenPixelSquare) {
    rs.shotX = 100;
    rs.shotY = 100;
    rs.dropX[9] = GetParam().x;
    rs.dropY[9] = GetParam().y;
    shotHitsDrops(rs);
    EXPECT_EQ(rs.dropY[9] == 0, GetParam().hit);
}

// The Shot's position is the lower left corner of its square. At (100, 100) it covers x 100 to 115
// and rows 85 to 100, and the misses lie one pixel outside each edge.
INSTANTIATE_TEST_SUITE_P(Bounds, ShotSquare,
                         ::testing::Values(HitCase{100, 100, true}, HitCase{115, 85, true},
                                           HitCase{100, 85, true}, HitCase{115, 100, true},
                                           HitCase{99, 100, false}, HitCase{116, 100, false},
                                           HitCase{100, 84, false}, HitCase{100, 101, false},
                                           HitCase{107, 92, true}));

TEST_F(Drops, ASpentShotHitsNothing) {
    // A square with its corner at (-1, -1) would end at row -1, above any active Drop. The loop
    // sets Drops close to that corner, the nearest at (0, 1).
    rs.shotX = -1;
    rs.shotY = -1;
    for (int i = 1; i <= 20; ++i) {
        rs.dropX[i] = static_cast<int16_t>(i - 1);
        rs.dropY[i] = static_cast<int16_t>(i);
    }
    shotHitsDrops(rs);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(rs.dropY[i], i);
}

TEST_F(Drops, ADropBelowRow155CannotBeHit) {
    rs.shotX = 100;
    rs.shotY = 155;  // the lowest hit square there is
    rs.dropX[1] = 105;
    rs.dropY[1] = 156;
    shotHitsDrops(rs);
    EXPECT_EQ(rs.dropY[1], 156);
}

// Follows a Drop from its start until it lands; the column it lands on.
int landingColumn(RoundState& rs, int n) {
    // At speed 1 a Drop needs 189 moves from row 1 to row 190, so 400 frames are ample and -1
    // means that it never landed.
    for (int frame = 0; frame < 400; ++frame) {
        // Restored before every landing check: a column still at -1 from an earlier call would be
        // reported again as this Drop's.
        for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = 1;
        landDrops(rs);
        // Looked at before dropY, because landing on a plant clears dropY too and would pass for a
        // landing in a gap.
        for (int j = 1; j <= 7; ++j)
            if (rs.plantHeight[j] == -1) return j;
        if (rs.dropY[n] == 0) return 0;
        moveDrops(rs);
    }
    return -1;
}

TEST_F(Drops, LeftHandDropsComeDownOnTheRightHalfAndRightHandDropsOnTheLeft) {
    session.soundOn = 2;
    for (int16_t speed = 1; speed <= 10; ++speed) {
        rs.dropSpeed = speed;
        for (uint32_t t = 0; t < 300; ++t) {
            atTick(t * 7 + speed);
            // With the other slots inactive, a destroyed column can only be the work of Drop n.
            for (int i = 1; i <= 20; ++i) rs.dropY[i] = 0;
            const int n = t % 2 == 0 ? 3 : 14;
            rs.dropsReleased = static_cast<int16_t>(n);
            releaseDrop(rs);
            // Read now, since landing sets dropY to 0.
            const bool fromRow1 = rs.dropY[n] == 1;
            const int column = landingColumn(rs, n);
            ASSERT_GE(column, 0);
            if (column == 0) continue;
            if (n <= 10) {
                EXPECT_GE(column, 4) << "speed " << speed;
            } else {
                EXPECT_LE(column, 4) << "speed " << speed;
            }
            // At speed 1 a Drop from row 1 drifts 189 pixels while falling, so a left-hand one
            // lands at x 189 or beyond, past column 4's band of 150 to 175. From x 0 on row 40 it
            // drifts just 150 and hits column 4.
            if (column == 4) {
                EXPECT_FALSE(fromRow1) << "speed " << speed;
            }
        }
    }
}

}  // namespace
}  // namespace vork::test
