// The key names a headless script may use and the PC keyboard's scan code
// set 1 bytes they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vork {

struct ScanKey {
    uint8_t code = 0;       // make code; the break code is code + 80h
    bool extended = false;  // a grey key: E0 comes before the code
};

// The key a script names: "Esc", "A", "F10", "KP5", "Up", ... or "raw:XX"
// (one byte, one or two hex digits). Names are spelt exactly as listed.
std::optional<ScanKey> keyByName(std::string_view name);

// The bytes the keyboard sends when the key goes down or comes up. A raw
// byte comes up as the byte with bit 7 set, like any other make code.
std::vector<uint8_t> keyBytes(const ScanKey& key, bool pressed);

}  // namespace vork
