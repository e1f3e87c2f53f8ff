// The icon at every size of the theme: the tile, the Flyer over the bloom at
// each one, the files the build writes, and the window's copy of it.
#include "pictures/icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "host/sdl/window_icon.h"

namespace vork {
namespace {

using pictures::drawIcon;
using pictures::IconImage;
using pictures::kIconClear;
using pictures::kIconSizes;
using pictures::Ramp;
namespace ramp = pictures::ramp;

bool onRamp(uint8_t c, Ramp r) { return c >= r.first && c < r.first + r.count; }

// How many pixels of rows y0..y1 lie on the ramp.
int countOn(const IconImage& icon, int y0, int y1, Ramp r) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < icon.size; ++x) n += onRamp(icon.pixels[y * icon.size + x], r);
    return n;
}

TEST(Icon, EverySizeShowsTheFlyerOverTheBloomOnARoundedTile) {
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const IconImage icon = drawIcon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(size * size));
        auto at = [&](int x, int y) { return icon.pixels[y * size + x]; };
        // rounded corners are clear, the middle of each edge is not
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(x, y), kIconClear);
        const int m = size < 32 ? 0 : size / 16;
        EXPECT_NE(at(size / 2, m), kIconClear);
        EXPECT_NE(at(m, size / 2), kIconClear);
        EXPECT_NE(at(size / 2, size - 1 - m), kIconClear);
        if (m > 0) {
            EXPECT_EQ(at(size / 2, m - 1), kIconClear);
        }
        // nothing but the tile is clear inside it
        int clear = 0;
        for (int y = m + size / 8; y < size - m - size / 8; ++y)
            for (int x = m; x < size - m; ++x) clear += at(x, y) == kIconClear;
        EXPECT_EQ(clear, 0);
        // the Flyer's steel disc and glass dome in the upper part, the bloom's
        // petals under it, the leaves and grass lower down
        const int third = size / 3;
        EXPECT_GE(countOn(icon, 0, third, ramp::kSteel), size * size / 40);
        EXPECT_GE(countOn(icon, 0, third, ramp::kBlue), size * size / 200);
        EXPECT_EQ(countOn(icon, 2 * third, size - 1, ramp::kSteel), 0);
        EXPECT_GE(countOn(icon, third, 2 * third, ramp::kPink), size * size / 150);
        EXPECT_EQ(countOn(icon, 0, size / 4, ramp::kPink), 0);
        EXPECT_GE(countOn(icon, 2 * third, size - 1, ramp::kGreen), size * size / 60);
    }
}

TEST(Icon, DrawnTheSameEveryTime) {
    for (int size : {16, 48, 256}) EXPECT_EQ(drawIcon(size).pixels, drawIcon(size).pixels);
}

// Each size is drawn for its own pixels: the 32 x 32 icon is not the 64 x 64
// one with every other pixel dropped, nor the 16 x 16 one doubled.
TEST(Icon, SmallerSizesAreNotOneLargePictureScaled) {
    const IconImage small = drawIcon(32), large = drawIcon(64), tiny = drawIcon(16);
    int sameAsDropped = 0, sameAsDoubled = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t c = small.pixels[y * 32 + x];
            sameAsDropped += c == large.pixels[(2 * y) * 64 + 2 * x];
            sameAsDoubled += c == tiny.pixels[(y / 2) * 16 + x / 2];
        }
    EXPECT_LT(sameAsDropped, 32 * 32 * 9 / 10);
    EXPECT_LT(sameAsDoubled, 32 * 32 * 9 / 10);
}

struct Png {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Png readRgbaPng(const std::filesystem::path& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return out;
    out.ok = true;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

TEST(IconFiles, TheBuildWritesEverySizeAsDrawn) {
    const std::filesystem::path theme = std::filesystem::path(VORK_BUILD_ICON_DIR) / "hicolor";
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const Png png = readRgbaPng(theme / dir / "apps" / "vork.png");
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, size);
        EXPECT_EQ(png.height, size);
        EXPECT_EQ(png.rgba, pictures::iconRgba(drawIcon(size)));
    }
}

// The SVG's parts hang together: every gradient and clip it uses is defined,
// and its elements are closed.
TEST(IconFiles, TheScalableIconIsWholeSvg) {
    std::ifstream in(std::filesystem::path(VORK_BUILD_ICON_DIR) / "hicolor" / "scalable" / "apps" /
                     "vork.svg");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    EXPECT_EQ(svg, pictures::drawIconSvg());
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    std::set<std::string> defined, used;
    const std::regex idRe("id=\"([A-Za-z]+)\""), urlRe("url\\(#([A-Za-z]+)\\)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), idRe); it != std::sregex_iterator();
         ++it)
        defined.insert((*it)[1]);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), urlRe);
         it != std::sregex_iterator(); ++it)
        used.insert((*it)[1]);
    for (const std::string& id : used) EXPECT_TRUE(defined.count(id)) << id;
    // open and close tags pair up, in order
    std::vector<std::string> open;
    const std::regex tagRe("<(/?)([a-zA-Z]+)[^>]*?(/?)>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tagRe);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        if ((*it)[3] == "/") continue;
        if ((*it)[1] == "/") {
            ASSERT_FALSE(open.empty()) << "</" << name << "> closes nothing";
            EXPECT_EQ(open.back(), name);
            open.pop_back();
        } else {
            open.push_back(name);
        }
    }
    EXPECT_TRUE(open.empty());
}

TEST(WindowIcon, TheBackEndCarriesTheFortyEightPixelIcon) {
    ASSERT_EQ(sdl::kWindowIconSize, 48);
    const std::vector<uint8_t> drawn = pictures::iconRgba(drawIcon(48));
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), sdl::kWindowIconRgba));
}

}  // namespace
}  // namespace vork
