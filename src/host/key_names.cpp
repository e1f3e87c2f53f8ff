/*
 * Translates between key names and scan keys through one table, kKeys, which pairs each name with
 * a keyboard position; scanKeyAt supplies the scan key for that position. keyByName searches by
 * name and keyName by scan key, so an added row serves both directions. The raw: form skips the
 * table.
 */
#include "host/key_names.h"

#include <iterator>

namespace vork {

namespace {

struct NamedKey {
    std::string_view name;
    HidKey position;
};

// Searched from the top: if two rows gave the same scan key, keyName would return the upper one's
// name.
constexpr NamedKey kKeys[] = {
    {"Esc", HidKey::Escape},
    {"Enter", HidKey::Enter},
    {"Space", HidKey::Space},
    {"Backspace", HidKey::Backspace},
    {"Tab", HidKey::Tab},
    {"LShift", HidKey::LeftShift},
    {"RShift", HidKey::RightShift},
    {"LCtrl", HidKey::LeftCtrl},
    {"LAlt", HidKey::LeftAlt},
    {"Minus", HidKey::Minus},
    {"Equals", HidKey::Equals},

    {"1", HidKey::Digit1},
    {"2", HidKey::Digit2},
    {"3", HidKey::Digit3},
    {"4", HidKey::Digit4},
    {"5", HidKey::Digit5},
    {"6", HidKey::Digit6},
    {"7", HidKey::Digit7},
    {"8", HidKey::Digit8},
    {"9", HidKey::Digit9},
    {"0", HidKey::Digit0},

    {"Q", HidKey::Q},
    {"W", HidKey::W},
    {"E", HidKey::E},
    {"R", HidKey::R},
    {"T", HidKey::T},
    {"Y", HidKey::Y},
    {"U", HidKey::U},
    {"I", HidKey::I},
    {"O", HidKey::O},
    {"P", HidKey::P},
    {"A", HidKey::A},
    {"S", HidKey::S},
    {"D", HidKey::D},
    {"F", HidKey::F},
    {"G", HidKey::G},
    {"H", HidKey::H},
    {"J", HidKey::J},
    {"K", HidKey::K},
    {"L", HidKey::L},
    {"Z", HidKey::Z},
    {"X", HidKey::X},
    {"C", HidKey::C},
    {"V", HidKey::V},
    {"B", HidKey::B},
    {"N", HidKey::N},
    {"M", HidKey::M},

    {"F1", HidKey::F1},
    {"F2", HidKey::F2},
    {"F3", HidKey::F3},
    {"F4", HidKey::F4},
    {"F5", HidKey::F5},
    {"F6", HidKey::F6},
    {"F7", HidKey::F7},
    {"F8", HidKey::F8},
    {"F9", HidKey::F9},
    {"F10", HidKey::F10},

    {"KP7", HidKey::Keypad7},
    {"KP8", HidKey::Keypad8},
    {"KP9", HidKey::Keypad9},
    {"KPMinus", HidKey::KeypadMinus},
    {"KP4", HidKey::Keypad4},
    {"KP5", HidKey::Keypad5},
    {"KP6", HidKey::Keypad6},
    {"KPPlus", HidKey::KeypadPlus},
    {"KP1", HidKey::Keypad1},
    {"KP2", HidKey::Keypad2},
    {"KP3", HidKey::Keypad3},
    {"KP0", HidKey::Keypad0},

    // The grey keys.
    {"Home", HidKey::Home},
    {"Up", HidKey::Up},
    {"PgUp", HidKey::PageUp},
    {"Left", HidKey::Left},
    {"Right", HidKey::Right},
    {"End", HidKey::End},
    {"Down", HidKey::Down},
    {"PgDn", HidKey::PageDown},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lies outside 0 to 15, so the caller can tell it from a digit's value.
    return -1;
}

}  // namespace

std::optional<ScanKey> keyByName(std::string_view name) {
    constexpr std::string_view kRaw = "raw:";
    if (name.substr(0, kRaw.size()) == kRaw) {
        const std::string_view hex = name.substr(kRaw.size());
        // At most two digits keep the value within 255, so the cast to one byte below loses
        // nothing.
        if (hex.empty() || hex.size() > 2) return std::nullopt;
        int value = 0;
        for (char c : hex) {
            const int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            // "1C" goes 1, then 1 * 16 + 12 = 28, which is 0x1C; "5" alone stays 5.
            value = value * 16 + d;
        }
        // A raw byte is always a plain key; a grey one can only be had by its name.
        return ScanKey{static_cast<uint8_t>(value), false};
    }
    for (const NamedKey& k : kKeys)
        if (k.name == name) return scanKeyAt(k.position);
    return std::nullopt;
}

std::string_view keyName(const ScanKey& key) {
    for (const NamedKey& k : kKeys) {
        // A position without a scan key gives an empty optional, which equals no key, so such a
        // row is passed over.
        const std::optional<ScanKey> named = scanKeyAt(k.position);
        if (named == key) return k.name;
    }
    return {};
}

}  // namespace vork
