// The Windows back end: a GDI window, keyboard messages as set-1 bytes, the
// performance counter as the tick clock, waveOut for the speaker and XInput
// or the older joystick interface for joystick 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/key_bindings.h"
#include "host/settings.h"

namespace vork {

struct WindowsOptions {
    bool fullscreen = false;
    int scale = 3;
    KeyBindings bindings = defaultBindings();  // the keys a player bound
    ControllerSettings controller;             // the game's buttons and the stick's dead zone
    ScanKey screenshotKey = *bindableKeyByName(kDefaultScreenshotKey);
    // Given page 0 and the palette when the screenshot key goes down.
    std::function<void(const uint8_t* page0, const uint8_t* palette)> screenshot;
    // Shown in a message box once the window has opened (UTF-8).
    std::string notice;
};

std::unique_ptr<Host> makeWindowsHost(const WindowsOptions& options);

}  // namespace vork
