// Joystick 1 in the page: the first gamepad the browser reports.
#pragma once

#include "host/host.h"
#include "host/settings.h"

namespace vork {

// The first connected gamepad: its left stick (or d-pad, which wins while
// held one way) and its south and east face buttons. Not attached when there
// is none, or before the browser shows one (most show a pad only after one
// of its buttons has been pressed while the page is open).
JoystickReading readGamepad(const ControllerSettings& controller);

}  // namespace vork
