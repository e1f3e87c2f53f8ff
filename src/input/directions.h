// The eight directions and the centre, numbered like the numeric keypad's
// digits (7 8 9 above 4 5 6 above 1 2 3), and the keypad's make code for
// each: the keypad keys send them, and the stick reports where it points as
// the code of the keypad key for that direction.
#pragma once

#include <cstdint>

namespace vork {

namespace direction {
constexpr int kDownLeft = 1;
constexpr int kDown = 2;
constexpr int kDownRight = 3;
constexpr int kLeft = 4;
constexpr int kCentre = 5;
constexpr int kRight = 6;
constexpr int kUpLeft = 7;
constexpr int kUp = 8;
constexpr int kUpRight = 9;
}  // namespace direction

// Indexed by direction; index 0 is unused.
constexpr uint8_t kKeypadMakeCode[10] = {0, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// The direction one step across (dx) and down (dy), each -1, 0 or 1.
constexpr int directionOf(int dx, int dy) { return direction::kCentre - 3 * dy + dx; }

}  // namespace vork
