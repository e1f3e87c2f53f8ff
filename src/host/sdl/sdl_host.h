// The desktop back end: an SDL window, keyboard, clock, speaker and joystick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/host.h"
#include "host/settings.h"

namespace vork {

struct SdlOptions {
    int scale = 3;  // window scale*320 x scale*240, when the settings give no size
    // Fullscreen, the window's size, place and display, the keys a player
    // bound and the screenshot key.
    Settings settings = defaultSettings();
    // Told the window's settings (the rest as above) when Alt+Enter changes
    // them and when the window closes; none: nothing is kept.
    std::function<void(const Settings&)> keep;
    // Given page 0 and the palette when the screenshot key goes down.
    std::function<void(const uint8_t* page0, const uint8_t* palette)> screenshot;
};

// SDL's events and joystick start here; video waits for openVideo(), so that
// a run without a display never touches it. Destroying the host shuts SDL down.
std::unique_ptr<Host> makeSdlHost(const SdlOptions& options);

}  // namespace vork
