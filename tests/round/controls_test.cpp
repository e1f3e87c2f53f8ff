// The player's controls in the frame loop: the Crosshair and its markers, the
// stick, the AimMark, the Shot's life, and the S, D and C keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/joystick.h"
#include "round/frame_loop.h"
#include "round_fixture.h"
#include "sound/sound_effects.h"
#include "sound/tone_player.h"

namespace vork::test {
namespace {

// Fixture for one round driven frame by frame: keys and stick are set on the fake host, a frame is
// run, then the round state and the drawn pages are examined.
class Controls : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // 2 is off and 1 is on. Tests that listen for tones switch it to 1 themselves.
        session.soundOn = 2;
        // Drops far away from everything the tests look at: none released.
        rs.spawnOdds = 30000;
    }

    // Holds a key from the next frame on (its byte arrives at the frame's wait).
    void hold(uint8_t make) { host.press(make); }
    // A held key stays down over any number of frames until this is called, and the release too
    // arrives at the next frame's wait.
    void letGo(uint8_t make) { host.release(make); }

    // Drops the result of checkedFrame, so a test that cares whether the round ended has to call
    // that itself.
    void frames(int n) {
        for (int i = 0; i < n; ++i) checkedFrame(rs);
    }

    // A stick that answers, calibrated at its centre.
    void attachStick() {
        // Start from a fresh reading so that no earlier axis or button value goes into the
        // calibration. The stick must be attached before initJoystick is asked to find it.
        host.stick = JoystickReading{};
        host.stick.attached = true;
        ASSERT_EQ(initJoystick(1), 0);
    }
};

TEST_F(Controls, TheKeypadMovesTheCrosshairFiveAFrameWithinItsLimits) {
    // One step after another: the keys held carry over to the next step.
    struct Step {
        uint8_t letGo;           // 0: none
        uint8_t hold;            // 0: none
        int16_t placeX, placeY;  // where the step puts the Crosshair first; -1: left alone
        int frames;
        int16_t x, y;
    };
    const Step steps[] = {
        {0, kKeyKP6, -1, -1, 3, 40, 155},         // from where a round starts it
        {0, 0, 270, -1, 5, 280, 155},             // stops at the right limit
        {kKeyKP6, kKeyKP8, -1, -1, 2, 280, 145},  // up
        {0, 0, -1, 25, 4, 280, 15},               // stops at the top limit
        {kKeyKP8, kKeyKP4, -1, -1, 1, 275, 15},   // left
        {0, 0, 30, -1, 3, 25, 15},                // stops at the left limit
        {0, kKeyKP2, -1, -1, 1, 25, 20},          // down, and left still held at the limit
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        if (step.letGo != 0) letGo(step.letGo);
        if (step.hold != 0) hold(step.hold);
        if (step.placeX >= 0) rs.crosshairX = step.placeX;
        if (step.placeY >= 0) rs.crosshairY = step.placeY;
        frames(step.frames);
        EXPECT_EQ(rs.crosshairX, step.x);
        EXPECT_EQ(rs.crosshairY, step.y);
    }
}

TEST_F(Controls, OppositeKeysCancel) {
    rs.crosshairX = 100;
    rs.crosshairY = 100;
    hold(kKeyKP4);
    hold(kKeyKP6);
    hold(kKeyKP8);
    hold(kKeyKP2);
    frames(3);
    EXPECT_EQ(rs.crosshairX, 100);
    EXPECT_EQ(rs.crosshairY, 100);
}

// The hit square covers x to x + 15 and y - 15 to y, here columns 140 to 155 and rows 45 to 60.
// Counting a marker's pixels both in its rectangle and on the whole page shows that no stray copy
// was drawn elsewhere.
TEST_F(Controls, TheEdgeMarkersShowTheHitSquaresRowsAndColumns) {
    rs.crosshairX = 140;
    rs.crosshairY = 60;
    frames(1);
    EXPECT_TRUE(spriteAt(VisiblePage, Sprite::RowMarker, 0, 60));
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::RowMarker), 5 * 16);
    EXPECT_EQ(countColour(VisiblePage, 0, 4, 45, 60, colourOf(Sprite::RowMarker)), 5 * 16);
    EXPECT_TRUE(spriteAt(VisiblePage, Sprite::ColumnMarker, 140, 199));
    EXPECT_EQ(countColour(VisiblePage, 140, 155, 195, 199, colourOf(Sprite::ColumnMarker)), 16 * 5);
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::ColumnMarker), 16 * 5);
}

