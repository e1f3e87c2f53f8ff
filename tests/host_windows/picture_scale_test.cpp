/*
 * Checks the steps that turn a page of palette indices into window pixels: fitting a centred 4:3
 * rectangle, widening the palette to 32-bit colours, and scaling. The scaling test builds its map
 * for one output size first, then passes it with a colour table to the scaler. Everything runs on
 * plain buffers, so no window is opened.
 */
#include "host/windows/picture_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace vork::windows {
namespace {

// At 1920 x 1080 the height limits: 1080 * 4 / 3 = 1440, and half of the spare 480 puts x at 240.
// A zero or negative side gives an all-zero rectangle.
TEST(PictureScale, TheLargestCentredFourByThreeRectangle) {
    const struct {
        int width, height;
        Rect expected;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1000, 1000, {0, 125, 1000, 750}},
        {321, 240, {0, 0, 320, 240}},
        {0, 720, {0, 0, 0, 0}},
        {640, -1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rect r = pictureRect(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST(PictureScale, ColoursWidenSixBitsAsTheConverterDoes) {
    std::vector<uint8_t> palette(768, 0);
    palette[3] = 63;     // colour 1: red full
    palette[7] = 32;     // colour 2: green half
    palette[11] = 0xFF;  // colour 3: blue, only six bits count
    uint32_t colours[256];
    colourTable(palette.data(), colours);
    EXPECT_EQ(colours[0], 0u);
    EXPECT_EQ(colours[1], 0xFF0000u);
    // The top two of the six bits are repeated at the bottom: 32 gives 128 | 2 = 130, and 63
    // reaches 255.
    EXPECT_EQ(colours[2], uint32_t{(32 << 2) | (32 >> 4)} << 8);
    EXPECT_EQ(colours[3], 0xFFu);
}

TEST(PictureScale, EveryWindowPixelShowsThePagePixelItFallsOn) {
    std::vector<uint8_t> page(kScreenPixels);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            page[y * kScreenWidth + x] = static_cast<uint8_t>(x ^ y);
    uint32_t colours[256];
    // Each index gets its own grey, so equal colours mean equal indices. The top byte stays zero,
    // so a pixel left at the 0xDEADBEEF fill cannot match.
    for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint32_t>(i) * 0x010101u;
    for (const auto& [w, h] : {std::pair{960, 720}, std::pair{320, 240}, std::pair{1067, 800}}) {
        const ScaleMap map = scaleMap(w, h);
        std::vector<uint32_t> out(static_cast<size_t>(w) * h + 7, 0xDEADBEEF);
        scalePicture(page.data(), colours, map, out.data(), w);
        for (int y = 0; y < h; y += 7) {
            for (int x = 0; x < w; x += 5) {
                // The page pixel under the window pixel's centre.
                const int px = (2 * x + 1) * kScreenWidth / (2 * w);
                // For h = 720, y = 7 gives 15 * 200 / 1440 = 2.
                const int py = (2 * y + 1) * kScreenHeight / (2 * h);
                ASSERT_EQ(out[static_cast<size_t>(y) * w + x],
                          colours[page[py * kScreenWidth + px]])
                    << w << "x" << h << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(out.back(), 0xDEADBEEFu) << "nothing written past the picture";
    }
}

}  // namespace
}  // namespace vork::windows
