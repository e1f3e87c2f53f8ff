#include "host/scan_codes.h"

#include <array>

namespace vork {

namespace {

constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kBreakBit = 0x80;

struct Position {
    HidKey position;
    ScanKey key;
};

// Grey keys send E0 and then their keypad twin's code (or, for keypad Enter
// and keypad /, their main-block twin's), without the fake shift codes a real
// keyboard puts around them.
constexpr Position kPositions[] = {
    // Main block, top row to bottom row.
    {HidKey::Escape, {0x01}},
    {HidKey::Digit1, {0x02}},
    {HidKey::Digit2, {0x03}},
    {HidKey::Digit3, {0x04}},
    {HidKey::Digit4, {0x05}},
    {HidKey::Digit5, {0x06}},
    {HidKey::Digit6, {0x07}},
    {HidKey::Digit7, {0x08}},
    {HidKey::Digit8, {0x09}},
    {HidKey::Digit9, {0x0A}},
    {HidKey::Digit0, {0x0B}},
    {HidKey::Minus, {0x0C}},
    {HidKey::Equals, {0x0D}},
    {HidKey::Backspace, {0x0E}},
    {HidKey::Tab, {0x0F}},
    {HidKey::Q, {0x10}},
    {HidKey::W, {0x11}},
    {HidKey::E, {0x12}},
    {HidKey::R, {0x13}},
    {HidKey::T, {0x14}},
    {HidKey::Y, {0x15}},
    {HidKey::U, {0x16}},
    {HidKey::I, {0x17}},
    {HidKey::O, {0x18}},
    {HidKey::P, {0x19}},
    {HidKey::LeftBracket, {0x1A}},
    {HidKey::RightBracket, {0x1B}},
    {HidKey::Enter, {0x1C}},
    {HidKey::LeftCtrl, {0x1D}},
    {HidKey::A, {0x1E}},
    {HidKey::S, {0x1F}},
    {HidKey::D, {0x20}},
    {HidKey::F, {0x21}},
    {HidKey::G, {0x22}},
    {HidKey::H, {0x23}},
    {HidKey::J, {0x24}},
    {HidKey::K, {0x25}},
    {HidKey::L, {0x26}},
    {HidKey::Semicolon, {0x27}},
    {HidKey::Apostrophe, {0x28}},
    {HidKey::Grave, {0x29}},
    {HidKey::LeftShift, {0x2A}},
    {HidKey::Backslash, {0x2B}},
    {HidKey::NonUsHash, {0x2B}},  // the same key position on ISO boards
    {HidKey::Z, {0x2C}},
    {HidKey::X, {0x2D}},
    {HidKey::C, {0x2E}},
    {HidKey::V, {0x2F}},
    {HidKey::B, {0x30}},
    {HidKey::N, {0x31}},
    {HidKey::M, {0x32}},
    {HidKey::Comma, {0x33}},
    {HidKey::Period, {0x34}},
    {HidKey::Slash, {0x35}},
    {HidKey::RightShift, {0x36}},
    {HidKey::LeftAlt, {0x38}},
    {HidKey::Space, {0x39}},
    {HidKey::CapsLock, {0x3A}},
    {HidKey::NonUsBackslash, {0x56}},
    {HidKey::RightCtrl, {0x1D, true}},
    {HidKey::RightAlt, {0x38, true}},
    {HidKey::LeftGui, {0x5B, true}},
    {HidKey::RightGui, {0x5C, true}},
    {HidKey::Application, {0x5D, true}},
    // Function keys and the keys above the grey block.
    {HidKey::F1, {0x3B}},
    {HidKey::F2, {0x3C}},
    {HidKey::F3, {0x3D}},
    {HidKey::F4, {0x3E}},
    {HidKey::F5, {0x3F}},
    {HidKey::F6, {0x40}},
    {HidKey::F7, {0x41}},
    {HidKey::F8, {0x42}},
    {HidKey::F9, {0x43}},
    {HidKey::F10, {0x44}},
    {HidKey::F11, {0x57}},
    {HidKey::F12, {0x58}},
    {HidKey::PrintScreen, {0x37, true}},
    {HidKey::ScrollLock, {0x46}},
    // Numeric keypad.
    {HidKey::NumLock, {0x45}},
    {HidKey::KeypadDivide, {0x35, true}},
    {HidKey::KeypadMultiply, {0x37}},
    {HidKey::KeypadMinus, {0x4A}},
    {HidKey::Keypad7, {0x47}},
    {HidKey::Keypad8, {0x48}},
    {HidKey::Keypad9, {0x49}},
    {HidKey::KeypadPlus, {0x4E}},
    {HidKey::Keypad4, {0x4B}},
    {HidKey::Keypad5, {0x4C}},
    {HidKey::Keypad6, {0x4D}},
    {HidKey::Keypad1, {0x4F}},
    {HidKey::Keypad2, {0x50}},
    {HidKey::Keypad3, {0x51}},
    {HidKey::KeypadEnter, {0x1C, true}},
    {HidKey::Keypad0, {0x52}},
    {HidKey::KeypadPeriod, {0x53}},
    // The grey block between the main block and the keypad.
    {HidKey::Insert, {0x52, true}},
    {HidKey::Home, {0x47, true}},
    {HidKey::PageUp, {0x49, true}},
    {HidKey::Delete, {0x53, true}},
    {HidKey::End, {0x4F, true}},
    {HidKey::PageDown, {0x51, true}},
    {HidKey::Up, {0x48, true}},
    {HidKey::Left, {0x4B, true}},
    {HidKey::Down, {0x50, true}},
    {HidKey::Right, {0x4D, true}},
    // Keys of Japanese and Brazilian boards.
    {HidKey::International1, {0x73}},
    {HidKey::International2, {0x70}},
    {HidKey::International3, {0x7D}},
    {HidKey::International4, {0x79}},
    {HidKey::International5, {0x7B}},
};

// Indexed by HID usage; a code of 0 marks a position without a key.
constexpr std::array<ScanKey, 256> kByUsage = [] {
    std::array<ScanKey, 256> byUsage{};
    for (const Position& p : kPositions) byUsage[static_cast<uint8_t>(p.position)] = p.key;
    return byUsage;
}();

}  // namespace

std::optional<ScanKey> scanKeyAt(uint32_t hidUsage) {
    if (hidUsage >= kByUsage.size() || kByUsage[hidUsage].code == 0) return std::nullopt;
    return kByUsage[hidUsage];
}

std::vector<uint8_t> keyBytes(const ScanKey& key, bool pressed) {
    std::vector<uint8_t> bytes;
    if (key.extended) bytes.push_back(kExtendedPrefix);
    bytes.push_back(pressed ? key.code : static_cast<uint8_t>(key.code | kBreakBit));
    return bytes;
}

}  // namespace vork
