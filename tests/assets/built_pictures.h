// The six generated pictures as the build leaves them, and netpbm's reading
// of a PCX file, for the asset tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pcx_decoder.h"

namespace vork::test {

constexpr int kPictureCount = 6;

std::string builtPicturePath(int n);  // <build>/share/vork/vork_vol.00n
std::vector<uint8_t> builtPictureBytes(int n);
tools::PcxImage builtPicture(int n);

// The little-endian 16-bit word at `at`, as a PCX header stores its fields.
inline int word(const std::vector<uint8_t>& d, int at) { return d[at] | (d[at + 1] << 8); }

// pcxtoppm's output for a file: width, height and 8-bit RGB triples.
struct Ppm {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
Ppm readWithPcxtoppm(const std::string& path);

// Red, green and blue of palette entry c, 0..255.
std::array<int, 3> paletteColour(const tools::PcxImage& img, int c);
// A rough perceived distance between two palette entries.
double colourDistance(const tools::PcxImage& img, int a, int b);

}  // namespace vork::test
