// Drawing the 320 x 200 picture ourselves into 32-bit pixels: page 0 through
// a colour table made once per palette, enlarged nearest-neighbour as
// picture_fit.h maps it. The back ends that scale on the CPU share it.
#pragma once

#include <array>
#include <cstdint>

#include "host/host.h"
#include "host/picture_change.h"
#include "host/picture_fit.h"

namespace vork {

// The 256 palette entries as 32-bit pixels.
using ColourTable = std::array<uint32_t, 256>;

// The 256 colours as 0xAARRGGBB, each 6-bit component widened to 8 bits the
// way the VGA's converter shows it, and `alpha` in the top byte.
ColourTable rgbColourTable(const uint8_t* palette, uint8_t alpha = 0);

// Draws the 320 x 200 `page` into 32-bit `pixels` (rows `pitch` bytes apart)
// at (x, y), sized as `map` says. Only that rectangle is written, and of it
// only the output rows that show picture rows `firstRow` to `lastRow`. Each
// output row is built once and copied to the rows that repeat it.
void scalePicture(const uint8_t* page, const ColourTable& colours, const ScaleMap& map,
                  void* pixels, int pitch, int x, int y, int firstRow = 0,
                  int lastRow = kScreenHeight - 1);

// The output rows of `map` that show picture rows `span`: [first, end).
struct OutputRows {
    int first = 0;
    int end = 0;
};
OutputRows outputRows(const ScaleMap& map, const RowSpan& span);

}  // namespace vork
