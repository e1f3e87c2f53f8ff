// Where the 320 x 200 picture goes in a window of any size, and which picture
// pixel each window pixel shows: the largest centred 4:3 rectangle, filled
// nearest-neighbour so the pixels stay sharp. Every back end that scales the
// picture itself, and the SDL renderer's placement, use these.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vork {

// A window of scale N is N * 320 x N * 240: the picture at 4:3.
constexpr int kWindowHeightPerScale = kScreenWidth * 3 / 4;

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest centred 4:3 rectangle in a window of this size (pixels 1.2
// times as tall as wide, as on the CRT); empty for an empty window.
PictureRect pictureRect(int windowWidth, int windowHeight);

// The source pixel that output pixel `out` of `outSize` shows when `srcSize`
// pixels are stretched over them: the one under the output pixel's centre,
// as a GPU's nearest-neighbour sampling picks it.
constexpr int sourceIndex(int out, int outSize, int srcSize) {
    return static_cast<int>((int64_t{2} * out + 1) * srcSize / (int64_t{2} * outSize));
}

// For each output column and row of a width x height rectangle, the picture
// column and row it shows.
struct ScaleMap {
    std::vector<uint16_t> column;
    std::vector<uint16_t> row;
};
ScaleMap scaleMap(int width, int height);

}  // namespace vork
