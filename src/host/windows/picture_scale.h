// Page 0 enlarged for the window: the largest centred 4:3 rectangle, each
// window pixel showing the page pixel it falls on (nearest neighbour, so the
// pixels stay sharp).
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"
#include "host/picture_fit.h"

namespace vork::windows {

// Where the picture goes in a client area, and which page pixel each of its
// pixels shows: the rules every back end shares.
using Rect = PictureRect;
using vork::pictureRect;
using vork::ScaleMap;
using vork::scaleMap;

// The 256 colours as 0x00RRGGBB, each 6-bit component widened to 8 bits
// the way the VGA's converter shows it.
void colourTable(const uint8_t* palette, uint32_t* colours);

// Writes the enlarged picture as 32-bit pixels, `pitch` pixels a row, top
// row first.
void scalePicture(const uint8_t* page, const uint32_t* colours, const ScaleMap& map,
                  uint32_t* pixels, int pitch);

}  // namespace vork::windows
