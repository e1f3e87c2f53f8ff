/*
 * Keeps a flag for each key, which note sets and letGo turns back into keys.
 */
#include "host/held_keys.h"

#include <cstddef>
#include <cstdint>

namespace vork {

void HeldKeys::note(const ScanKey& key, bool pressed) {
    if (key.code == 0 || key.code >= 0x80) return;  // not a make code
    // Grey 0x48 sits at 200, apart from plain 0x48 at 72.
    held_[key.code + (key.extended ? 128u : 0u)] = pressed;
}

std::vector<ScanKey> HeldKeys::letGo() {
    std::vector<ScanKey> keys;
    for (size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        keys.push_back(ScanKey{static_cast<uint8_t>(i & 0x7F), i >= 128});
    }
    return keys;
}

}  // namespace vork
