// The lines the game writes on standard output.
#pragma once

#include <string>

namespace vork {

// One line of the game's own output, flushed at once so that it is seen in
// order with everything else.
void say(const std::string& line);

constexpr const char* kJoystickNotice = "Joystick Detected in Port 1.";

}  // namespace vork
