// Reads back the palette PNGs the host writes, straight through libpng.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vork::test {

struct PalettePicture {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = -1;
    std::vector<uint8_t> pixels;  // row-major colour indices
    std::vector<std::array<uint8_t, 3>> palette;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

PalettePicture readPalettePng(const std::filesystem::path& file);

}  // namespace vork::test
