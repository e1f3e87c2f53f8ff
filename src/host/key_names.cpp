#include "host/key_names.h"

#include <iterator>

namespace vork {

namespace {

struct NamedKey {
    std::string_view name;
    ScanKey key;
};

constexpr NamedKey kKeys[] = {
    {"Esc", {0x01}},
    {"Enter", {0x1C}},
    {"Space", {0x39}},
    {"Backspace", {0x0E}},
    {"Tab", {0x0F}},
    {"LShift", {0x2A}},
    {"RShift", {0x36}},
    {"LCtrl", {0x1D}},
    {"LAlt", {0x38}},
    {"Minus", {0x0C}},
    {"Equals", {0x0D}},

    {"1", {0x02}},
    {"2", {0x03}},
    {"3", {0x04}},
    {"4", {0x05}},
    {"5", {0x06}},
    {"6", {0x07}},
    {"7", {0x08}},
    {"8", {0x09}},
    {"9", {0x0A}},
    {"0", {0x0B}},

    {"Q", {0x10}},
    {"W", {0x11}},
    {"E", {0x12}},
    {"R", {0x13}},
    {"T", {0x14}},
    {"Y", {0x15}},
    {"U", {0x16}},
    {"I", {0x17}},
    {"O", {0x18}},
    {"P", {0x19}},
    {"A", {0x1E}},
    {"S", {0x1F}},
    {"D", {0x20}},
    {"F", {0x21}},
    {"G", {0x22}},
    {"H", {0x23}},
    {"J", {0x24}},
    {"K", {0x25}},
    {"L", {0x26}},
    {"Z", {0x2C}},
    {"X", {0x2D}},
    {"C", {0x2E}},
    {"V", {0x2F}},
    {"B", {0x30}},
    {"N", {0x31}},
    {"M", {0x32}},

    {"F1", {0x3B}},
    {"F2", {0x3C}},
    {"F3", {0x3D}},
    {"F4", {0x3E}},
    {"F5", {0x3F}},
    {"F6", {0x40}},
    {"F7", {0x41}},
    {"F8", {0x42}},
    {"F9", {0x43}},
    {"F10", {0x44}},

    {"KP7", {0x47}},
    {"KP8", {0x48}},
    {"KP9", {0x49}},
    {"KPMinus", {0x4A}},
    {"KP4", {0x4B}},
    {"KP5", {0x4C}},
    {"KP6", {0x4D}},
    {"KPPlus", {0x4E}},
    {"KP1", {0x4F}},
    {"KP2", {0x50}},
    {"KP3", {0x51}},
    {"KP0", {0x52}},

    // The grey keys send E0 and then the code of their keypad twin.
    {"Home", {0x47, true}},
    {"Up", {0x48, true}},
    {"PgUp", {0x49, true}},
    {"Left", {0x4B, true}},
    {"Right", {0x4D, true}},
    {"End", {0x4F, true}},
    {"Down", {0x50, true}},
    {"PgDn", {0x51, true}},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ScanKey> keyByName(std::string_view name) {
    constexpr std::string_view kRaw = "raw:";
    if (name.substr(0, kRaw.size()) == kRaw) {
        const std::string_view hex = name.substr(kRaw.size());
        if (hex.empty() || hex.size() > 2) return std::nullopt;
        int value = 0;
        for (char c : hex) {
            const int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        return ScanKey{static_cast<uint8_t>(value), false};
    }
    for (const NamedKey& k : kKeys)
        if (k.name == name) return k.key;
    return std::nullopt;
}

std::vector<uint8_t> keyBytes(const ScanKey& key, bool pressed) {
    std::vector<uint8_t> bytes;
    if (key.extended) bytes.push_back(0xE0);
    bytes.push_back(pressed ? key.code : static_cast<uint8_t>(key.code | 0x80));
    return bytes;
}

}  // namespace vork
