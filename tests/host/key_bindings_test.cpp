// The keys a player binds, and what the game then gets for each key.
#include <gtest/gtest.h>

#include "host/key_names.h"
#include "host/settings.h"

namespace vork {
namespace {

ScanKey key(std::string_view name) { return *bindableKeyByName(name); }

KeyBindings bound(const std::string& text, std::vector<std::string>& problems) {
    return settingsFromText(readSettingsText(text), problems).bindings;
}

TEST(KeyBindings, TheDefaultsGiveTheGameEveryKeyAsItIs) {
    const KeyBindings defaults = defaultBindings();
    // Every key a script can name, and the port-only ones, comes through unchanged.
    for (const char* name : {"KP8", "Up",  "Down", "Left",  "Right",  "KP5",     "Space", "LShift",
                             "S",   "D",   "C",    "Esc",   "Enter",  "KPEnter", "W",     "Q",
                             "F1",  "F10", "F11",  "Minus", "KPPlus", "RCtrl",   "Home",  "PgDn"}) {
        const auto got = keyForGame(defaults, key(name));
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(*got, key(name)) << name;
    }
}

TEST(KeyBindings, ABoundKeySendsItsControlAndAKeyTakenAwaySendsNothing) {
    std::vector<std::string> problems;
    const KeyBindings b = bound("up = W, Up\nfire = RCtrl, Space\nsound = M\n", problems);
    ASSERT_TRUE(problems.empty());
    struct Case {
        const char* pressed;
        std::optional<ScanKey> game;
    };
    const Case cases[] = {
        {"W", ScanKey{0x48}},      // up, as keypad 8
        {"Up", key("Up")},         // still up, as the grey key it always was
        {"KP8", std::nullopt},     // taken away from up
        {"RCtrl", ScanKey{0x39}},  // fire, as Space
        {"Space", key("Space")},   // still fire
        {"M", ScanKey{0x1F}},      // sound, as S
        {"S", std::nullopt},       // no longer sound
        {"KP2", key("KP2")},       // down kept its keys
        {"E", key("E")},           // a key of no control
    };
    for (const Case& c : cases) EXPECT_EQ(keyForGame(b, key(c.pressed)), c.game) << c.pressed;
}

TEST(KeyBindings, KeysMoveBetweenControlsInAnyOrder) {
    // S becomes fire and sound moves to M: S is free once sound is named,
    // whichever line comes first.
    for (const char* text : {"fire = S\nsound = M\n", "sound = M\nfire = S\n"}) {
        std::vector<std::string> problems;
        const KeyBindings b = bound(text, problems);
        EXPECT_TRUE(problems.empty()) << text;
        EXPECT_EQ(keyForGame(b, key("S")), ScanKey{0x39}) << text;
        EXPECT_EQ(keyForGame(b, key("M")), ScanKey{0x1F}) << text;
    }
}

TEST(KeyBindings, AKeyHasOneControlAndTheScreenshotKeyNone) {
    std::vector<std::string> problems;
    const KeyBindings b = bound("fire = Space, S\nscreenshot = F11\nesc = Esc, F11\n", problems);
    EXPECT_EQ(problems, (std::vector<std::string>{"line 1: fire: S is already sound",
                                                  "line 3: esc: F11 takes the screenshots"}));
    EXPECT_EQ(keyForGame(b, key("S")), key("S"));  // still sound
    EXPECT_EQ(bindingValue(b, 13), "Esc");
    // A screenshot key moved onto a default key takes that key from its control.
    const KeyBindings c = bound("screenshot = C\n", problems);
    EXPECT_EQ(bindingValue(c, 12), "");
}

TEST(KeyBindings, AnEmptyListLeavesAControlWithoutKeys) {
    std::vector<std::string> problems;
    const KeyBindings b = bound("aim =\n", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(keyForGame(b, key("LShift")), std::nullopt);
    EXPECT_EQ(bindingValue(b, 9), "");
}

}  // namespace
}  // namespace vork
