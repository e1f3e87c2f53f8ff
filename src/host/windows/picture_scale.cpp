#include "host/windows/picture_scale.h"

#include <cstring>

#include "host/vga_colour.h"

namespace vork::windows {

Rect pictureRect(int clientWidth, int clientHeight) {
    if (clientWidth <= 0 || clientHeight <= 0) return Rect{};
    Rect r{0, 0, clientWidth, clientHeight};
    if (static_cast<int64_t>(clientWidth) * 3 > static_cast<int64_t>(clientHeight) * 4) {
        r.width = static_cast<int>(static_cast<int64_t>(clientHeight) * 4 / 3);  // bars left, right
    } else {
        r.height =
            static_cast<int>(static_cast<int64_t>(clientWidth) * 3 / 4);  // bars above, below
    }
    r.x = (clientWidth - r.width) / 2;
    r.y = (clientHeight - r.height) / 2;
    return r;
}

void colourTable(const uint8_t* palette, uint32_t* colours) {
    for (int i = 0; i < 256; ++i) {
        colours[i] = (uint32_t{expandComponent(palette[i * 3])} << 16) |
                     (uint32_t{expandComponent(palette[i * 3 + 1])} << 8) |
                     expandComponent(palette[i * 3 + 2]);
    }
}

ScaleMap scaleMap(int width, int height) {
    ScaleMap map;
    if (width <= 0 || height <= 0) return map;
    map.column.resize(static_cast<size_t>(width));
    map.row.resize(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x)
        map.column[static_cast<size_t>(x)] =
            static_cast<uint16_t>(static_cast<int64_t>(x) * kScreenWidth / width);
    for (int y = 0; y < height; ++y)
        map.row[static_cast<size_t>(y)] =
            static_cast<uint16_t>(static_cast<int64_t>(y) * kScreenHeight / height);
    return map;
}

void scalePicture(const uint8_t* page, const uint32_t* colours, const ScaleMap& map,
                  uint32_t* pixels, int pitch) {
    const size_t width = map.column.size();
    for (size_t y = 0; y < map.row.size(); ++y) {
        uint32_t* out = pixels + y * static_cast<size_t>(pitch);
        // Rows that show the same page row are copies of the one above.
        if (y > 0 && map.row[y] == map.row[y - 1]) {
            std::memcpy(out, out - pitch, width * sizeof(uint32_t));
            continue;
        }
        const uint8_t* from = page + static_cast<size_t>(map.row[y]) * kScreenWidth;
        for (size_t x = 0; x < width; ++x) out[x] = colours[from[map.column[x]]];
    }
}

}  // namespace vork::windows
