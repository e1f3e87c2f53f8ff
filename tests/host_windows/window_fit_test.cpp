#include <gtest/gtest.h>

#include "host/windows/window_frame.h"

namespace vork::windows {
namespace {

TEST(WindowFit, TheLargestScaleWhoseFramedWindowFitsTheWorkAreaAtTheDisplaysScaling) {
    const struct {
        int scale;
        LONG width, height;
        UINT dpi;
        int expected;
    } cases[] = {
        {3, 1920, 1040, 96, 3},   // 960 x 720 and its frame fit
        {3, 1920, 1040, 144, 2},  // 1440 x 1080 does not: 960 x 720
        {5, 1280, 1024, 96, 3},   // 1600 x 1200 nor 1280 x 960 with a frame
        {5, 1920, 1080, 96, 4},   // 1280 x 960 with its frame fits
        {3, 1280, 1000, 192, 1},  // 1280 x 960 with a frame is too wide
        {2, 200, 200, 96, 1},     // never below 1
        {0, 1920, 1080, 96, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fittingScale(c.scale, SIZE{c.width, c.height}, c.dpi), c.expected)
            << "--scale " << c.scale << " in " << c.width << " x " << c.height << " at " << c.dpi
            << " dpi";
    }
}

TEST(WindowFit, TheClientAreaGrowsWithTheDisplaysScaling) {
    EXPECT_EQ(clientSize(3, 96).cx, 960);
    EXPECT_EQ(clientSize(3, 96).cy, 720);
    EXPECT_EQ(clientSize(3, 144).cx, 1440);
    EXPECT_EQ(clientSize(3, 144).cy, 1080);
    EXPECT_EQ(clientSize(2, 120).cx, 800);
}

}  // namespace
}  // namespace vork::windows
