#include "host/windows/key_messages.h"

namespace vork::windows {

ScanKey scanKeyOf(uint32_t virtualKey, uint32_t lParam) {
    ScanKey key;
    key.code = static_cast<uint8_t>((lParam >> 16) & 0xFF);
    key.extended = (lParam & (1u << 24)) != 0;
    // Windows marks Num Lock as a grey key and Pause as 45 plain, the other
    // way round from the keyboard: Num Lock sends 45 alone.
    if (virtualKey == kVirtualPause) return ScanKey{};
    if (virtualKey == kVirtualNumLock) key.extended = false;
    if (key.code == 0 || key.code >= 0x80) return ScanKey{};
    return key;
}

}  // namespace vork::windows
