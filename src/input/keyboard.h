// The keyboard state unit: every scan code byte the keyboard sends is turned
// into key-down flags that the game polls.
#pragma once

#include <cstdint>

#include "input/directions.h"

namespace vork {

// The two keys of each direction (the second index of directionKeyDown).
constexpr int kLetterKey = 1;  // Q W E / A S D / Z X C
constexpr int kKeypadKey = 2;  // the numeric keypad, or a grey key

// Flags are 0 (up) or 1 (down). Arrays keep the game's 1-based numbering;
// index 0 is unused.
struct KeyState {
    // [d][k]: d a direction (directions.h), k kLetterKey or kKeypadKey.
    uint8_t directionKeyDown[10][3];
    // r = 1..5, c = 1..10: the letter grid (QWERTY rows, digit row, F1..F10).
    uint8_t gridKeyDown[6][11];
    uint8_t spaceDown;
    uint8_t enterDown;
    uint8_t escapeDown;
    uint8_t backspaceDown;
    uint8_t leftShiftDown;
    uint8_t rightShiftDown;
    uint8_t plusDown;
    uint8_t minusDown;
    uint8_t lastKeyCode;
    uint8_t specialKey;
};

extern KeyState keyState;

void installKeyboard();
// Handles one scan code byte.
void keyboardInterrupt(uint8_t scanCode);
void removeKeyboard();

}  // namespace vork
