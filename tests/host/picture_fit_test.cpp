// Where the picture goes in a window and which picture pixel each window
// pixel shows: the rules every back end that enlarges the picture keeps.
#include "host/picture_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vork {
namespace {

TEST(PictureRect, TheLargestCentredFourByThreeRectangle) {
    struct Case {
        int width, height;
        PictureRect expected;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1000, 1000, {0, 125, 1000, 750}},   // bars above and below
        {321, 240, {0, 0, 320, 240}},
        {0, 720, {0, 0, 0, 0}},
        {0, 100, {0, 0, 0, 0}},
        {640, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const PictureRect r = pictureRect(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

// Every picture column and row shows in the rectangle, in order, each as
// many times as its share of the rectangle rounded up or down.
void expectEvenStretch(const std::vector<uint16_t>& map, int source) {
    ASSERT_FALSE(map.empty());
    const int out = static_cast<int>(map.size());
    std::vector<int> shown(static_cast<size_t>(source), 0);
    for (int i = 0; i < out; ++i) {
        ASSERT_LT(map[i], source) << "at " << i;
        if (i > 0) {
            EXPECT_GE(map[i], map[i - 1]) << "at " << i;
            if (out >= source) {
                EXPECT_LE(map[i] - map[i - 1], 1) << "at " << i;
            }
        }
        ++shown[map[i]];
    }
    EXPECT_EQ(map.front(), 0);
    EXPECT_EQ(map.back(), source - 1);
    if (out < source) return;
    for (int s = 0; s < source; ++s) {
        EXPECT_GE(shown[s], out / source) << "source " << s;
        EXPECT_LE(shown[s], (out + source - 1) / source) << "source " << s;
    }
}

TEST(ScaleMap, PictureStretchedEvenlyOverRectanglesOfManySizes) {
    const int sizes[][2] = {{320, 200},  {320, 240},   {640, 400},   {960, 720},
                            {1000, 750}, {1440, 1080}, {2880, 2160}, {1201, 901}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const ScaleMap map = scaleMap(size[0], size[1]);
        ASSERT_EQ(map.column.size(), static_cast<size_t>(size[0]));
        ASSERT_EQ(map.row.size(), static_cast<size_t>(size[1]));
        expectEvenStretch(map.column, 320);
        expectEvenStretch(map.row, 200);
    }
}

TEST(ScaleMap, EachOutputPixelShowsThePictureUnderItsCentre) {
    struct Case {
        int width, height;
        int outColumn, column;
        int outRow, row;
    };
    const Case cases[] = {
        {320, 200, 17, 17, 133, 133},  // one to one
        {640, 400, 1, 0, 399, 199},    {640, 400, 2, 1, 200, 100},
        {960, 720, 2, 0, 355, 98},  // row 99 starts at 356.4; 355.5 lies above it
        {960, 720, 3, 1, 356, 99},  // 356.5 lies in row 99
        {960, 720, 959, 319, 359, 99}, {960, 720, 480, 160, 360, 100},
        {320, 240, 319, 319, 5, 4},  // 5.5 / 1.2 = 4.58
        {160, 100, 0, 1, 0, 1},      // halved: every other pixel, from the centres
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScaleMap map = scaleMap(c.width, c.height);
        EXPECT_EQ(map.column[c.outColumn], c.column) << "column " << c.outColumn;
        EXPECT_EQ(map.row[c.outRow], c.row) << "row " << c.outRow;
    }
    EXPECT_TRUE(scaleMap(0, 720).column.empty());
}

}  // namespace
}  // namespace vork