TEST_F(Controls, EveryFramePresentsOnceAndLeavesTheWorkPageBlank) {
    host.recordWaits = true;
    const uint32_t start = tick();
    frames(1);
    EXPECT_EQ(tick(), start + 1);
    EXPECT_EQ(host.waits.size(), 1u);
    EXPECT_EQ(display.state.activePage, WorkPage);
    // The area is the full 320 by 200 page, so a single leftover pixel makes the count fall short
    // of kPageSize.
    EXPECT_EQ(countColour(WorkPage, 0, 319, 0, 199, 0), kPageSize);
}

TEST_F(Controls, TheStickSteersInEightDirectionsWhileSteeringIsOn) {
    attachStick();
    session.joystickOn = 1;
    struct Push {
        int16_t ax, ay;
        int dx, dy;
    };
    // Positive axis values mean right and down. The centred entry comes last, so a direction kept
    // from an earlier push would show up there.
    const Push pushes[] = {{32767, 32767, 5, 5},   {-32768, 32767, -5, 5}, {-32768, -32768, -5, -5},
                           {32767, -32768, 5, -5}, {32767, 0, 5, 0},       {-32768, 0, -5, 0},
                           {0, 32767, 0, 5},       {0, -32768, 0, -5},     {0, 0, 0, 0}};
    for (const Push& p : pushes) {
        // Put back for each push, so that the expected position is always 100 plus one step.
        rs.crosshairX = 100;
        rs.crosshairY = 100;
        host.stick.axisX = p.ax;
        host.stick.axisY = p.ay;
        frames(1);
        EXPECT_EQ(rs.crosshairX, 100 + p.dx) << p.ax << "," << p.ay;
        EXPECT_EQ(rs.crosshairY, 100 + p.dy) << p.ax << "," << p.ay;
    }
}

// Key and stick are merged into one direction before the step is taken, so 100 becomes 105 and not
// 110.
TEST_F(Controls, AKeyAndTheSameStickDirectionMoveFiveNotTen) {
    attachStick();
    session.joystickOn = 1;
    rs.crosshairX = 100;
    host.stick.axisX = 32767;
    hold(kKeyKP6);
    frames(1);
    EXPECT_EQ(rs.crosshairX, 105);
}

TEST_F(Controls, WithSteeringOffTheStickDoesNotMoveButItsButtonsStillWork) {
    attachStick();
    session.joystickOn = 0;
    rs.crosshairX = 100;
    rs.crosshairY = 100;
    host.stick.axisX = 32767;
    host.stick.axisY = 32767;
    // The buttons are bits: 1 is the first, 2 the second and 3 both together.
    host.stick.buttons = 2;
    frames(1);
    EXPECT_EQ(rs.crosshairX, 100);
    EXPECT_EQ(rs.crosshairY, 100);
    EXPECT_EQ(rs.shotPhase, 2) << "the second button fires";
    EXPECT_EQ(session.joystickDirection, 0) << "the stick was not read";
}

