// Reading the 8-bit palette PNGs that headless runs write.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vork::test {

struct Snapshot {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;                  // colour indices, row-major
    std::vector<std::array<uint8_t, 3>> palette;  // PLTE entries
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // How many pixels of the rectangle (inclusive) have colour c.
    int count(int minx, int maxx, int miny, int maxy, uint8_t c) const;
};

Snapshot readSnapshot(const std::filesystem::path& png);

}  // namespace vork::test
