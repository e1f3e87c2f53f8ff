/*
 * Feeds raw scan code bytes to the keyboard interrupt handler and checks what it leaves in the
 * global keyState. Most tests call the handler directly through send(), while the last one queues
 * bytes in the fake host and lets a poll deliver them. keyState is shared by the whole program, so
 * a test relies on installKeyboard() to clear what an earlier one left. A press sets flags and a
 * key code, and a release clears the flags and puts the code back to 1.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/fake_host.h"

namespace vork {
namespace {

class KeyboardTest : public ::testing::Test {
protected:
    // Constructed before SetUp and destroyed after TearDown, so the fake host is there for both
    // the install and the removal.
    test::ScopedFakeHost host;
    void SetUp() override { installKeyboard(); }
    void TearDown() override { removeKeyboard(); }
    static void send(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) keyboardInterrupt(b);
    }
};

TEST_F(KeyboardTest, InstallHooksTheHostAndStartsWithEverythingUp) {
    // Dirty one flag of each kind first, since the fixture has already installed once and the
    // checks below would otherwise pass on untouched zeros.
    keyState.spaceDown = 1;
    keyState.directionKeyDown[8][2] = 1;
    keyState.gridKeyDown[5][3] = 1;
    installKeyboard();
    EXPECT_EQ(host.fake.handler, &keyboardInterrupt);
    EXPECT_EQ(keyState.spaceDown, 0);
    EXPECT_EQ(keyState.directionKeyDown[8][2], 0);
    EXPECT_EQ(keyState.gridKeyDown[5][3], 0);
    EXPECT_EQ(keyState.leftShiftDown, 0);
    EXPECT_EQ(keyState.lastKeyCode, 1);

    removeKeyboard();
    EXPECT_EQ(host.fake.handler, nullptr);
    removeKeyboard();  // a second removal is harmless
    EXPECT_EQ(host.fake.handler, nullptr);
}

// One key and what its press must leave behind. Row and direction numbers start at 1, which frees
// 0 to mean that the key has no such flag.
struct MakeCase {
    const char* name;
    uint8_t make;
    int d, k;                 // direction flag set, or d = 0
    int r, c;                 // grid flag set, or r = 0
    uint8_t KeyState::*flag;  // single-key flag set, or nullptr
    // Expected while the key is down. Shift leaves it at the idle value 1, so it looks the same as
    // no key at all.
    uint8_t lastKeyCode;
    uint8_t specialKey;
};

// S, D and C set a direction flag and a grid flag at once, so both columns are filled. The two
// plus keys share one flag, as do the two minus keys.
const MakeCase kMakeCases[] = {
    {"S", 0x1F, 5, 1, 2, 2, nullptr, 'S', 1},
    {"D", 0x20, 6, 1, 2, 3, nullptr, 'D', 1},
    {"C", 0x2E, 3, 1, 3, 3, nullptr, 'C', 1},
    {"R is only a grid key", 0x13, 0, 0, 1, 4, nullptr, 'R', 0},
    {"keypad 8", 0x48, 8, 2, 0, 0, nullptr, 0x48, 1},
    {"keypad 5", 0x4C, 5, 2, 0, 0, nullptr, 0x4C, 1},
    {"keypad 1", 0x4F, 1, 2, 0, 0, nullptr, 0x4F, 1},
    {"F3", 0x3D, 0, 0, 5, 3, nullptr, 0x3D, 1},
    {"F10", 0x44, 0, 0, 5, 10, nullptr, 0x44, 1},
    {"digit 0", 0x0B, 0, 0, 4, 10, nullptr, '0', 0},
    {"semicolon", 0x27, 0, 0, 2, 10, nullptr, ';', 0},
    {"slash", 0x35, 0, 0, 3, 10, nullptr, '/', 0},
    {"Space", 0x39, 0, 0, 0, 0, &KeyState::spaceDown, 0x20, 0},
    {"Enter", 0x1C, 0, 0, 0, 0, &KeyState::enterDown, 0x0D, 0},
    {"Esc keeps code 1", 0x01, 0, 0, 0, 0, &KeyState::escapeDown, 1, 0},
    {"Backspace", 0x0E, 0, 0, 0, 0, &KeyState::backspaceDown, 0x08, 0},
    {"left Shift", 0x2A, 0, 0, 0, 0, &KeyState::leftShiftDown, 1, 0},
    {"right Shift", 0x36, 0, 0, 0, 0, &KeyState::rightShiftDown, 1, 0},
    {"= gives plus", 0x0D, 0, 0, 0, 0, &KeyState::plusDown, 0x2B, 0},
    {"keypad +", 0x4E, 0, 0, 0, 0, &KeyState::plusDown, 0x2B, 0},
    {"- key", 0x0C, 0, 0, 0, 0, &KeyState::minusDown, 0x2D, 0},
    {"keypad -", 0x4A, 0, 0, 0, 0, &KeyState::minusDown, 0x2D, 0},
};

TEST_F(KeyboardTest, MakeAndBreakCodesOfEveryKind) {
    for (const MakeCase& mc : kMakeCases) {
        SCOPED_TRACE(mc.name);
        // Reinstalling clears keyState, so a flag left by one case cannot satisfy the next.
        installKeyboard();
        send({mc.make});
        if (mc.d) {
            EXPECT_EQ(keyState.directionKeyDown[mc.d][mc.k], 1);
        }
        if (mc.r) {
            EXPECT_EQ(keyState.gridKeyDown[mc.r][mc.c], 1);
        }
        if (mc.flag) {
            EXPECT_EQ(keyState.*mc.flag, 1);
        }
        EXPECT_EQ(keyState.lastKeyCode, mc.lastKeyCode);
        EXPECT_EQ(keyState.specialKey, mc.specialKey);

        // A break code is the make code plus 0x80, so S goes from 0x1F to 0x9F. The sum is an int,
        // and the braces would reject it without the cast.
        send({static_cast<uint8_t>(mc.make + 0x80)});
        if (mc.d) {
            EXPECT_EQ(keyState.directionKeyDown[mc.d][mc.k], 0);
        }
        if (mc.r) {
            EXPECT_EQ(keyState.gridKeyDown[mc.r][mc.c], 0);
        }
        if (mc.flag) {
            EXPECT_EQ(keyState.*mc.flag, 0);
        }
        EXPECT_EQ(keyState.lastKeyCode, 1) << "a release resets the key code";
        EXPECT_EQ(keyState.specialKey, 0);
    }
}

TEST_F(KeyboardTest, KeysHeldTogetherKeepTheirOwnFlags) {
    send({0x4D, 0x39});
    EXPECT_EQ(keyState.directionKeyDown[6][2], 1);
    EXPECT_EQ(keyState.spaceDown, 1);
    // The repeat sends make codes with no break between them. The flag is a state and not a count,
    // so the single 0xCD (0x4D + 0x80) below clears it.
    send({0x4D, 0x4D});  // typematic repeat
    EXPECT_EQ(keyState.directionKeyDown[6][2], 1);
    EXPECT_EQ(keyState.lastKeyCode, 0x4D);
    send({0xCD});
    EXPECT_EQ(keyState.directionKeyDown[6][2], 0);
    EXPECT_EQ(keyState.spaceDown, 1);
}

TEST_F(KeyboardTest, SharedPlusFlagIsClearedByEitherRelease) {
    // Both plus keys go down, then 0xCE releases the keypad one. The flag drops although the other
    // key is still held.
    send({0x0D, 0x4E, 0xCE});
    EXPECT_EQ(keyState.plusDown, 0);
}

TEST_F(KeyboardTest, GreyKeysWithPrefixActLikeTheirKeypadTwins) {
    send({0xE0, 0x48});
    EXPECT_EQ(keyState.directionKeyDown[8][2], 1);
    EXPECT_EQ(keyState.lastKeyCode, 0x48);
    // Num Lock's fake shift around a grey key is taken as left Shift.
    send({0xE0, 0x2A});
    EXPECT_EQ(keyState.leftShiftDown, 1);
    send({0xE0, 0xC8, 0xE0, 0xAA});
    EXPECT_EQ(keyState.directionKeyDown[8][2], 0);
    EXPECT_EQ(keyState.leftShiftDown, 0);
}

TEST_F(KeyboardTest, UnknownBytesOnlyResetTheKeyCode) {
    send({0x1F});
    KeyState before = keyState;
    for (uint8_t b : {0xE0, 0xE1, 0xFA, 0x58, 0xD8}) {
        // Press S again before each byte, so that lastKeyCode and specialKey are away from their
        // idle values and the reset can be seen.
        send({0x1F});
        send({b});
        EXPECT_EQ(keyState.lastKeyCode, 1);
        EXPECT_EQ(keyState.specialKey, 0);
        EXPECT_EQ(keyState.directionKeyDown[5][1], before.directionKeyDown[5][1]);
        EXPECT_EQ(keyState.gridKeyDown[2][2], before.gridKeyDown[2][2]);
    }
}

TEST_F(KeyboardTest, BytesArriveThroughTheHostAtWaits) {
    host.fake.pendingBytes = {0x39, 0xB9, 0x1C};
    host.fake.poll();
    EXPECT_EQ(keyState.spaceDown, 0);  // pressed and released before anyone looked
    EXPECT_EQ(keyState.enterDown, 1);
}

}  // namespace
}  // namespace vork
