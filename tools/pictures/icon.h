// The game's icon: the Flyer hovering over a flowering plant on a night-sky
// tile, drawn afresh at every size from the shapes of the game's own sprites
// (never one picture scaled), in the pictures' shared palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/palette.h"

namespace vork::pictures {

// Where an icon shows nothing: fully transparent.
constexpr uint8_t kIconClear = colour::kSeeThrough8;

// The sizes a desktop's icon theme asks for.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// size x size colour indices of the shared palette, row by row; kIconClear
// outside the tile.
struct IconImage {
    int size = 0;
    std::vector<uint8_t> pixels;
};

// Any size from 8 to 1024; smaller sizes leave out details that would only
// be noise at that size.
IconImage drawIcon(int size);

// The same picture as a scalable SVG document.
std::string drawIconSvg();

// The icon as 8-bit red, green, blue, alpha quadruples, row by row.
std::vector<uint8_t> iconRgba(const IconImage& icon);

}  // namespace vork::pictures
