#pragma once

#include <cstdint>

namespace vork {

// Dissolves the title in over the splash, then runs the menu until the player
// quits. Never returns.
[[noreturn]] void runTitleMenu();

}  // namespace vork
