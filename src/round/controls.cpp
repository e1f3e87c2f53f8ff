/*
 * Turns held keys and stick readings into sound and joystick switches, crosshair movement, an aim
 * mark and shots. readJoystick leaves the stick's direction in the session for moveCrosshair, so
 * it has to run first for a fresh reading. moveCrosshair then updates the position in RoundState
 * that drawAimMark and fireAndAgeShot use. Buttons bypass the session: they are read from the host
 * at each use, even while joystickOn is 0.
 */
#include "round/controls.h"

#include "display/sprite_atlas.h"
#include "display/wait.h"
#include "host/host.h"
#include "input/directions.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "round/session.h"
#include "sound/sound_effects.h"

namespace vork {

namespace {

constexpr int16_t kCrosshairStep = 5;

constexpr int16_t kToggleWait = 50;
constexpr int16_t kCalibrateWait = 3;

constexpr int16_t kShotSpentPhase = 6;
constexpr int16_t kShotReadyPhase = 10;

// Joystick buttons: first alone aims, second alone fires; both do neither.
constexpr int16_t kAimButton = 1;
constexpr int16_t kFireButton = 2;

}  // namespace

// The flags stay 1 while a key is held, so a held S or D switches again on the next call; the wait
// after each switch slows that down.
void handleToggles(RoundState&) {
    if (keyState.directionKeyDown[direction::kCentre][kLetterKey] == 1) {  // S
        drawSprite(Sprite::SoundNote, 100, 100);
        session.soundOn = static_cast<int16_t>(session.soundOn == 1 ? 2 : 1);
        waitTicks(kToggleWait);
    }
    if (keyState.directionKeyDown[direction::kRight][kLetterKey] == 1) {  // D
        session.joystickOn = static_cast<int16_t>(session.joystickOn == 0 ? 1 : 0);
        drawSprite(session.joystickOn == 1 ? Sprite::JoystickOnNote : Sprite::JoystickOffNote, 120,
                   100);
        waitTicks(kToggleWait);
    }
    if (keyState.directionKeyDown[direction::kDownRight][kLetterKey] == 1) {  // C
        // A Space already held when C is seen ends the wait at once.
        drawSprite(Sprite::CalibrateNote, 70, 100);
        // The player centres the stick and presses Space.
        while (keyState.spaceDown != 1) host().poll();
        // With no stick attached this keeps the earlier calibration; if there was none,
        // joystickKeys goes on reporting 0 for key and direction.
        initJoystick(1);
        waitTicks(kCalibrateWait);
        session.joystickOn = 1;
    }
}

void readJoystick(RoundState&) {
    // While the joystick is off the last reading stays in the session, which is why moveCrosshair
    // checks joystickOn itself.
    if (session.joystickOn == 1) joystickKeys(1, session.joystickKey, session.joystickDirection);
}

void moveCrosshair(RoundState& rs) {
    using namespace direction;
    const bool stick = session.joystickOn == 1;
    // Whether the stick, when in use, points in direction d.
    auto stickPoints = [&](int d) {
        // A centred stick reports 0, which matches no direction's make code.
        return stick && session.joystickDirection == kKeypadMakeCode[d];
    };
    auto keypadDown = [](int d) { return keyState.directionKeyDown[d][kKeypadKey] == 1; };
    int16_t x = rs.crosshairX;
    int16_t y = rs.crosshairY;
    if (stickPoints(kDownLeft)) {
        x -= kCrosshairStep;
        y += kCrosshairStep;
    }
    if (stickPoints(kUpLeft)) {
        x -= kCrosshairStep;
        y -= kCrosshairStep;
    }
    if (stickPoints(kUpRight)) {
        x += kCrosshairStep;
        y -= kCrosshairStep;
    }
    if (stickPoints(kDownRight)) {
        x += kCrosshairStep;
        y += kCrosshairStep;
    }
    // Keypad diagonals are not read, but two held straight keys add up to one. Key and stick
    // pointing the same straight way still move 5, while stick down-left plus keypad left moves x
    // by 10.
    if (keypadDown(kRight) || stickPoints(kRight)) x += kCrosshairStep;
    if (keypadDown(kLeft) || stickPoints(kLeft)) x -= kCrosshairStep;
    if (keypadDown(kDown) || stickPoints(kDown)) y += kCrosshairStep;
    if (keypadDown(kUp) || stickPoints(kUp)) y -= kCrosshairStep;

    if (x < kCrosshairMinX) x = kCrosshairMinX;
    if (x > kCrosshairMaxX) x = kCrosshairMaxX;
    if (y < kCrosshairMinY) y = kCrosshairMinY;
    if (y > kCrosshairMaxY) y = kCrosshairMaxY;
    rs.crosshairX = x;
    rs.crosshairY = y;

    drawSprite(Sprite::RowMarker, 0, rs.crosshairY);
    drawSprite(Sprite::ColumnMarker, rs.crosshairX, 199);
}

void drawAimMark(RoundState& rs) {
    if (joystickButtons(1) == kAimButton || keyState.leftShiftDown == 1) {
        drawSprite(rs.aimFrame == 1 ? Sprite::AimMarkFrame1 : Sprite::AimMarkFrame2,
                   static_cast<int16_t>(rs.crosshairX + 5),
                   static_cast<int16_t>(rs.crosshairY - 5));
        // The frame alternates only on calls that draw the mark.
        rs.aimFrame = static_cast<int16_t>(rs.aimFrame == 1 ? 2 : 1);
    }
}

void fireAndAgeShot(RoundState& rs) {
    // Holding fire repeats the shot, since only phase 0 is required, not a fresh press.
    if ((joystickButtons(1) == kFireButton || keyState.spaceDown == 1) && rs.shotPhase == 0) {
        if (session.soundOn == 1) ShotSound();
        rs.shotPhase = 1;
        rs.shotX = rs.crosshairX;
        rs.shotY = rs.crosshairY;
    }

    if (rs.shotPhase == 1) drawSprite(Sprite::ShotFrame1, rs.shotX, rs.shotY);
    if (rs.shotPhase == 2) drawSprite(Sprite::ShotFrame2, rs.shotX, rs.shotY);
    if (rs.shotPhase == 3) drawSprite(Sprite::ShotFrame3, rs.shotX, rs.shotY);

    // A shot fired in call 1 leaves it at phase 2, loses its position in call 5 (5 to 6) and
    // returns to 0 in call 9, so call 10 can fire again.
    if (rs.shotPhase > 0) {
        ++rs.shotPhase;
        if (rs.shotPhase == kShotSpentPhase) {
            // Spent: a position where nothing can be hit.
            rs.shotX = -1;
            rs.shotY = -1;
        }
        if (rs.shotPhase == kShotReadyPhase) rs.shotPhase = 0;
    }
}

}  // namespace vork
