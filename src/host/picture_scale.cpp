/*
 * Turns palette indices into 32-bit pixels with two lookups each: the map picks the source column,
 * the table its colour. Drawing never reads the palette, so a palette change needs a new table
 * first. A span's output rows come from the same map.
 */
#include "host/picture_scale.h"

#include <cstddef>
#include <cstring>

#include "host/vga_colour.h"

namespace vork {

ColourTable rgbColourTable(const uint8_t* palette, uint8_t alpha) {
    ColourTable table{};
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = (uint32_t{alpha} << 24) | (uint32_t{expandComponent(palette[i * 3])} << 16) |
                   (uint32_t{expandComponent(palette[i * 3 + 1])} << 8) |
                   uint32_t{expandComponent(palette[i * 3 + 2])};
    }
    return table;
}

void scalePicture(const uint8_t* page, const ColourTable& colours, const ScaleMap& map,
                  void* pixels, int pitch, int x, int y, int firstRow, int lastRow) {
    const size_t width = map.column.size();
    const size_t rowBytes = width * sizeof(uint32_t);
    // Offsets are widened before multiplying, so a large y times pitch cannot overflow int.
    auto* base = static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch +
                 static_cast<ptrdiff_t>(x) * 4;
    const uint32_t* built = nullptr;  // the last row built, and the picture row it shows
    int builtFrom = -1;
    for (size_t outY = 0; outY < map.row.size(); ++outY) {
        auto* out = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(outY) * pitch);
        const int from = map.row[outY];
        if (from < firstRow || from > lastRow) continue;
        // Only the last built row is remembered and read back from the caller's pixels, so copying
        // helps when equal map rows are neighbours.
        if (from == builtFrom) {
            std::memcpy(out, built, rowBytes);
            continue;
        }
        const uint8_t* source = page + from * kScreenWidth;
        for (size_t outX = 0; outX < width; ++outX) out[outX] = colours[source[map.column[outX]]];
        built = out;
        builtFrom = from;
    }
}

OutputRows outputRows(const ScaleMap& map, const RowSpan& span) {
    OutputRows rows{0, 0};
    const int height = static_cast<int>(map.row.size());
    // Both scans need map rows that never decrease: rows 0, 1, 2, 2, 3 with span 2 to 2 give [2,
    // 4). If no row shows the span, first equals end.
    while (rows.first < height && map.row[static_cast<size_t>(rows.first)] < span.first)
        ++rows.first;
    rows.end = rows.first;
    while (rows.end < height && map.row[static_cast<size_t>(rows.end)] <= span.last) ++rows.end;
    return rows;
}

}  // namespace vork
