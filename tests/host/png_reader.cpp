/*
 * Decodes a PNG through libpng into a PalettePicture, taking 8-bit palette images only and asking
 * for no conversion, so the pixels stay the colour indices stored in the file. readPalettePng owns
 * the file handle and decode owns the libpng structures. The ok flag turns true only when decode
 * reaches its end, so callers check it before the pixels.
 */
#include "png_reader.h"

#include <png.h>

#include <cstdio>

namespace vork::test {

namespace {

bool decode(std::FILE* f, PalettePicture& pic) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    pic.width = static_cast<int>(png_get_image_width(png, info));
    pic.height = static_cast<int>(png_get_image_height(png, info));
    pic.bitDepth = png_get_bit_depth(png, info);
    pic.colorType = png_get_color_type(png, info);
    // Size, depth and colour type are already filled in here, so a refused picture still shows
    // what was found.
    if (pic.colorType != PNG_COLOR_TYPE_PALETTE || pic.bitDepth != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_colorp plte = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &plte, &entries);
    for (int i = 0; i < entries; ++i)
        pic.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
    pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
    std::vector<png_bytep> rows(pic.height);
    // At 8 bits a pixel is one byte, so row y starts at y * width.
    for (int y = 0; y < pic.height; ++y) rows[y] = pic.pixels.data() + y * pic.width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

PalettePicture readPalettePng(const std::filesystem::path& file) {
    PalettePicture pic;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return pic;
    pic.ok = decode(f, pic);
    std::fclose(f);
    return pic;
}

}  // namespace vork::test
