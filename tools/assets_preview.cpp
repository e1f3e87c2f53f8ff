// Writes the six generated pictures as PNG files to look at, scaled up, and a
// few playfield scenes put together from the sprite sheet the way the game
// draws them (lower-left placement, colours 0 and 8 see-through).
//
//   vork_assets_preview DATA_DIR OUT_DIR [SCALE]   (SCALE 1 to 8, default 3)
//
// OUT_DIR is made, with its parents, when it is not there yet.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "display/sprite_atlas.h"
#include "tools/pcx_decoder.h"
#include "tools/png_writer.h"

namespace {

using vork::Sprite;
using vork::tools::PcxImage;

// main refuses a picture of another size, so the code after that check can use these for the page
// buffers and the row arithmetic.
constexpr int kWidth = 320, kHeight = 200;

struct Page {
    std::vector<uint8_t> px = std::vector<uint8_t>(kWidth * kHeight, 0);
    void set(int x, int y, uint8_t c) {
        // Pixels outside the page are dropped, so a sprite may hang over an edge. x needs its own
        // test: x = 320 in row 0 would give index 320, the first pixel of row 1.
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) px[y * kWidth + x] = c;
    }
};

// Enlarges by repeating pixels: x and y count output pixels, and dividing by scale finds the
// source, so at scale 3 the output columns 6 to 8 all read source column 2. With checker set,
// colours 0 and 8 are painted as a pattern instead of in their palette colours.
bool writePng(const std::string& path, const std::vector<uint8_t>& px, int w, int h,
              const std::array<uint8_t, 768>& pal, int scale, bool checker) {
    const int sw = w * scale, sh = h * scale;
    std::vector<uint8_t> rgba(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const uint8_t c = px[(y / scale) * w + x / scale];
            uint8_t* o = &rgba[(static_cast<size_t>(y) * sw + x) * 4];
            o[3] = 255;
            if (checker && (c == 0 || c == 8)) {
                // See-through pixels of the sheet as a grey checkerboard.
                const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
                // The squares are 4 output pixels wide at every scale, because x and y are not
                // divided by scale here.
                o[0] = o[1] = o[2] = dark ? 60 : 90;
                // More red sets colour 8 apart from colour 0, though both are see-through.
                if (c == 8) o[0] = 140;
                continue;
            }
            o[0] = pal[c * 3];
            o[1] = pal[c * 3 + 1];
            o[2] = pal[c * 3 + 2];
        }
    }
    return vork::tools::writeRgbaPng(path, sw, sh, rgba);
}

// drawSprite as the game does it: lower-left pixel at (x, y).
void draw(Page& dst, const PcxImage& sheet, Sprite s, int x, int y) {
    // The rectangle includes both its ends, hence the + 1: rows 10 to 19 make 10 rows.
    const vork::SpriteRect& r = vork::spriteInfo(s).rect;
    const int h = r.maxy - r.miny + 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i <= r.maxx - r.minx; ++i) {
            // Rows are copied from the bottom up: j = 0 takes row maxy of the sheet to row y of
            // the page, and each further j goes one row up in both.
            const uint8_t c = sheet.at(r.minx + i, r.maxy - j);
            // The ground strip is the one sprite copied whole, so its pixels of colour 0 and 8
            // overwrite what was there.
            if (s != Sprite::GroundStrip && (c == 0 || c == 8)) continue;
            dst.set(x + i, y - j, c);
        }
}

// Digits run rightwards from x = 200 in steps of 20, and those past places are cut off at the
// right: 12345 with 4 places shows 1234. n must not be negative, as a minus sign would be taken
// for a digit.
void drawNumber(Page& p, const PcxImage& sheet, int n, int y, int places, bool zeroFirst) {
    const std::string t = std::to_string(n);
    for (int i = 0; i < places && i < static_cast<int>(t.size()); ++i) {
        const int d = t[i] - '0';
        // A first digit of 0 occurs only when n is 0, so without zeroFirst a zero draws nothing,
        // while the 0 in 10 is still drawn.
        if (i == 0 && d == 0 && !zeroFirst) continue;
        draw(p, sheet, vork::digitSprite(d), 200 + 20 * i, y);
    }
}

