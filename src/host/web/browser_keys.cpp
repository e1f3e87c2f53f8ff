/*
 * Turns the browser's names for physical keys into scan keys and tells which key presses the
 * browser should still act on. A name is looked up in a constant table that gives a key position,
 * and scanKeyAt turns that position into the scan key. The second question is answered without the
 * table, from the modifier flag and a short list of names. Neither function keeps any state, so
 * they can be called in any order.
 */
#include "host/web/browser_keys.h"

namespace vork {

namespace {

struct CodedKey {
    // Compared whole and case-sensitively; it views a string literal, so it stays valid for the
    // whole run.
    std::string_view code;
    HidKey position;
};

// The names stand for places on the keyboard, not for what the layout types: the key right of Tab
// is "KeyQ" on a French keyboard too, where it types an A. Each name appears once, so the order of
// the rows does not affect the result.
constexpr CodedKey kKeys[] = {
    {"Escape", HidKey::Escape},
    {"Digit1", HidKey::Digit1},
    {"Digit2", HidKey::Digit2},
    {"Digit3", HidKey::Digit3},
    {"Digit4", HidKey::Digit4},
    {"Digit5", HidKey::Digit5},
    {"Digit6", HidKey::Digit6},
    {"Digit7", HidKey::Digit7},
    {"Digit8", HidKey::Digit8},
    {"Digit9", HidKey::Digit9},
    {"Digit0", HidKey::Digit0},
    {"Minus", HidKey::Minus},
    {"Equal", HidKey::Equals},
    {"Backspace", HidKey::Backspace},
    {"Tab", HidKey::Tab},
    {"KeyQ", HidKey::Q},
    {"KeyW", HidKey::W},
    {"KeyE", HidKey::E},
    {"KeyR", HidKey::R},
    {"KeyT", HidKey::T},
    {"KeyY", HidKey::Y},
    {"KeyU", HidKey::U},
    {"KeyI", HidKey::I},
    {"KeyO", HidKey::O},
    {"KeyP", HidKey::P},
    {"BracketLeft", HidKey::LeftBracket},
    {"BracketRight", HidKey::RightBracket},
    {"Enter", HidKey::Enter},
    {"ControlLeft", HidKey::LeftCtrl},
    {"KeyA", HidKey::A},
    {"KeyS", HidKey::S},
    {"KeyD", HidKey::D},
    {"KeyF", HidKey::F},
    {"KeyG", HidKey::G},
    {"KeyH", HidKey::H},
    {"KeyJ", HidKey::J},
    {"KeyK", HidKey::K},
    {"KeyL", HidKey::L},
    {"Semicolon", HidKey::Semicolon},
    {"Quote", HidKey::Apostrophe},
    {"Backquote", HidKey::Grave},
    {"ShiftLeft", HidKey::LeftShift},
    {"Backslash", HidKey::Backslash},
    {"KeyZ", HidKey::Z},
    {"KeyX", HidKey::X},
    {"KeyC", HidKey::C},
    {"KeyV", HidKey::V},
    {"KeyB", HidKey::B},
    {"KeyN", HidKey::N},
    {"KeyM", HidKey::M},
    {"Comma", HidKey::Comma},
    {"Period", HidKey::Period},
    {"Slash", HidKey::Slash},
    {"ShiftRight", HidKey::RightShift},
    {"NumpadMultiply", HidKey::KeypadMultiply},
    {"AltLeft", HidKey::LeftAlt},
    {"Space", HidKey::Space},
    {"CapsLock", HidKey::CapsLock},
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
    {"NumLock", HidKey::NumLock},
    {"ScrollLock", HidKey::ScrollLock},
    {"Numpad7", HidKey::Keypad7},
    {"Numpad8", HidKey::Keypad8},
    {"Numpad9", HidKey::Keypad9},
    {"NumpadSubtract", HidKey::KeypadMinus},
    {"Numpad4", HidKey::Keypad4},
    {"Numpad5", HidKey::Keypad5},
    {"Numpad6", HidKey::Keypad6},
    {"NumpadAdd", HidKey::KeypadPlus},
    {"Numpad1", HidKey::Keypad1},
    {"Numpad2", HidKey::Keypad2},
    {"Numpad3", HidKey::Keypad3},
    {"Numpad0", HidKey::Keypad0},
    {"NumpadDecimal", HidKey::KeypadPeriod},
    {"IntlBackslash", HidKey::NonUsBackslash},
    {"F11", HidKey::F11},
    {"F12", HidKey::F12},

    // Grey keys.
    {"NumpadEnter", HidKey::KeypadEnter},
    {"ControlRight", HidKey::RightCtrl},
    {"NumpadDivide", HidKey::KeypadDivide},
    {"AltRight", HidKey::RightAlt},
    {"Home", HidKey::Home},
    {"ArrowUp", HidKey::Up},
    {"PageUp", HidKey::PageUp},
    {"ArrowLeft", HidKey::Left},
    {"ArrowRight", HidKey::Right},
    {"End", HidKey::End},
    {"ArrowDown", HidKey::Down},
    {"PageDown", HidKey::PageDown},
    {"Insert", HidKey::Insert},
    {"Delete", HidKey::Delete},
};

}  // namespace

std::optional<ScanKey> scanKeyForCode(std::string_view code) {
    // A linear search: "NumpadEnter" passes over the "Enter" row, since only an equal name
    // matches, and gets the keypad's own position.
    for (const CodedKey& k : kKeys)
        if (k.code == code) return scanKeyAt(k.position);
    // Names without a row end here, such as "MetaLeft", "F13" or an empty one.
    return std::nullopt;
}

bool browserKeepsKey(std::string_view code, bool withCtrlMetaOrAlt) {
    // Comes before any look at the name, so it also holds for keys that scanKeyForCode does not
    // know.
    if (withCtrlMetaOrAlt) return true;
    // Whole names rather than a test for a leading F, which would also take in "F13" or "Fn".
    constexpr std::string_view kFunctionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                  "F7", "F8", "F9", "F10", "F11", "F12"};
    for (std::string_view f : kFunctionKeys)
        if (code == f) return true;
    return false;
}

}  // namespace vork
