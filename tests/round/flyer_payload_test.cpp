// The Flyer's crossing, the Payload's release, fall, drift, hit and landing.
#include "round/flyer_payload.h"

#include <gtest/gtest.h>

#include <set>

#include "round/frame_loop.h"
#include "round/random.h"
#include "round_fixture.h"
#include "sound/sound_effects.h"
#include "sound/tone_player.h"

namespace vork::test {
namespace {

using FlyerPayload = RoundTest;

TEST_F(FlyerPayload, TheFlyerDescendsFliesLevelThenClimbsOutAtTheLeft) {
    struct Step {
        int step;
        int16_t x, y, flyerStep;
    };
    // Position and step count after the numbered step.
    const Step path[] = {{1, 260, 3, 2},   {9, 220, 19, 10},  {10, 215, 19, 11},
                         {48, 25, 19, 49}, {49, 20, 17, 100}, {50, 20, 15, 100},
                         {56, 20, 3, 100}, {57, 20, 0, 100},  {70, 20, 0, 100}};
    int step = 0;
    for (const Step& want : path) {
        while (step < want.step) {
            stepFlyer(rs);
            ++step;
        }
        EXPECT_EQ(rs.flyerX, want.x) << "after step " << step;
        EXPECT_EQ(rs.flyerY, want.y) << "after step " << step;
        EXPECT_EQ(rs.flyerStep, want.flyerStep) << "after step " << step;
    }
}

TEST_F(FlyerPayload, TheFlyerIsDrawnBeforeItMovesInAlternatingFrames) {
    // Step 1 draws frame 1 at (265, 1): only its two bottom rows are on the page.
    stepFlyer(rs);
    EXPECT_EQ(spritePixels(WorkPage, Sprite::FlyerFrame1), 51 * 2);
    EXPECT_TRUE(spriteAt(WorkPage, Sprite::FlyerFrame1, 265, 1));
    EXPECT_EQ(rs.flyerFrame, 2);
    // Step 2 draws frame 2 two pixels right of where step 1 left it.
    blankPage(WorkPage);
    stepFlyer(rs);
    EXPECT_TRUE(spriteAt(WorkPage, Sprite::FlyerFrame2, 262, 3));
    EXPECT_EQ(spritePixels(WorkPage, Sprite::FlyerFrame2), 51 * 4);
    EXPECT_EQ(spritePixels(WorkPage, Sprite::FlyerFrame1), 0);
    // At y = 0 only its bottom row shows, still every frame.
    rs.flyerX = 20;
    rs.flyerY = 0;
    rs.flyerFrame = 1;
    blankPage(WorkPage);
    stepFlyer(rs);
    EXPECT_EQ(spritePixels(WorkPage, Sprite::FlyerFrame1), 51);
}

// The frame in which the Payload is released, counted from the frame that
// releases the last Drop (0), for each payloadX.
int releaseFrame(RoundTest& t, RoundState& rs, int16_t payloadX) {
    rs.dropsReleased = 19;
    rs.spawnOdds = 1;
    rs.payloadX = payloadX;
    for (int frame = 0; frame < 60; ++frame) {
        checkedFrame(rs);
        if (rs.payloadY > 0) return frame;
    }
    (void)t;
    return -1;
}

TEST_F(FlyerPayload, APayloadAt265To269IsReleasedBeforeTheFlyerMoves) {
    for (int16_t x : {269, 265}) {
        rs = freshRound();
        EXPECT_EQ(releaseFrame(*this, rs, x), 0) << x;
        EXPECT_EQ(rs.payloadY, 18) << "drawn first at 18";
    }
    for (int16_t x : {264, 260}) {
        rs = freshRound();
        EXPECT_EQ(releaseFrame(*this, rs, x), 1) << x;
    }
    rs = freshRound();
    EXPECT_EQ(releaseFrame(*this, rs, 51), 43);  // the Flyer reaches x 50 after 43 steps
}

TEST_F(FlyerPayload, APayloadWaitsWhileDropsAreStillToCome) {
    rs.dropsReleased = 19;
    rs.flyerX = 20;
    rs.payloadX = 200;
    movePayload(rs);
    EXPECT_EQ(rs.payloadY, 0);
}

TEST_F(FlyerPayload, TheFallingPayloadDriftsFiveAtATimeWithin50And270) {
    std::set<int> seenX;
    for (uint32_t t = 0; t < 200; ++t) {
        atTick(t);
        reseedRandom();
        rs.payloadX = static_cast<int16_t>(t % 2 == 0 ? 52 : 268);
        rs.payloadY = 15;
        int16_t lastX = rs.payloadX;
        int16_t lastY = rs.payloadY;
        while (rs.payloadY > 0) {
            movePayload(rs);
            if (rs.payloadY < 0) break;
            EXPECT_EQ(rs.payloadY, lastY + 3);
            const int dx = rs.payloadX - lastX;
            EXPECT_TRUE(dx == 5 || dx == -5 || (rs.payloadX == 50 && dx > -5) ||
                        (rs.payloadX == 270 && dx < 5))
                << lastX << " -> " << rs.payloadX;
            EXPECT_GE(rs.payloadX, 50);
            EXPECT_LE(rs.payloadX, 270);
            seenX.insert(rs.payloadX);
            lastX = rs.payloadX;
            lastY = rs.payloadY;
        }
    }
    EXPECT_EQ(seenX.count(50), 1u);
    EXPECT_EQ(seenX.count(270), 1u);
}

TEST_F(FlyerPayload, ThePayloadIsDrawnFrom18To192AndLandsInTheFiftyNinthFrame) {
    session.soundOn = 1;
    rs.payloadY = 15;
    int frames = 0;
    while (true) {
        blankPage(WorkPage);
        movePayload(rs);
        ++frames;
        if (rs.payloadY == -1) break;
        EXPECT_EQ(rs.payloadY, 15 + 3 * frames);
        EXPECT_TRUE(spriteAt(WorkPage, Sprite::PayloadSprite, rs.payloadX, rs.payloadY));
        EXPECT_FALSE(rs.roundOver);
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 59);
    // The landing frame still draws it at 192, then the banner over the field.
    EXPECT_EQ(spritePixels(WorkPage, Sprite::PayloadSprite) > 0, true);
    EXPECT_TRUE(spriteAt(WorkPage, Sprite::RoundOverBanner, 60, 100));
    EXPECT_TRUE(rs.roundOver);
    EXPECT_EQ(tonesPlaying(), 1);
    EXPECT_EQ(toneSequence.word[0].load(), 150);
    EXPECT_EQ(toneSequence.word[2].load(), 100);
    EXPECT_EQ(toneSequence.word[4].load(), 0);
}

TEST_F(FlyerPayload, ALandingWithTheSoundOffIsSilent) {
    session.soundOn = 2;
    rs.payloadY = 189;
    movePayload(rs);
    EXPECT_EQ(rs.payloadY, -1);
    EXPECT_TRUE(rs.roundOver);
    EXPECT_EQ(tonesPlaying(), 0);
}

struct PayloadHit {
    int16_t x, y;
    bool hit;
};

class PayloadSquare : public FlyerPayload, public ::testing::WithParamInterface<PayloadHit> {};

TEST_P(PayloadSquare, OnlyTheLowerLeftCornerIsTested) {
    rs.shotX = 100;
    rs.shotY = 155;
    rs.payloadX = GetParam().x;
    rs.payloadY = GetParam().y;
    shotHitsPayload(rs);
    EXPECT_EQ(rs.payloadY == -2, GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Corner, PayloadSquare,
                         ::testing::Values(PayloadHit{100, 155, true}, PayloadHit{115, 140, true},
                                           PayloadHit{116, 150, false},  // sprite overlaps
                                           PayloadHit{90, 150, false},   // sprite overlaps
                                           PayloadHit{105, 156, false},  // below every square
                                           PayloadHit{105, 139, false}));

// Which frames, counted from the firing frame F = 0, destroy a Payload that
// is placed in the middle of the Shot's square before each frame.
std::set<int> payloadHitFrames(RoundState& rs) {
    std::set<int> hits;
    rs.crosshairX = 100;
    rs.crosshairY = 100;
    rs.dropsReleased = 20;
    rs.flyerX = 200;
    rs.flyerY = 19;  // the Flyer is still crossing: no wave can be cleared
    rs.flyerStep = 10;
    for (int frame = -1; frame <= 8; ++frame) {
        // After the Payload's fall (3 down, 5 to either side) it is at
        // (107, 92), inside the square of a Shot at (100, 100).
        rs.payloadX = 107;
        rs.payloadY = 89;
        keyState.spaceDown = frame == 0 ? 1 : 0;
        checkedFrame(rs);
        if (rs.payloadY == -2) hits.insert(frame);
    }
    return hits;
}

TEST_F(FlyerPayload, AShotFiredInFrameFCanHitThePayloadInFramesF1ToF4) {
    session.soundOn = 2;
    EXPECT_EQ(payloadHitFrames(rs), (std::set<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vork::test
