/*
 * Loads an 8-bit palette PNG through libpng into colour indices, so that tests can look at single
 * pixels or count a colour in a rectangle. A missing file, a libpng error or another pixel format
 * gives a Snapshot whose ok is false, and ok turns true only after every row has been read.
 */
#include "support/snapshot.h"

#include <png.h>

#include <cstdio>

namespace vork::test {

int Snapshot::count(int minx, int maxx, int miny, int maxy, uint8_t c) const {
    int n = 0;
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x)
            if (at(x, y) == c) ++n;
    return n;
}

Snapshot readSnapshot(const std::filesystem::path& pngPath) {
    Snapshot snap;
    std::FILE* f = std::fopen(pngPath.c_str(), "rb");
    if (!f) return snap;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back here, so a failure in the later read calls also ends
    // in this cleanup.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return Snapshot{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return Snapshot{};
    }
    png_colorp plte = nullptr;
    int n = 0;
    png_get_PLTE(png, info, &plte, &n);
    // plte points into memory owned by info, so the entries are copied before the structs are
    // destroyed.
    for (int i = 0; i < n; ++i) snap.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
    snap.width = w;
    snap.height = h;
    snap.pixels.resize(static_cast<size_t>(w) * h);
    std::vector<png_bytep> rows(h);
    // Each row pointer aims into pixels, so libpng fills the image in place, one byte a pixel.
    for (int y = 0; y < h; ++y) rows[y] = snap.pixels.data() + static_cast<size_t>(y) * w;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    snap.ok = true;
    return snap;
}

}  // namespace vork::test
