/*
 * Packs each palette triple, widened by expandComponent, into one pixel of the given format.
 */
#include "host/sdl/surface_picture.h"

#include <cstddef>

#include "host/vga_colour.h"

namespace vork::sdl {

ColourTable colourTable(const uint8_t* palette, const SDL_PixelFormat* format) {
    ColourTable table{};
    for (size_t i = 0; i < 256; ++i) {
        // Entry 255 reads bytes 765 to 767, so palette must hold 768.
        table[i] =
            SDL_MapRGB(format, expandComponent(palette[i * 3]), expandComponent(palette[i * 3 + 1]),
                       expandComponent(palette[i * 3 + 2]));
    }
    return table;
}

}  // namespace vork::sdl
