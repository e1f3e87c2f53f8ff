#include "input/keyboard.h"

#include <cstring>

#include "host/host.h"

namespace vork {

KeyState keyState;

namespace {

// Make codes of the letter key of each direction; the keypad key's is
// kKeypadMakeCode (the grey keys send the same code after E0).
constexpr uint8_t kLetterMakeCode[10] = {
    0,
    0x2C,  // 1: Z
    0x2D,  // 2: X
    0x2E,  // 3: C
    0x1E,  // 4: A
    0x1F,  // 5: S
    0x20,  // 6: D
    0x10,  // 7: Q
    0x11,  // 8: W
    0x12,  // 9: E
};

// The letter grid: key c of row r has make code gridRowStart[r] + c - 1.
constexpr uint8_t gridRowStart[6] = {0, 0x10, 0x1E, 0x2C, 0x02, 0x3B};
constexpr const char* gridRowChars[5] = {"", "QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM,./",
                                         "1234567890"};

struct SingleKey {
    uint8_t make;
    uint8_t KeyState::*flag;
    uint8_t keyCode;  // 0: the key leaves lastKeyCode alone
};

constexpr SingleKey kSingleKeys[] = {
    {0x39, &KeyState::spaceDown, 0x20},  {0x1C, &KeyState::enterDown, 0x0D},
    {0x01, &KeyState::escapeDown, 0},    {0x0E, &KeyState::backspaceDown, 0x08},
    {0x2A, &KeyState::leftShiftDown, 0}, {0x36, &KeyState::rightShiftDown, 0},
    {0x0D, &KeyState::plusDown, 0x2B},   {0x4E, &KeyState::plusDown, 0x2B},
    {0x0C, &KeyState::minusDown, 0x2D},  {0x4A, &KeyState::minusDown, 0x2D},
};

void clearFlags() {
    for (const SingleKey& key : kSingleKeys) keyState.*key.flag = 0;
    std::memset(keyState.gridKeyDown, 0, sizeof keyState.gridKeyDown);
    std::memset(keyState.directionKeyDown, 0, sizeof keyState.directionKeyDown);
}

bool handlerRemoved = true;

}  // namespace

void installKeyboard() {
    clearFlags();
    host().setKeyHandler(keyboardInterrupt);
    handlerRemoved = false;
    // The keyboard's reset command answers FA and AA; AA is the left Shift break
    // code, which leaves leftShiftDown at 0. Feeding them keeps that visible.
    keyboardInterrupt(0xFA);
    keyboardInterrupt(0xAA);
}

void keyboardInterrupt(uint8_t s) {
    keyState.lastKeyCode = 1;
    keyState.specialKey = 0;

    for (int k = kLetterKey; k <= kKeypadKey; ++k) {
        for (int d = 1; d <= 9; ++d) {
            const uint8_t code = k == kLetterKey ? kLetterMakeCode[d] : kKeypadMakeCode[d];
            if (s == code) {
                keyState.directionKeyDown[d][k] = 1;
                keyState.lastKeyCode = s;
                keyState.specialKey = 1;
            } else if (s == static_cast<uint8_t>(code + 0x80)) {
                keyState.directionKeyDown[d][k] = 0;
            }
        }
    }

    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 10; ++c) {
            const uint8_t m = static_cast<uint8_t>(gridRowStart[r] + c - 1);
            if (s == m) {
                keyState.gridKeyDown[r][c] = 1;
                if (r <= 4) {
                    keyState.lastKeyCode = static_cast<uint8_t>(gridRowChars[r][c - 1]);
                } else {
                    keyState.specialKey = 1;
                    keyState.lastKeyCode = m;
                }
            } else if (s == static_cast<uint8_t>(m + 0x80)) {
                keyState.gridKeyDown[r][c] = 0;
            }
        }
    }

    for (const SingleKey& key : kSingleKeys) {
        if (s == key.make) {
            keyState.*key.flag = 1;
            if (key.keyCode != 0) keyState.lastKeyCode = key.keyCode;
        } else if (s == static_cast<uint8_t>(key.make + 0x80)) {
            keyState.*key.flag = 0;
        }
    }
}

void removeKeyboard() {
    if (!handlerRemoved) host().setKeyHandler(nullptr);
    handlerRemoved = true;
}

}  // namespace vork