// The AimMark sits 5 right of and 5 above the Crosshair position, so 100,100 puts it at 105,95.
// Its two pictures alternate from frame to frame.
TEST_F(Controls, TheAimMarkShowsWhileLeftShiftOrTheFirstButtonIsHeld) {
    rs.crosshairX = 100;
    rs.crosshairY = 100;
    hold(kKeyLeftShift);
    frames(1);
    EXPECT_TRUE(spriteAt(VisiblePage, Sprite::AimMarkFrame1, 105, 95));
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::AimMarkFrame2), 0);
    frames(1);
    EXPECT_TRUE(spriteAt(VisiblePage, Sprite::AimMarkFrame2, 105, 95));
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::AimMarkFrame1), 0);
    letGo(kKeyLeftShift);
    frames(1);
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::AimMarkFrame1), 0);
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::AimMarkFrame2), 0);
    // aimFrame names the picture to draw next. After pictures 1 and 2 it is back at 1, which is
    // why the button below brings up AimMarkFrame1.
    EXPECT_EQ(rs.aimFrame, 1) << "keeps its value while not shown";

    // attachStick is not used here: the buttons work without a calibration.
    host.stick.attached = true;
    host.stick.buttons = 3;  // both buttons: neither aims nor fires
    frames(1);
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::AimMarkFrame1), 0);
    EXPECT_EQ(rs.shotPhase, 0);
    host.stick.buttons = 1;
    frames(1);
    EXPECT_TRUE(spriteAt(VisiblePage, Sprite::AimMarkFrame1, 105, 95));
    EXPECT_EQ(rs.shotPhase, 0) << "the first button does not fire";
}

// For a Shot fired in frame F the burst pictures show in F, F + 1 and F + 2. In F + 3 it is still
// live but has no picture, from F + 4 it is spent, and F + 9 fires the next one.
TEST_F(Controls, HoldingFireShootsEveryNineFramesWithThreeBurstFrames) {
    rs.crosshairX = 100;
    rs.crosshairY = 100;
    hold(kKeySpace);
    hold(kKeyKP6);  // the Shot stays where it was fired
    std::vector<int> fired;
    for (int frame = 0; frame < 27; ++frame) {
        // The Crosshair moves before the Shot is placed, so the expected column is one step beyond
        // the position before the frame. The three Shots land at 105, 150 and 195, well short of
        // the limit at 280.
        const int16_t fireX = rs.crosshairX + 5;
        checkedFrame(rs);
        const bool f1 = spritePixels(VisiblePage, Sprite::ShotFrame1) > 0;
        if (f1) {
            fired.push_back(frame);
            EXPECT_TRUE(spriteAt(VisiblePage, Sprite::ShotFrame1, fireX, 100));
            EXPECT_EQ(rs.shotX, fireX);
        }
        // Frames since the latest Shot, or -1 before the first, which matches none of the cases
        // below.
        const int age = fired.empty() ? -1 : frame - fired.back();
        EXPECT_EQ(spritePixels(VisiblePage, Sprite::ShotFrame2) > 0, age == 1) << frame;
        EXPECT_EQ(spritePixels(VisiblePage, Sprite::ShotFrame3) > 0, age == 2) << frame;
        if (age == 1) {
            EXPECT_TRUE(spriteAt(VisiblePage, Sprite::ShotFrame2, rs.shotX, 100));
        }
        if (age >= 0 && age <= 3) {
            EXPECT_GT(rs.shotX, 0) << "live until F + 3";
        }
        if (age >= 4) {
            EXPECT_EQ(rs.shotX, -1) << "spent from F + 4";
            EXPECT_EQ(rs.shotY, -1);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 9, 18}));
}

TEST_F(Controls, AShotAtTheTopRowIsClipped) {
    rs.crosshairY = 15;
    hold(kKeySpace);
    frames(1);
    // A sprite is placed by its bottom row, so with the Crosshair at row 15 just rows 0 to 15 are
    // on the page: 16 rows of 21 pixels.
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::ShotFrame1), 21 * 16);
}

