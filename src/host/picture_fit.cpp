/*
 * Places the 4:3 picture in a window and tabulates which source pixel each output pixel shows, so
 * that a scaler can look up columns and rows instead of dividing for every pixel.
 */
#include "host/picture_fit.h"

#include <cstddef>

#include "host/host.h"

namespace vork {

PictureRect pictureRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return PictureRect{};
    PictureRect r{0, 0, windowWidth, windowHeight};
    // Cross-multiplied in 64 bits to compare the shapes without fractions or overflow. A 1000 x
    // 600 window gives 3000 > 2400, so it is too wide: the picture is 800 x 600 at x = 100.
    if (static_cast<int64_t>(windowWidth) * 3 > static_cast<int64_t>(windowHeight) * 4) {
        r.width = static_cast<int>(static_cast<int64_t>(windowHeight) * 4 / 3);  // bars left, right
    } else {
        r.height =
            static_cast<int>(static_cast<int64_t>(windowWidth) * 3 / 4);  // bars above, below
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

ScaleMap scaleMap(int width, int height) {
    ScaleMap map;
    if (width <= 0 || height <= 0) return map;
    map.column.resize(static_cast<size_t>(width));
    map.row.resize(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x)
        map.column[static_cast<size_t>(x)] =
            static_cast<uint16_t>(sourceIndex(x, width, kScreenWidth));
    for (int y = 0; y < height; ++y)
        map.row[static_cast<size_t>(y)] =
            static_cast<uint16_t>(sourceIndex(y, height, kScreenHeight));
    return map;
}

}  // namespace vork
