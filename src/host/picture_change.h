// Whether page 0 and the palette differ from what a window last showed, and
// which rows do: a window draws only when something changed, and the rows
// that did.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vork {

// A copy of the picture a window shows, to compare the game's page with.
struct ShownPicture {
    std::array<uint8_t, kScreenPixels> page{};
    std::array<uint8_t, kPaletteBytes> palette{};
    // False until a picture is held, and again once the window lost what it
    // showed: then any picture counts as changed.
    bool held = false;
};

// True when `page` or `palette` differ from what `shown` holds, or it holds
// nothing.
bool pictureDiffers(const ShownPicture& shown, const uint8_t* page, const uint8_t* palette);

// `page` and `palette` become what `shown` holds.
void holdPicture(ShownPicture& shown, const uint8_t* page, const uint8_t* palette);

// A run of picture rows, first to last.
struct RowSpan {
    int first = 0;
    int last = 0;
};

// The runs of rows in which two 320 x 200 pictures differ, top to bottom.
// Runs less than `mergeGap` rows apart are joined into one.
std::vector<RowSpan> changedRows(const uint8_t* before, const uint8_t* after, int mergeGap = 4);

// The rows to draw again to turn what `shown` holds into `page`: the runs
// that differ, or all of them at once when the palette changed or nothing
// is held.
std::vector<RowSpan> rowsToDraw(const ShownPicture& shown, const uint8_t* page,
                                const uint8_t* palette);

}  // namespace vork