// Frame -1 runs without a Shot and must not hit, and frames 4 to 6 show that a spent Shot no
// longer does. The firing frame itself counts, because a hit is recorded for frame 0.
TEST_F(Controls, AShotHitsDropsInFramesFToF3) {
    std::vector<int> hits;
    rs.crosshairX = 100;
    rs.crosshairY = 100;
    for (int frame = -1; frame <= 6; ++frame) {
        // A Drop that after its move in this frame is in the square's middle.
        rs.dropX[5] = 105;
        // A hit sets dropY to 0 and a miss lets the Drop move on, so it is put back before every
        // frame.
        rs.dropY[5] = 90;
        // Set directly and not through a key byte, so that fire is down for exactly one frame.
        keyState.spaceDown = frame == 0 ? 1 : 0;
        checkedFrame(rs);
        if (rs.dropY[5] == 0) hits.push_back(frame);
    }
    EXPECT_EQ(hits, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Controls, FiringStartsTheShotSoundOnlyWhileSoundIsOn) {
    keyState.spaceDown = 1;
    frames(1);
    EXPECT_EQ(tonesPlaying(), 0);
    // Clears the wait between Shots, so that the next frame can fire at once with Space still
    // down.
    rs.shotPhase = 0;
    session.soundOn = 1;
    frames(1);
    EXPECT_EQ(tonesPlaying(), 1);
    // tonesPlaying tells that something is playing. These words check which sequence was loaded.
    EXPECT_EQ(toneSequence.word[0].load(), 80);
    EXPECT_EQ(toneSequence.word[8].load(), 10);
}

TEST_F(Controls, SSwitchesTheSoundShowsItsNoteAndWaitsFiftyTicks) {
    session.soundOn = 1;
    ShotSound();  // an effect that plays on through the switch
    host.recordWaits = true;
    hold(kKeyS);
    const uint32_t start = tick();
    frames(1);
    EXPECT_EQ(session.soundOn, 2);
    // One tick for the frame and 50 for the note. With S still held the second frame costs another
    // 51, giving 102, and the frame after the release a single tick, giving 103.
    EXPECT_EQ(tick(), start + 51);
    ASSERT_EQ(host.waits.size(), 2u);
    // Wait 0 is the frame's own tick and wait 1 is the toggle's, so the note is looked for in the
    // page saved at the second.
    EXPECT_TRUE(spriteAt(host.waits[1].page0, Sprite::SoundNote, 100, 100));
    // Held on, it switches again once every 50 ticks and one frame.
    frames(1);
    EXPECT_EQ(session.soundOn, 1);
    EXPECT_EQ(tick(), start + 102);
    letGo(kKeyS);
    frames(1);
    EXPECT_EQ(session.soundOn, 1);
    EXPECT_EQ(tick(), start + 103);
}

TEST_F(Controls, SwitchingTheSoundOffDoesNotCutAPlayingEffectShort) {
    session.soundOn = 1;
    ShotSound();
    hold(kKeyS);
    std::vector<int> playingAtWaits;
    host.onWait = [&](RoundHost&) { playingAtWaits.push_back(tonesPlaying()); };
    frames(1);
    EXPECT_EQ(session.soundOn, 2);
    // At the frame's tick and when the toggle's wait begins, the Shot's 32
    // tone units (8 ticks) are still playing; by the end it has run out.
    EXPECT_EQ(playingAtWaits, (std::vector<int>{1, 1}));
    EXPECT_EQ(tonesPlaying(), 0);
}

TEST_F(Controls, DSwitchesSteeringWithItsNote) {
    host.recordWaits = true;
    hold(kKeyD);
    frames(1);
    // Let go before the next frame, since a key still down would switch again.
    letGo(kKeyD);
    EXPECT_EQ(session.joystickOn, 1);
    ASSERT_EQ(host.waits.size(), 2u);
    EXPECT_TRUE(spriteAt(host.waits[1].page0, Sprite::JoystickOnNote, 120, 100));
    host.waits.clear();
    // This frame takes in the release of D, so the next press is a new one. It adds one wait,
    // which puts the second note at index 2.
    frames(1);
    hold(kKeyD);
    frames(1);
    letGo(kKeyD);
    EXPECT_EQ(session.joystickOn, 0);
    ASSERT_EQ(host.waits.size(), 3u);
    EXPECT_TRUE(spriteAt(host.waits[2].page0, Sprite::JoystickOffNote, 120, 100));
    EXPECT_EQ(spritePixels(host.waits[2].page0, Sprite::JoystickOnNote), 0);
}

TEST_F(Controls, CWaitsForSpaceRecalibratesAtThePresentPositionAndSteeringComesOn) {
    host.stick.attached = true;
    host.stick.axisX = 20000;  // held off centre: becomes the new centre
    host.recordWaits = true;
    rs.crosshairX = 100;
    hold(kKeyC);
    int pollsAtPress = 0;
    // The frame does not return until Space comes, so the key has to be pressed from inside the
    // poll. Waiting for the 30th poll shows that the program really keeps waiting.
    host.onPoll = [&](RoundHost& h) {
        if (h.polls == 30) {
            pollsAtPress = h.polls;
            h.press(kKeySpace);
        }
    };
    frames(1);
    EXPECT_EQ(pollsAtPress, 30);
    EXPECT_GE(host.polls, 31);
    EXPECT_EQ(session.joystickOn, 1);
    // The note was on the screen during the wait for Space.
    ASSERT_GE(host.waits.size(), 2u);
    EXPECT_TRUE(spriteAt(host.waits[1].page0, Sprite::CalibrateNote, 70, 100));
    // The wait recorded after Space ends three ticks after the frame's own tick.
    EXPECT_EQ(host.waits[1].untilTick - host.waits[0].untilTick, 3u);
    // The Space that ended the wait fires in the same frame.
    EXPECT_EQ(rs.shotPhase, 2);
    // The stick held where it was reads as centred: nothing moved.
    EXPECT_EQ(rs.crosshairX, 100);
    host.onPoll = nullptr;
    letGo(kKeyC);
    letGo(kKeySpace);
    host.stick.axisX = 0;  // left of the new centre, but inside its dead zone
    frames(1);
    EXPECT_EQ(rs.crosshairX, 100);
    // Full left is beyond the dead zone round the new centre, so the Crosshair takes one step from
    // 100 to 95.
    host.stick.axisX = -32768;
    frames(1);
    EXPECT_EQ(rs.crosshairX, 95);
}

TEST_F(Controls, WithoutAStickRecalibrationStillSwitchesSteeringOn) {
    hold(kKeyC);
    // Space is needed here too, because the wait for it happens even with no stick attached.
    host.onPoll = [](RoundHost& h) {
        if (h.polls == 3) h.press(kKeySpace);
    };
    frames(1);
    EXPECT_EQ(session.joystickOn, 1);
}

// The final settings would be the same in another order, as C also leaves steering on. The order
// is proved by the saved pages, where each note is present and the following one is not there yet.
TEST_F(Controls, SDAndCInOneFrameAreHandledInThatOrder) {
    host.recordWaits = true;
    hold(kKeyS);
    hold(kKeyD);
    hold(kKeyC);
    host.onPoll = [](RoundHost& h) {
        if (h.polls == 1) h.press(kKeySpace);
    };
    frames(1);
    ASSERT_EQ(host.waits.size(), 4u);  // the frame's tick, S, D, after C
    const auto& afterS = host.waits[1].page0;
    EXPECT_TRUE(spriteAt(afterS, Sprite::SoundNote, 100, 100));
    EXPECT_EQ(spritePixels(afterS, Sprite::JoystickOnNote), 0);
    const auto& afterD = host.waits[2].page0;
    EXPECT_GT(spritePixels(afterD, Sprite::JoystickOnNote), 0);
    EXPECT_EQ(spritePixels(afterD, Sprite::CalibrateNote), 0);
    EXPECT_GT(spritePixels(host.waits[3].page0, Sprite::CalibrateNote), 0);
    EXPECT_EQ(session.soundOn, 1) << "it was 2 in this fixture";
    EXPECT_EQ(session.joystickOn, 1);
}

TEST_F(Controls, EscEndsTheRoundAfterTheFrameWithoutAScore) {
    // A frame without Esc first, to show that the true result below comes from the key.
    EXPECT_FALSE(checkedFrame(rs));
    hold(kKeyEsc);
    EXPECT_TRUE(checkedFrame(rs));
    // roundOver stays false when the player leaves with Esc, which tells this ending from a lost
    // round.
    EXPECT_FALSE(rs.roundOver);
    EXPECT_EQ(spritePixels(VisiblePage, Sprite::ScoreLabel), 0);
    EXPECT_GT(spritePixels(VisiblePage, Sprite::RowMarker), 0) << "the frame ran to its end";
}

}  // namespace
}  // namespace vork::test
