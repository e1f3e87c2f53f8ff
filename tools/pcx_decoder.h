// Reads the 8-bit, one-plane PCX images that the generator writes, for the
// preview tool and the tests. Any damaged input gives ok = false, never a
// read out of bounds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vork::tools {

struct PcxImage {
    bool ok = false;
    std::string error;  // why not, when ok is false
    int version = 0;
    int width = 0, height = 0;
    int bytesPerLine = 0;
    std::vector<uint8_t> pixels;  // width * height, row-major
    bool hasPalette = false;      // the 0Ch marker and 768 bytes at the end
    std::array<uint8_t, 768> palette{};
    bool runsCrossLines = false;  // a run carried over the end of a scan line
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

PcxImage decodePcx(const std::vector<uint8_t>& data);
std::vector<uint8_t> readFileBytes(const std::string& path);

}  // namespace vork::tools
