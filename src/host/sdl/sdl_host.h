// The desktop back end: an SDL window, keyboard, clock, speaker and joystick.
#pragma once

#include <memory>

#include "host/host.h"

namespace vork {

struct SdlOptions {
    bool fullscreen = false;
    int scale = 3;  // window scale*320 x scale*240
};

// SDL's events and joystick start here; video waits for openVideo(), so that
// a run without a display never touches it. Destroying the host shuts SDL down.
std::unique_ptr<Host> makeSdlHost(const SdlOptions& options);

}  // namespace vork
