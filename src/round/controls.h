// The player's controls inside a round: the S, D and C keys, the stick, the
// Crosshair with its edge markers, the AimMark and the Shot.
#pragma once

#include "round/round_state.h"

namespace vork {

// The Crosshair's limits: the lower-left corner of its hit square stays
// within 25..280 across and 15..155 down. A round starts it at the bottom
// left, and a Shot bursts where it stood.
constexpr int16_t kCrosshairMinX = 25;
constexpr int16_t kCrosshairMaxX = 280;
constexpr int16_t kCrosshairMinY = 15;
constexpr int16_t kCrosshairMaxY = 155;

// S toggles the sound, D the joystick steering, C recalibrates; each in the
// frame in which its key is held, in that order, with its note and wait.
void handleToggles(RoundState& rs);
// While steering is on, one joystickKeys(1) reading into the session.
void readJoystick(RoundState& rs);
// Moves the Crosshair by the keypad and the stick, holds it within its
// limits and draws RowMarker and ColumnMarker.
void moveCrosshair(RoundState& rs);
// The AimMark inside the hit square while the first button or left Shift is
// held.
void drawAimMark(RoundState& rs);
// Fires a Shot when the second button or Space is held and none is alive,
// draws its burst and ages it.
void fireAndAgeShot(RoundState& rs);

}  // namespace vork
