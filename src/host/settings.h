// What the port keeps between runs: the window, the keys a player chose, and
// the page's touch controls. None of it is the game's: with the defaults the
// game gets exactly what it always got.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/controller_buttons.h"
#include "host/key_bindings.h"
#include "host/settings_file.h"

namespace vork {

enum class TouchSide { Right, Left };

struct WindowSize {
    uint16_t width = 0;
    uint16_t height = 0;
};

struct WindowPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Joystick 1 from a game controller or joystick: which of its buttons are the
// game's two, and how far from its centre the stick starts to count.
struct ControllerSettings {
    PadButton aimButton = PadButton::A;   // the game's first: the aim mark, choosing in the menu
    PadButton fireButton = PadButton::B;  // the game's second: fire
    uint8_t deadZonePercent = 0;          // 0..kMostDeadZonePercent; 0: the stick as it is
};

inline constexpr uint8_t kMostDeadZonePercent = 90;

struct Settings {
    bool fullscreen = false;                       // what Alt+Enter last chose
    std::optional<WindowSize> windowSize;          // none: the size that fits the screen
    std::optional<WindowPosition> windowPosition;  // none: where the system puts it
    uint8_t display = 0;                           // the display the window was on
    ScanKey screenshotKey;
    KeyBindings bindings;
    ControllerSettings controller;
    TouchSide touchSide =
        TouchSide::Right;  // the page: the player's hand (Left: the d-pad on the right)
};

Settings defaultSettings();

// The settings a file gives, on top of the defaults. Every line that names no
// setting or gives one a value it cannot have is said in `problems` ("line N:
// ...") and otherwise left out.
Settings settingsFromText(const SettingsText& text, std::vector<std::string>& problems);

// Every setting as a "name = value" line, in the file's own order.
std::vector<std::pair<std::string, std::string>> settingValues(const Settings& settings);

// The whole file for `settings`: each setting with a comment line saying
// what it is, so that a player can start a file from it (--settings).
std::string settingsFileText(const Settings& settings);

}  // namespace vork
