// The AppStream screenshot the build draws from a headless run shows what its
// caption says: the Flyer letting go of its Payload over the plants. A change
// in the game's timing that moves them out of the picture shows up here.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "pictures/palette.h"
#include "support/snapshot.h"

namespace vork {
namespace {

using pictures::Ramp;
namespace ramp = pictures::ramp;

int countOn(const test::Snapshot& s, int y0, int y1, Ramp r) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint8_t c = s.at(x, y);
            n += c >= r.first && c < r.first + r.count;
        }
    return n;
}

TEST(Screenshot, ShowsTheFlyerItsPayloadAndThePlants) {
    const std::filesystem::path dir = VORK_BUILD_PACKAGING_DIR;
    const test::Snapshot play = test::readSnapshot(dir / "snaps" / "play.png");
    ASSERT_TRUE(play.ok);
    ASSERT_EQ(play.width, 320);
    ASSERT_EQ(play.height, 200);
    EXPECT_GE(countOn(play, 0, 20, ramp::kSteel), 200) << "the Flyer's disc at the top";
    EXPECT_GE(countOn(play, 0, 40, ramp::kRed), 40) << "the Payload under it";
    EXPECT_GE(countOn(play, 80, 190, ramp::kGreen), 500) << "the plants";
    EXPECT_GE(countOn(play, 80, 120, ramp::kPink), 30) << "their blooms";

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "screenshot.png").c_str()));
    EXPECT_EQ(image.width, 960u);
    EXPECT_EQ(image.height, 720u);
    png_image_free(&image);
}

}  // namespace
}  // namespace vork
