// Drawing the 320 x 200 picture ourselves into a 32-bit window surface:
// nearest-neighbour scaling through a colour table made once per palette.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/picture_fit.h"

namespace vork::sdl {

// The map from window pixels to picture pixels is the one every back end
// shares.
using vork::ScaleMap;
using vork::scaleMap;
using vork::sourceIndex;

// The 256 palette entries (6-bit components) as pixels of `format`.
using ColourTable = std::array<uint32_t, 256>;
ColourTable colourTable(const uint8_t* palette, const SDL_PixelFormat* format);

// Draws the 320 x 200 `page` into 32-bit `pixels` (rows `pitch` bytes apart)
// at (x, y), sized as `map` says. Only that rectangle is written, and of it
// only the output rows that show picture rows `firstRow` to `lastRow`. Each
// output row is built once and copied to the rows that repeat it.
void scalePicture(const uint8_t* page, const ColourTable& colours, const ScaleMap& map,
                  void* pixels, int pitch, int x, int y, int firstRow = 0, int lastRow = 199);

// A run of picture rows, first to last.
struct RowSpan {
    int first = 0;
    int last = 0;
};
// The runs of rows in which two 320 x 200 pictures differ, top to bottom.
// Runs less than `mergeGap` rows apart are joined into one.
std::vector<RowSpan> changedRows(const uint8_t* before, const uint8_t* after, int mergeGap = 4);
// The output rows of `map` that show picture rows `span`: [first, end).
struct OutputRows {
    int first = 0;
    int end = 0;
};
OutputRows outputRows(const ScaleMap& map, const RowSpan& span);

}  // namespace vork::sdl
