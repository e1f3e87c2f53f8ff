// The picture drawn by our own scaling: each window pixel the colour of the
// page pixel under its centre, nothing written outside the rectangle, and
// the palette's six bits widened as the converter does.
#include "host/picture_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vork {
namespace {

TEST(ScalePicture, FillsExactlyItsRectangleWithThePixelsUnderTheCentres) {
    std::array<uint8_t, kScreenPixels> page{};
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 37 + i / 320);
    ColourTable colours{};
    for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307);
    constexpr uint32_t kUntouched = 0x5A5A5A5Au;
    for (const auto& size :
         {std::array<int, 2>{960, 720}, {331, 247}, {320, 200}, {320, 240}, {1067, 800}}) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const int x0 = 13, y0 = 7;
        const int width = size[0] + 2 * x0 + 3;  // a pitch wider than the rectangle
        const int height = size[1] + 2 * y0;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kUntouched);
        scalePicture(page.data(), colours, scaleMap(size[0], size[1]), pixels.data(), width * 4, x0,
                     y0);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= x0 && x < x0 + size[0] && y >= y0 && y < y0 + size[1];
                // The page pixel under the window pixel's centre.
                const int px = (2 * (x - x0) + 1) * kScreenWidth / (2 * size[0]);
                const int py = (2 * (y - y0) + 1) * kScreenHeight / (2 * size[1]);
                const uint32_t want = inside ? colours[page[py * kScreenWidth + px]] : kUntouched;
                if (pixels[static_cast<size_t>(y) * width + x] != want && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ScalePicture, OnlyTheOutputRowsOfTheRowsAskedForAreWritten) {
    std::array<uint8_t, kScreenPixels> page{};
    page.fill(1);
    ColourTable colours{};
    colours[1] = 0x00ABCDEFu;
    const ScaleMap map = scaleMap(960, 720);  // 3.6 window rows a picture row
    std::vector<uint32_t> pixels(960 * 720, 0);
    scalePicture(page.data(), colours, map, pixels.data(), 960 * 4, 0, 0, 99, 100);
    const OutputRows rows = outputRows(map, RowSpan{99, 100});
    ASSERT_LT(rows.first, rows.end);
    for (int y = 0; y < 720; ++y) {
        const bool asked = y >= rows.first && y < rows.end;
        EXPECT_EQ(pixels[static_cast<size_t>(y) * 960 + 500], asked ? 0x00ABCDEFu : 0u) << y;
    }
}

TEST(OutputRows, TheWindowRowsThatShowARunOfPictureRows) {
    const ScaleMap map = scaleMap(960, 720);
    const OutputRows top = outputRows(map, RowSpan{0, 3});
    EXPECT_EQ(top.first, 0);
    EXPECT_EQ(top.end, 14);  // window rows 0..13 show picture rows 0..3
    const OutputRows bottom = outputRows(map, RowSpan{199, 199});
    EXPECT_EQ(bottom.end, 720);
    EXPECT_EQ(map.row[static_cast<size_t>(bottom.first)], 199);
    EXPECT_EQ(map.row[static_cast<size_t>(bottom.first - 1)], 198);
}

TEST(RgbColourTable, SixBitsWidenAsTheConverterDoesUnderTheAlphaAskedFor) {
    std::vector<uint8_t> palette(kPaletteBytes, 0);
    palette[3] = 63;     // colour 1: red full
    palette[7] = 32;     // colour 2: green half
    palette[11] = 0xFF;  // colour 3: blue, only six bits count
    const ColourTable colours = rgbColourTable(palette.data());
    EXPECT_EQ(colours[0], 0u);
    EXPECT_EQ(colours[1], 0xFF0000u);
    EXPECT_EQ(colours[2], uint32_t{(32 << 2) | (32 >> 4)} << 8);
    EXPECT_EQ(colours[3], 0xFFu);
    const ColourTable opaque = rgbColourTable(palette.data(), 0xFF);
    EXPECT_EQ(opaque[0], 0xFF000000u);
    EXPECT_EQ(opaque[1], 0xFFFF0000u);
}

}  // namespace
}  // namespace vork
