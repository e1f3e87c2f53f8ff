// The Windows back end: a GDI window, keyboard messages as set-1 bytes, the
// performance counter as the tick clock, waveOut for the speaker and XInput
// or the older joystick interface for joystick 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/settings.h"

namespace vork {

struct WindowsOptions {
    int scale = 3;  // the window's scale, when the settings give no size
    // Fullscreen, the window's size, place and monitor, the keys a player
    // bound, the controller's buttons and dead zone, the screenshot key.
    Settings settings = defaultSettings();
    // Told the window's settings (the rest as above) when Alt+Enter changes
    // them and when the window closes; none: nothing is kept.
    std::function<void(const Settings&)> keep;
    // Given page 0 and the palette when the screenshot key goes down.
    std::function<void(const uint8_t* page0, const uint8_t* palette)> screenshot;
    // Shown in a message box once the window has opened (UTF-8).
    std::string notice;
};

std::unique_ptr<Host> makeWindowsHost(const WindowsOptions& options);

}  // namespace vork