// Height 3 draws segments A at y 190 and B at 177, then the top at 164. Height 8 has seven
// segments below a top at 99. Zero or less leaves the column empty, and above 8 the seven segments
// get no top.
Page backdrop(const PcxImage& sheet, const int heights[7]) {
    Page p;
    draw(p, sheet, Sprite::GroundStrip, 0, 199);
    for (int i = 0; i < 7; ++i) {
        const int x = 30 + 40 * i, h = heights[i];
        for (int k = 1; k <= 7 && h > k; ++k)
            draw(p, sheet, k % 2 ? Sprite::PlantSegmentA : Sprite::PlantSegmentB, x,
                 190 - 13 * (k - 1));
        if (h >= 1 && h <= 8) draw(p, sheet, Sprite::PlantTop, x, 190 - 13 * (h - 1));
    }
    return p;
}

// The dots are set directly because draw would skip colour 0. They fall in columns 2, 6, 10 and 14
// and in 307, 311, 315 and 319, the last being the page's right edge.
void sideMarkers(Page& p, const int ys[4]) {
    for (int i = 0; i < 4; ++i) {
        p.set(2 + 4 * i, ys[i], 0);
        p.set(307 + 4 * i, ys[i], 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool allWritten = true;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR [SCALE]\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    // atoi gives 0 for text that is not a number, which the clamp raises to 1.
    const int scale = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 8) : 3;
    PcxImage images[6];
    for (int n = 0; n < 6; ++n) {
        const std::string name = "vork_vol.00" + std::to_string(n);
        images[n] = vork::tools::decodePcx(vork::tools::readFileBytes(in + "/" + name));
        if (!images[n].ok || images[n].width != kWidth || images[n].height != kHeight) {
            std::fprintf(stderr, "%s: %s/%s: %s\n", argv[0], in.c_str(), name.c_str(),
                         images[n].ok ? "not 320 x 200" : images[n].error.c_str());
            return 1;
        }
    }
    // The folder is made only once there is something to put in it.
    std::error_code made;
    // A folder that already exists makes this return false without an error, so the error code is
    // tested and not the result.
    std::filesystem::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "%s: cannot make %s: %s\n", argv[0], out.c_str(),
                     made.message().c_str());
        return 1;
    }
    // &= does not short-circuit: after one failed write the remaining pictures are still written,
    // and the failure is remembered for the exit code.
    for (int n = 0; n < 6; ++n)
        allWritten &= writePng(out + "/vork_vol.00" + std::to_string(n) + ".png", images[n].pixels,
                               kWidth, kHeight, images[n].palette, scale, false);
    const PcxImage& sheet = images[1];
    const auto& pal = sheet.palette;
    allWritten &=
        writePng(out + "/sheet_see_through.png", sheet.pixels, kWidth, kHeight, pal, scale, true);

    // A frame of play: every kind of thing the game draws.
    const int heights[7] = {1, 3, 8, -1, 5, 0, 2};
    // Later sprites cover earlier ones, so the order of the calls is the stacking order. The
    // burning frame at x = 150 stands in column 3 (30 + 40 * 3), whose height of -1 left it empty.
    Page play = backdrop(sheet, heights);
    draw(play, sheet, Sprite::BurnFrame2, 150, 190);
    draw(play, sheet, Sprite::FlyerFrame1, 150, 19);
    draw(play, sheet, Sprite::PayloadSprite, 205, 70);
    const int drops[][2] = {{20, 40}, {60, 80}, {250, 30}, {290, 60}, {110, 120}, {200, 160}};
    for (int i = 0; i < 6; ++i) play.set(drops[i][0], drops[i][1], i % 2 ? 7 : 5);
    draw(play, sheet, Sprite::RowMarker, 0, 120);
    draw(play, sheet, Sprite::ColumnMarker, 100, 199);
    draw(play, sheet, Sprite::AimMarkFrame1, 105, 115);
    draw(play, sheet, Sprite::ShotFrame2, 240, 110);
    const int markers[4] = {178, 171, 176, 174};
    sideMarkers(play, markers);
    allWritten &= writePng(out + "/scene_play.png", play.px, kWidth, kHeight, pal, scale, false);

    // The wave-cleared tally over a frame.
    Page tally = backdrop(sheet, heights);
    draw(tally, sheet, Sprite::WaveBanner, 60, 50);
    draw(tally, sheet, Sprite::PlantsLabel, 60, 100);
    drawNumber(tally, sheet, 19, 100, 4, false);
    draw(tally, sheet, Sprite::ScoreLabel, 60, 130);
    drawNumber(tally, sheet, 1234, 130, 4, true);
    allWritten &= writePng(out + "/scene_tally.png", tally.px, kWidth, kHeight, pal, scale, false);

    // The level display, the round lost, and the notes.
    Page level = backdrop(sheet, heights);
    draw(level, sheet, Sprite::LevelLabel, 50, 50);
    drawNumber(level, sheet, 10, 50, 2, false);
    draw(level, sheet, Sprite::SoundNote, 100, 100);
    draw(level, sheet, Sprite::CalibrateNote, 70, 130);
    draw(level, sheet, Sprite::JoystickOnNote, 20, 160);
    draw(level, sheet, Sprite::JoystickOffNote, 200, 160);
    allWritten &=
        writePng(out + "/scene_level_notes.png", level.px, kWidth, kHeight, pal, scale, false);

    Page lost = backdrop(sheet, heights);
    draw(lost, sheet, Sprite::PayloadSprite, 120, 192);
    draw(lost, sheet, Sprite::RoundOverBanner, 60, 100);
    draw(lost, sheet, Sprite::ScoreLabel, 60, 130);
    drawNumber(lost, sheet, 567, 130, 4, true);
    allWritten &=
        writePng(out + "/scene_round_lost.png", lost.px, kWidth, kHeight, pal, scale, false);

    // The title menu with the pointer at each of its four places.
    Page menu;
    // The copy replaces the blank page. The pointer's colour indices come from the sheet but are
    // shown in the menu picture's own palette.
    menu.px = images[3].pixels;
    for (int y = 166; y <= 193; y += 9) draw(menu, sheet, Sprite::MenuPointer, 113, y);
    allWritten &= writePng(out + "/scene_menu.png", menu.px, kWidth, kHeight, images[3].palette,
                           scale, false);

    // Animation frames side by side: the Flyer (frame 2 two pixels right, as
    // drawn), the burning frames, the shot, the aim mark.
    Page anim;
    for (int i = 0; i < 4; ++i) {
        draw(anim, sheet, i % 2 ? Sprite::FlyerFrame2 : Sprite::FlyerFrame1,
             10 + 75 * i + (i % 2) * 2, 30);
        // Adding to the enum value needs the three frames to be consecutive enumerators in this
        // order; the fourth place wraps round to frame 1. The shot below relies on the same.
        draw(anim, sheet, static_cast<Sprite>(static_cast<int>(Sprite::BurnFrame1) + i % 3),
             10 + 40 * i, 80);
        draw(anim, sheet, static_cast<Sprite>(static_cast<int>(Sprite::ShotFrame1) + i % 3),
             180 + 30 * i, 80);
        draw(anim, sheet, i % 2 ? Sprite::AimMarkFrame2 : Sprite::AimMarkFrame1, 10 + 20 * i, 110);
    }
    allWritten &= writePng(out + "/scene_frames.png", anim.px, kWidth, kHeight, pal, scale, false);
    if (!allWritten) {
        std::fprintf(stderr, "%s: cannot write every PNG into %s\n", argv[0], out.c_str());
        return 1;
    }
    return 0;
}
