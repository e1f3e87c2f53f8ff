// Which keys the player gives each of the game's controls. The port turns a
// bound key into the key the game reads; with the bindings the game came
// with, every key reaches the game as it is, byte for byte.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/scan_codes.h"

namespace vork {

struct Control {
    std::string_view name;      // as the settings file names it
    std::string_view comment;   // what it does, for the file's comment line
    ScanKey gameKey;            // what the game reads for it
    std::string_view defaults;  // the keys it has unless the player says otherwise
};

// The game's controls: the eight directions, fire, aim, sound, joystick,
// recalibrate, Esc and the menu's Enter.
extern const std::array<Control, 15> kControls;

// The key that takes a picture of the screen; the game never sees it.
inline constexpr std::string_view kDefaultScreenshotKey = "F12";

struct KeyBindings {
    // By control, in the order of kControls: the keys bound to it.
    std::array<std::vector<ScanKey>, 15> keys;
};

KeyBindings defaultBindings();

// A key's name as a binding spells it: the headless script's names, and a
// few keys a script has no use for (F11, F12, RCtrl, RAlt, KPEnter).
std::optional<ScanKey> bindableKeyByName(std::string_view name);
std::string bindableKeyName(const ScanKey& key);

// Gives `control` (an index into kControls) the keys of `value`, a comma
// separated list of key names; an empty list leaves it without keys. A name
// that is unknown, the screenshot key, or a key another control has already
// is left out, with a problem said for it. Keys given to this control before
// are replaced.
void bindControl(KeyBindings& bindings, size_t control, std::string_view value,
                 const ScanKey& screenshotKey, std::vector<std::string>& problems);

// The value a settings line gives `control`: its keys, comma separated.
std::string bindingValue(const KeyBindings& bindings, size_t control);

// What the game gets for a key of the keyboard: the key itself when it is
// one of its own control's default keys or belongs to no control, the
// control's game key when the player bound it to that control, and nothing
// when it is a default key the player took away from its control.
std::optional<ScanKey> keyForGame(const KeyBindings& bindings, const ScanKey& pressed);

}  // namespace vork
