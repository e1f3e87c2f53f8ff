// The Windows back end: a GDI window, keyboard messages as set-1 bytes, the
// performance counter as the tick clock, waveOut for the speaker and XInput
// or the older joystick interface for joystick 1.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace vork {

struct WindowsOptions {
    bool fullscreen = false;
    int scale = 3;
    // Shown in a message box once the window has opened (UTF-8).
    std::string notice;
};

std::unique_ptr<Host> makeWindowsHost(const WindowsOptions& options);

}  // namespace vork
