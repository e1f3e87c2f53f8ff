// The browser's physical key names give the bytes of the same PC keyboard
// keys, the ones a headless script names.
#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/key_names.h"

namespace vork {
namespace {

// An unknown code gives an empty list instead of reading an empty optional, so a missing key shows
// up as an ordinary mismatch in the comparisons below.
std::vector<uint8_t> bytesOf(const char* code, bool pressed) {
    const std::optional<ScanKey> key = scanKeyForCode(code);
    return key ? keyBytes(*key, pressed) : std::vector<uint8_t>{};
}

// The bytes are written out by hand here, so this test does not depend on the script's key table.
// A release repeats the press with 0x80 added to its last byte: 0x48 becomes 0xC8. ArrowUp and
// Numpad8, NumpadEnter and Enter, NumpadDivide and Slash share that last byte and differ only in
// the 0xE0 in front, which has to be sent on release as well.
TEST(BrowserKeys, GreyKeysAndTheirTwinsSendWhatAPcKeyboardSends) {
    struct Case {
        const char* code;
        std::vector<uint8_t> press;
        std::vector<uint8_t> release;
    };
    const Case cases[] = {
        {"ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"ArrowDown", {0xE0, 0x50}, {0xE0, 0xD0}},
        {"ArrowLeft", {0xE0, 0x4B}, {0xE0, 0xCB}},
        {"ArrowRight", {0xE0, 0x4D}, {0xE0, 0xCD}},
        {"Home", {0xE0, 0x47}, {0xE0, 0xC7}},
        {"PageDown", {0xE0, 0x51}, {0xE0, 0xD1}},
        {"NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"NumpadDivide", {0xE0, 0x35}, {0xE0, 0xB5}},
        {"ControlRight", {0xE0, 0x1D}, {0xE0, 0x9D}},
        {"AltRight", {0xE0, 0x38}, {0xE0, 0xB8}},
        {"Numpad8", {0x48}, {0xC8}},
        {"Numpad2", {0x50}, {0xD0}},
        {"Numpad5", {0x4C}, {0xCC}},
        {"Enter", {0x1C}, {0x9C}},
        {"Slash", {0x35}, {0xB5}},
        {"Escape", {0x01}, {0x81}},
        {"Space", {0x39}, {0xB9}},
        {"ShiftLeft", {0x2A}, {0xAA}},
        {"ShiftRight", {0x36}, {0xB6}},
        {"KeyS", {0x1F}, {0x9F}},
        {"KeyD", {0x20}, {0xA0}},
        {"KeyC", {0x2E}, {0xAE}},
        {"F11", {0x57}, {0xD7}},
        {"F12", {0x58}, {0xD8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(c.code, true), c.press) << c.code;
        EXPECT_EQ(bytesOf(c.code, false), c.release) << c.code;
    }
}

// Each pair holds the script's name first and the browser's code second. Both are looked up in
// their own table and have to lead to the same bytes, so a key changed in one table alone fails
// here.
TEST(BrowserKeys, EveryKeyAScriptCanNameHasItsBrowserKey) {
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Esc", "Escape"},
        {"Enter", "Enter"},
        {"Space", "Space"},
        {"Backspace", "Backspace"},
        {"Tab", "Tab"},
        {"LShift", "ShiftLeft"},
        {"RShift", "ShiftRight"},
        {"LCtrl", "ControlLeft"},
        {"LAlt", "AltLeft"},
        {"Minus", "Minus"},
        {"Equals", "Equal"},
        {"KPPlus", "NumpadAdd"},
        {"KPMinus", "NumpadSubtract"},
        {"Up", "ArrowUp"},
        {"Down", "ArrowDown"},
        {"Left", "ArrowLeft"},
        {"Right", "ArrowRight"},
        {"Home", "Home"},
        {"End", "End"},
        {"PgUp", "PageUp"},
        {"PgDn", "PageDown"},
    };
    // Letters and digits are named by rule: "A" pairs with "KeyA", "7" with "Digit7" and "KP7"
    // with "Numpad7". The digits of the main row and of the keypad are separate keys with separate
    // bytes.
    for (char c = 'A'; c <= 'Z'; ++c) pairs.push_back({std::string(1, c), std::string("Key") + c});
    for (char c = '0'; c <= '9'; ++c) {
        pairs.push_back({std::string(1, c), std::string("Digit") + c});
        pairs.push_back({std::string("KP") + c, std::string("Numpad") + c});
    }
    for (int f = 1; f <= 10; ++f)
        pairs.push_back({"F" + std::to_string(f), "F" + std::to_string(f)});

    for (const auto& [name, code] : pairs) {
        const std::optional<ScanKey> scripted = keyByName(name);
        const std::optional<ScanKey> browser = scanKeyForCode(code);
        // These two must be ASSERT and not EXPECT: they leave the test before the lines below read
        // an optional that holds nothing.
        ASSERT_TRUE(scripted.has_value()) << name;
        ASSERT_TRUE(browser.has_value()) << code;
        // Press and release are compared as the bytes sent, which is what the two sources of keys
        // have to agree on.
        EXPECT_EQ(keyBytes(*browser, true), keyBytes(*scripted, true)) << code;
        EXPECT_EQ(keyBytes(*browser, false), keyBytes(*scripted, false)) << code;
    }
}

// A new code that the browser table learns is covered by this test only once it is added to this
// list.
TEST(BrowserKeys, NoTwoKeysSendTheSameBytes) {
    const char* codes[] = {
        "Escape",
        "Digit1",
        "Digit2",
        "Digit3",
        "Digit4",
        "Digit5",
        "Digit6",
        "Digit7",
        "Digit8",
        "Digit9",
        "Digit0",
        "Minus",
        "Equal",
        "Backspace",
        "Tab",
        "KeyQ",
        "KeyW",
        "KeyE",
        "KeyR",
        "KeyT",
        "KeyY",
        "KeyU",
        "KeyI",
        "KeyO",
        "KeyP",
        "BracketLeft",
        "BracketRight",
        "Enter",
        "ControlLeft",
        "KeyA",
        "KeyS",
        "KeyD",
        "KeyF",
        "KeyG",
        "KeyH",
        "KeyJ",
        "KeyK",
        "KeyL",
        "Semicolon",
        "Quote",
        "Backquote",
        "ShiftLeft",
        "Backslash",
        "KeyZ",
        "KeyX",
        "KeyC",
        "KeyV",
        "KeyB",
        "KeyN",
        "KeyM",
        "Comma",
        "Period",
        "Slash",
        "ShiftRight",
        "NumpadMultiply",
        "AltLeft",
        "Space",
        "CapsLock",
        "F1",
        "F2",
        "F3",
        "F4",
        "F5",
        "F6",
        "F7",
        "F8",
        "F9",
        "F10",
        "NumLock",
        "ScrollLock",
        "Numpad7",
        "Numpad8",
        "Numpad9",
        "NumpadSubtract",
        "Numpad4",
        "Numpad5",
        "Numpad6",
        "NumpadAdd",
        "Numpad1",
        "Numpad2",
        "Numpad3",
        "Numpad0",
        "NumpadDecimal",
        "IntlBackslash",
        "F11",
        "F12",
        "NumpadEnter",
        "ControlRight",
        "NumpadDivide",
        "AltRight",
        "Home",
        "ArrowUp",
        "PageUp",
        "ArrowLeft",
        "ArrowRight",
        "End",
        "ArrowDown",
        "PageDown",
        "Insert",
        "Delete",
    };
    // The whole sequence is the set's key, prefix included, so {0xE0, 0x48} for ArrowUp and {0x48}
    // for Numpad8 count as different.
    std::set<std::vector<uint8_t>> seen;
    for (const char* code : codes) {
        const std::vector<uint8_t> press = bytesOf(code, true);
        // The assertion has to come first, because back() on an empty vector is undefined.
        ASSERT_FALSE(press.empty()) << code;
        // The top bit of the last byte marks a release, so a press has to stay below 0x80; only
        // the last byte is tested, since the 0xE0 prefix is above that.
        EXPECT_LT(press.back(), 0x80) << code;
        // insert reports false in second when the same bytes are already in the set, which names
        // the later of the two clashing codes.
        EXPECT_TRUE(seen.insert(press).second) << code << " sends the bytes of another key";
    }
}

// The lookup has to match the whole name, case included: "keya" is not "KeyA", and "Numpad10" must
// not be taken for "Numpad1" with something after it.
TEST(BrowserKeys, KeysWithoutASingleMakeCodeAreNotSent) {
    for (const char* code : {"MetaLeft", "MetaRight", "ContextMenu", "PrintScreen", "Pause",
                             "AudioVolumeUp", "Unidentified", "", "keya", "arrowup", "Numpad10"}) {
        EXPECT_FALSE(scanKeyForCode(code).has_value()) << code;
    }
}

// The flag decides for one and the same code: Space and Tab stay with the browser when it is true
// and go to the game when it is false. The function keys stay with the browser even when it is
// false.
TEST(BrowserKeys, TheFunctionKeysAndShortcutsKeepTheirBrowserMeaning) {
    for (const char* code : {"F1", "F5", "F10", "F11", "F12"})
        EXPECT_TRUE(browserKeepsKey(code, false)) << code;
    for (const char* code : {"KeyR", "KeyL", "Minus", "ArrowLeft", "Space", "Tab"})
        EXPECT_TRUE(browserKeepsKey(code, true)) << code;
    // The game's own keys, and Tab, which would move the focus onto the
    // page's buttons, where Space and Enter press them.
    for (const char* code : {"Tab", "Space", "ArrowDown", "Backspace", "Escape", "Numpad8", "KeyS"})
        EXPECT_FALSE(browserKeepsKey(code, false)) << code;
}

}  // namespace
}  // namespace vork
