// The six pictures the game shows, by their file names in its folder.
#pragma once

#include <string_view>

namespace vork {

constexpr const char* kSplashPicture = "vork_vol.000";       // shown once at start-up
constexpr const char* kSpriteSheetPicture = "vork_vol.001";  // every sprite (sprite_atlas.h)
constexpr const char* kInfoPictureA = "vork_vol.002";        // the goal and the controls
constexpr const char* kTitlePicture = "vork_vol.003";        // the title and its menu
constexpr const char* kRoundOverPicture = "vork_vol.004";
constexpr const char* kInfoPictureB = "vork_vol.005";  // waves, scoring, command words

// The game's folder on drive C:; the splash is opened by its full name there,
// whatever the current folder.
constexpr std::string_view kGameFolder = "c:\\vork\\";

}  // namespace vork
