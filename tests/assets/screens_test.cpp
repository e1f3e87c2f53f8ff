// The full-screen pictures: where the title's entries stand and that the
// other screens carry legible text.
#include <gtest/gtest.h>

#include "built_pictures.h"

namespace vork {
namespace {

double luminance(const tools::PcxImage& img, uint8_t c) {
    const auto rgb = test::paletteColour(img, c);
    return 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
}

int brightPixels(const tools::PcxImage& img, int x0, int x1, int y0, int y1, double above) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += luminance(img, img.at(x, y)) > above;
    return n;
}

// The pointer is drawn at x = 113 over rows y - 8 .. y for y = 166, 175, 184,
// 193; the entries' words stand in those rows, right of x = 121.
TEST(TitleScreen, EntriesStandBesideThePointerPlaces) {
    const tools::PcxImage title = test::builtPicture(3);
    ASSERT_TRUE(title.ok);
    for (int e = 0; e < 4; ++e) {
        const int bottom = 166 + 9 * e, top = bottom - 8;
        EXPECT_GT(brightPixels(title, 122, 319, top, bottom, 170.0), 25) << "entry " << e;
        // the words keep inside their own rows: the row of the neighbouring
        // entries' edge carries nothing of them
        EXPECT_EQ(brightPixels(title, 122, 319, top, top, 170.0), 0) << "entry " << e;
    }
    // Where the pointer goes, the title is dark, so the pointer shows.
    EXPECT_EQ(brightPixels(title, 113, 121, 158, 193, 90.0), 0);
}

TEST(TitleScreen, ThePointerStandsOutOnTheTitle) {
    const tools::PcxImage title = test::builtPicture(3);
    const tools::PcxImage sheet = test::builtPicture(1);
    ASSERT_TRUE(title.ok && sheet.ok);
    // the pointer's body (its middle row) against what is under it
    double darkest = 1e9;
    for (int x = 7; x <= 13; ++x) darkest = std::min(darkest, luminance(sheet, sheet.at(x, 127)));
    double brightest = 0;
    for (int y = 158; y <= 193; ++y)
        for (int x = 113; x <= 119; ++x)
            brightest = std::max(brightest, luminance(title, title.at(x, y)));
    EXPECT_GT(darkest - brightest, 60.0);
}

// Every screen carries text in a light colour over a dark ground.
TEST(Screens, CarryLightTextOnDarkGround) {
    for (int n : {0, 2, 3, 4, 5}) {
        const tools::PcxImage img = test::builtPicture(n);
        ASSERT_TRUE(img.ok) << n;
        int dark = 0;
        for (uint8_t c : img.pixels) dark += luminance(img, c) < 60.0;
        EXPECT_GT(dark, 320 * 200 / 3) << "vork_vol.00" << n;
        EXPECT_GT(brightPixels(img, 0, 319, 0, 199, 200.0), 400) << "vork_vol.00" << n;
    }
}

}  // namespace
}  // namespace vork
