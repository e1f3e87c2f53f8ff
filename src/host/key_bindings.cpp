/*
 * Turns comma separated key names into the keys bound to each control, and a pressed key into the
 * one the game gets. bindControl fills one control at a time and checks it against what the others
 * hold at that moment, so the order of the calls decides who keeps a contested key. keyForGame
 * then looks the pressed key up both in the bindings and in the default lists of kControls.
 */
#include "host/key_bindings.h"

#include <algorithm>

#include "host/key_names.h"

namespace vork {

// An entry's index is the control's identity: KeyBindings::keys is laid out in the same order, so
// the two must change together.
const std::array<Control, 15> kControls = {{
    {"up", "move up; up in the menu", {0x48}, "KP8, Up"},
    {"down", "move down; down in the menu", {0x50}, "KP2, Down"},
    {"left", "move left", {0x4B}, "KP4, Left"},
    {"right", "move right", {0x4D}, "KP6, Right"},
    {"up_left", "the keypad's 7", {0x47}, "KP7, Home"},
    {"up_right", "the keypad's 9", {0x49}, "KP9, PgUp"},
    {"down_left", "the keypad's 1", {0x4F}, "KP1, End"},
    {"down_right", "the keypad's 3", {0x51}, "KP3, PgDn"},
    {"fire", "fire; choose in the menu", {0x39}, "Space"},
    {"aim", "show where a Shot will burst", {0x2A}, "LShift"},
    {"sound", "sound on or off", {0x1F}, "S"},
    {"joystick", "joystick on or off", {0x20}, "D"},
    {"recalibrate", "centre the joystick again", {0x2E}, "C"},
    {"esc", "leave the round or the screen", {0x01}, "Esc"},
    {"enter", "choose in the menu", {0x1C}, "Enter, KPEnter"},
}};

namespace {

struct ExtraKey {
    std::string_view name;
    HidKey position;
};

constexpr ExtraKey kExtraKeys[] = {
    {"F11", HidKey::F11},
    {"F12", HidKey::F12},
    {"RCtrl", HidKey::RightCtrl},
    {"RAlt", HidKey::RightAlt},
    {"KPEnter", HidKey::KeypadEnter},
};

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

template <typename F>
void forEachName(std::string_view list, F each) {
    while (true) {
        const auto comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        // An empty list, or nothing after the last comma, calls nothing. A gap before a comma is
        // passed on as an empty name, so "S,,D" gets a problem while "S," does not.
        if (!name.empty() || comma != std::string_view::npos) each(name);
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

// The control whose default keys include `key`, if any.
std::optional<size_t> defaultControlOf(const ScanKey& key) {
    for (size_t c = 0; c < kControls.size(); ++c) {
        bool found = false;
        forEachName(kControls[c].defaults, [&](std::string_view name) {
            const auto k = bindableKeyByName(name);
            if (k && *k == key) found = true;
        });
        if (found) return c;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScanKey> bindableKeyByName(std::string_view name) {
    if (name.substr(0, 4) == "raw:") return std::nullopt;  // a byte is not a key of the keyboard
    if (const auto key = keyByName(name)) return key;
    for (const ExtraKey& k : kExtraKeys)
        if (k.name == name) return scanKeyAt(k.position);
    return std::nullopt;
}

std::string bindableKeyName(const ScanKey& key) {
    if (const std::string_view name = keyName(key); !name.empty()) return std::string(name);
    for (const ExtraKey& k : kExtraKeys) {
        const auto extra = scanKeyAt(k.position);
        if (extra && *extra == key) return std::string(k.name);
    }
    return {};
}

KeyBindings defaultBindings() {
    KeyBindings bindings;
    std::vector<std::string> unused;
    // The defaults go through the same checks as a player's list but their problems are dropped,
    // so kControls must not give a key to two controls or name the screenshot key: it would go
    // missing unreported.
    for (size_t c = 0; c < kControls.size(); ++c)
        bindControl(bindings, c, kControls[c].defaults, *bindableKeyByName(kDefaultScreenshotKey),
                    unused);
    return bindings;
}

void bindControl(KeyBindings& bindings, size_t control, std::string_view value,
                 const ScanKey& screenshotKey, std::vector<std::string>& problems) {
    std::vector<ScanKey> keys;
    const std::string where = std::string(kControls[control].name) + ": ";
    forEachName(value, [&](std::string_view name) {
        const auto key = bindableKeyByName(name);
        if (!key) {
            problems.push_back(where + "no key is called \"" + std::string(name) + "\"");
            return;
        }
        if (*key == screenshotKey) {
            problems.push_back(where + std::string(name) + " takes the screenshots");
            return;
        }
        // Other controls count as they stand now: to move Space from fire to aim, fire has to be
        // rebound first. This control's own old keys are skipped, as the new list replaces them.
        for (size_t other = 0; other < kControls.size(); ++other) {
            if (other == control) continue;
            const auto& held = bindings.keys[other];
            if (std::find(held.begin(), held.end(), *key) != held.end()) {
                problems.push_back(where + std::string(name) + " is already " +
                                   std::string(kControls[other].name));
                return;
            }
        }
        // A key named twice in one list is kept once, with no problem said.
        if (std::find(keys.begin(), keys.end(), *key) == keys.end()) keys.push_back(*key);
    });
    bindings.keys[control] = std::move(keys);
}

std::string bindingValue(const KeyBindings& bindings, size_t control) {
    std::string value;
    for (const ScanKey& key : bindings.keys[control]) {
        if (!value.empty()) value += ", ";
        value += bindableKeyName(key);
    }
    return value;
}

std::optional<ScanKey> keyForGame(const KeyBindings& bindings, const ScanKey& pressed) {
    // With fire bound to A alone, A is in no default list and gives fire's game key 0x39, while
    // Space, still a default of fire but bound nowhere, gives nothing.
    const std::optional<size_t> home = defaultControlOf(pressed);
    for (size_t c = 0; c < kControls.size(); ++c) {
        const auto& keys = bindings.keys[c];
        if (std::find(keys.begin(), keys.end(), pressed) == keys.end()) continue;
        // A default key of this same control goes through unchanged, so Up reaches the game as the
        // grey key and not as the keypad's 0x48. An empty home equals no index.
        return home == c ? pressed : kControls[c].gameKey;
    }
    if (home) return std::nullopt;
    return pressed;
}

}  // namespace vork
