// The key names a headless script may use, and the keys they stand for.
#pragma once

#include <optional>
#include <string_view>

#include "host/scan_codes.h"

namespace vork {

// The key a script names: "Esc", "A", "F10", "KP5", "Up", ... or "raw:XX"
// (one byte, one or two hex digits). Names are spelt exactly as listed. A
// raw byte comes up as the byte with bit 7 set, like any other make code.
std::optional<ScanKey> keyByName(std::string_view name);

// The name of a key, as keyByName reads it; empty for a key with no name.
std::string_view keyName(const ScanKey& key);

}  // namespace vork
