// The colour table in a window surface's own pixel layout, for drawing the
// picture ourselves into it (host/picture_scale.h does the drawing).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "host/picture_scale.h"

namespace vork::sdl {

// The 256 palette entries (6-bit components) as pixels of `format`.
ColourTable colourTable(const uint8_t* palette, const SDL_PixelFormat* format);

}  // namespace vork::sdl
