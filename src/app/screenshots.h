// The screenshot key's pictures: the game's 320 x 200 picture in its own
// palette, as a headless snapshot is, in the player's pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "host/settings_file.h"

namespace vork {

// $XDG_PICTURES_DIR/vork, else the pictures folder the desktop's
// user-dirs.dirs names, else $HOME/Pictures/vork (on Windows the user's
// Pictures folder as the shell knows it, else %USERPROFILE%\Pictures\vork).
// Empty when none of those is known.
std::filesystem::path screenshotFolder(const EnvironmentReader& environment);

// "vork-YYYY-MM-DD-HHMMSS.png" for the local time `when`; a second picture
// in the same second gets "-2", "-3"... before ".png" (`attempt` from 1).
std::string screenshotName(const std::tm& when, int attempt);

// Writes page 0 with the palette into the folder under the name of the
// moment, making the folder, and says on standard error where it went or
// why it did not.
void saveScreenshot(const uint8_t* page0, const uint8_t* palette);

}  // namespace vork
