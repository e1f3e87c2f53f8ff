// Joystick 1 as the game port saw it: calibration from the centre, and
// readings as keypad scan codes.
#pragma once

#include <cstdint>

namespace vork {

// 0 when joystick n answers (its position becomes the centre), -1 otherwise.
int16_t initJoystick(int16_t n);
// Bit 0: first button down, bit 1: second button down.
int16_t joystickButtons(int16_t n);
// key: 0Dh while a button is down, else 0; direction: the keypad make code of
// the stick's direction (directions.h), or 0 when centred. Both 0 while
// uncalibrated.
void joystickKeys(int16_t n, uint8_t& key, uint8_t& direction);

// Forgets every calibration (program start).
void resetJoystickCalibration();

}  // namespace vork
