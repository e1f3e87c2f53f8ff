#include "host/windows/key_messages.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vork::windows {
namespace {

// lParam as Windows builds it for a key: the scan code in bits 16-23, the
// extended bit in 24, Alt in 29 and "was down" in 30.
uint32_t keyParam(uint32_t scan, bool extended, bool alt = false, bool repeat = false) {
    return 1u | (scan << 16) | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0) |
           (repeat ? 1u << 30 : 0);
}

TEST(KeyMessages, TheScanCodeAndExtendedBitAreTheSetOneBytes) {
    // What xdotool's keys gave under Wine, and the keys the game reads.
    const struct {
        uint32_t virtualKey;
        uint32_t scan;
        bool extended;
        uint8_t code;
        bool grey;
    } cases[] = {
        {VK_NUMPAD8, 0x48, false, 0x48, false},
        {VK_UP, 0x48, true, 0x48, true},
        {VK_NUMPAD2, 0x50, false, 0x50, false},
        {VK_DOWN, 0x50, true, 0x50, true},
        {VK_LEFT, 0x4B, true, 0x4B, true},
        {VK_RIGHT, 0x4D, true, 0x4D, true},
        {VK_RETURN, 0x1C, false, 0x1C, false},
        {VK_RETURN, 0x1C, true, 0x1C, true},
        {VK_SPACE, 0x39, false, 0x39, false},
        {VK_SHIFT, 0x2A, false, 0x2A, false},
        {VK_SHIFT, 0x36, false, 0x36, false},
        {VK_MENU, 0x38, false, 0x38, false},
        {VK_MENU, 0x38, true, 0x38, true},
        {VK_CONTROL, 0x1D, true, 0x1D, true},
        {VK_ESCAPE, 0x01, false, 0x01, false},
        {VK_F10, 0x44, false, 0x44, false},
        {VK_DIVIDE, 0x35, true, 0x35, true},
        {'S', 0x1F, false, 0x1F, false},
        // Num Lock arrives marked grey, but the keyboard sends 45 alone.
        {VK_NUMLOCK, 0x45, true, 0x45, false},
    };
    for (const auto& c : cases) {
        const ScanKey key = scanKeyOf(c.virtualKey, keyParam(c.scan, c.extended));
        EXPECT_EQ(key.code, c.code) << c.virtualKey;
        EXPECT_EQ(key.extended, c.grey) << c.virtualKey;
    }
}

TEST(KeyMessages, KeysWithoutASingleMakeCodeGiveNone) {
    EXPECT_EQ(scanKeyOf(VK_PAUSE, keyParam(0x45, false)).code, 0);
    EXPECT_EQ(scanKeyOf('A', keyParam(0x00, false)).code, 0);  // injected with no scan code
    EXPECT_EQ(scanKeyOf('A', keyParam(0xE0, false)).code, 0);  // not a make code
}

TEST(KeyMessages, RepeatAndAltAreReadOffTheMessage) {
    EXPECT_TRUE(isRepeat(keyParam(0x1C, false, false, true)));
    EXPECT_FALSE(isRepeat(keyParam(0x1C, false)));
    EXPECT_TRUE(altHeld(keyParam(0x1C, false, true)));
    EXPECT_FALSE(altHeld(keyParam(0x1C, false)));
}

}  // namespace
}  // namespace vork::windows
