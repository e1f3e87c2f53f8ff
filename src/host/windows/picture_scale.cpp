/*
 * Turns the palette into 32-bit colours, then enlarges the page by looking up, for each window
 * pixel, the page column and row the scale map assigns to it. The colour table must be filled
 * before the picture is scaled.
 */
#include "host/windows/picture_scale.h"

#include <cstring>

#include "host/vga_colour.h"

namespace vork::windows {

void colourTable(const uint8_t* palette, uint32_t* colours) {
    for (int i = 0; i < 256; ++i) {
        colours[i] = (uint32_t{expandComponent(palette[i * 3])} << 16) |
                     (uint32_t{expandComponent(palette[i * 3 + 1])} << 8) |
                     expandComponent(palette[i * 3 + 2]);
    }
}

void scalePicture(const uint8_t* page, const uint32_t* colours, const ScaleMap& map,
                  uint32_t* pixels, int pitch) {
    const size_t width = map.column.size();
    for (size_t y = 0; y < map.row.size(); ++y) {
        uint32_t* out = pixels + y * static_cast<size_t>(pitch);
        // Rows that show the same page row are copies of the one above.
        if (y > 0 && map.row[y] == map.row[y - 1]) {
            // Copies only the picture's width, so pixels between it and the pitch stay untouched.
            std::memcpy(out, out - pitch, width * sizeof(uint32_t));
            continue;
        }
        const uint8_t* from = page + static_cast<size_t>(map.row[y]) * kScreenWidth;
        for (size_t x = 0; x < width; ++x) out[x] = colours[from[map.column[x]]];
    }
}

}  // namespace vork::windows
