// Page 0 enlarged for the window: the largest centred 4:3 rectangle, each
// window pixel showing the page pixel it falls on (nearest neighbour, so the
// pixels stay sharp).
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vork::windows {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the picture goes in a client area of this size; empty for none.
Rect pictureRect(int clientWidth, int clientHeight);

// The 256 colours as 0x00RRGGBB, each 6-bit component widened to 8 bits
// the way the VGA's converter shows it.
void colourTable(const uint8_t* palette, uint32_t* colours);

// For each column and row of a width x height picture, the page column and
// row it shows.
struct ScaleMap {
    std::vector<uint16_t> column;
    std::vector<uint16_t> row;
};
ScaleMap scaleMap(int width, int height);

// Writes the enlarged picture as 32-bit pixels, `pitch` pixels a row, top
// row first.
void scalePicture(const uint8_t* page, const uint32_t* colours, const ScaleMap& map,
                  uint32_t* pixels, int pitch);

}  // namespace vork::windows
