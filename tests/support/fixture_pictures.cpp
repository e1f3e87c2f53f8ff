/*
 * Builds full-page pixel arrays in memory and writes them as PCX files under one shared palette.
 * Solid screens and the sprite sheet both go through writePicture, which throws when the file
 * cannot be written. writeFixtureSet gives each screen's file name its colour, so a test can
 * recognise a screen by a pixel.
 */
#include "support/fixture_pictures.h"

#include <stdexcept>

#include "display/display.h"
#include "display/sprite_atlas.h"
#include "tools/pcx_encoder.h"

namespace vork::test {

namespace {

std::vector<uint8_t> testPalette() {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i) {
        // Entry 200, for example, is (200, 55, 100).
        pal[i * 3 + 0] = static_cast<uint8_t>(i);
        pal[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        pal[i * 3 + 2] = static_cast<uint8_t>(i / 2);
    }
    return pal;
}

}  // namespace

void writePicture(const std::filesystem::path& path, const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> pal = testPalette();
    // The encoder gets a bare pointer and the page's dimensions, so pixels must hold a full page.
    if (!tools::writePcxFile(path.string(), kPageWidth, kPageHeight, pixels.data(), pal.data()))
        throw std::runtime_error("cannot write " + path.string());
}

void writeSolidPicture(const std::filesystem::path& path, uint8_t colour) {
    writePicture(path, std::vector<uint8_t>(kPageSize, colour));
}

// The offset of 16 keeps the blocks apart from background colour 0 for indexes 0 to 239.
uint8_t blockColour(int spriteIndex) { return static_cast<uint8_t>(16 + spriteIndex); }

void writeBlockSheet(const std::filesystem::path& path) {
    std::vector<uint8_t> pixels(kPageSize, 0);
    for (int i = 0; i < kSpriteCount; ++i) {
        const SpriteRect& r = kSpriteAtlas[i].rect;
        // The atlas bounds are inclusive, hence <=. Where rectangles overlap, the later sprite's
        // colour stays.
        for (int y = r.miny; y <= r.maxy; ++y)
            for (int x = r.minx; x <= r.maxx; ++x) pixels[y * kPageWidth + x] = blockColour(i);
    }
    writePicture(path, pixels);
}

void writeFixtureSet(const std::filesystem::path& dataDir) {
    writeSolidPicture(dataDir / "vork_vol.000", kSplashColour);
    writeBlockSheet(dataDir / "vork_vol.001");
    writeSolidPicture(dataDir / "vork_vol.002", kInfoAColour);
    writeSolidPicture(dataDir / "vork_vol.003", kTitleColour);
    writeSolidPicture(dataDir / "vork_vol.004", kRoundOverColour);
    writeSolidPicture(dataDir / "vork_vol.005", kInfoBColour);
}

}  // namespace vork::test
