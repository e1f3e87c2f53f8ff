// The browser's physical key names (KeyboardEvent.code) onto the key positions
// of the scan code table.
#pragma once

#include <optional>
#include <string_view>

#include "host/scan_codes.h"

namespace vork {

// The key at the position the browser names: "KeyA", "Numpad8", "ArrowUp",
// ... Keys a PC keyboard of that era did not have (Meta, media keys) and
// those that send more than one make code (Print Screen, Pause) have none.
std::optional<ScanKey> scanKeyForCode(std::string_view code);

// Keys whose browser meaning is kept as well: the function keys (reload,
// fullscreen, developer tools) and every key pressed with Ctrl, Meta or Alt
// (the browser's shortcuts; the game uses none of them). The game still sees
// them, but the page does not swallow them. (Alt+Enter is the port's.)
bool browserKeepsKey(std::string_view code, bool withCtrlMetaOrAlt);

}  // namespace vork
