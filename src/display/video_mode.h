// The display modes: the text mode the program starts in and mode 20, the
// 320 x 200, 256-colour, four-page mode the game runs in.
#pragma once

#include <cstdint>

namespace vork {

constexpr int16_t kTextMode = 3;
constexpr int16_t kGameMode = 20;

int16_t getMode();
// Nonzero when `mode` with `pages` pages can be shown.
int16_t testMode(int16_t mode, int16_t pages);
// kGameMode: resetDisplay() with the picture on screen; any other: back to
// the text mode (the window closes).
int16_t setMode(int16_t mode);

}  // namespace vork
