// Keyboard messages as the PC keyboard's scan code set 1. Windows hands
// every WM_KEYDOWN / WM_KEYUP (and the SYS twins) the key's set-1 make code
// in bits 16-23 of lParam and, in bit 24, whether E0 came before it, so the
// bytes are read by physical position whatever the layout.
#pragma once

#include <cstdint>

#include "host/scan_codes.h"

namespace vork::windows {

constexpr uint32_t kVirtualNumLock = 0x90;  // VK_NUMLOCK
constexpr uint32_t kVirtualPause = 0x13;    // VK_PAUSE

// The set-1 key of a key message, or make 0 for a key the game cannot be
// given: Pause (six bytes of its own, never a make and a break), and the
// keys some input methods send with no scan code at all.
ScanKey scanKeyOf(uint32_t virtualKey, uint32_t lParam);

// Whether lParam says the key was already down: a typematic repeat.
constexpr bool isRepeat(uint32_t lParam) { return (lParam & (1u << 30)) != 0; }
// Whether Alt was held when the key went down (the context code).
constexpr bool altHeld(uint32_t lParam) { return (lParam & (1u << 29)) != 0; }

}  // namespace vork::windows
