/*
 * Paints the larger pieces of a full-screen picture into the caller's Surface, each over what is
 * already there, so a caller works from back to front. The sky fills its rows outright and has to
 * come first; the garden then lets it show above the hills. The sprite wrappers turn a bottom row
 * into a sub-surface of the sprite's size, and the sprite code draws there in local coordinates.
 */
#include "pictures/scenery.h"

#include <algorithm>
#include <cmath>

#include "pictures/font.h"
#include "pictures/sprites.h"

namespace vork::pictures {

void drawNightSky(Surface& s, int bottom, double glow, uint32_t seed) {
    verticalGradient(s, 0, 0, s.width() - 1, bottom, ramp::kNight, 0.0, glow);
    Random rnd(seed);
    // One star per 90 pixels of sky: 320 columns and bottom 199 give 63680 / 90 = 707.
    const int stars = s.width() * bottom / 90;
    for (int i = 0; i < stars; ++i) {
        // Stars keep to the upper three quarters. With bottom 1 the product rounds down to 0, and
        // max() keeps the bound at 1.
        const int x = rnd.below(s.width()), y = rnd.below(std::max(1, bottom * 3 / 4));
        const int kind = rnd.below(20);
        if (kind < 12) {
            s.set(x, y, ramp::kGrey[6 + rnd.below(6)]);
        } else if (kind < 17) {
            // Kinds 13 and 15 come out blue, 12, 14 and 16 gold.
            s.set(x, y, kind % 2 ? ramp::kBlue[13] : ramp::kGold[14]);
        } else {
            // a bright star with a little cross of light
            s.set(x, y, colour::kWhite);
            s.set(x - 1, y, ramp::kGrey[9]);
            s.set(x + 1, y, ramp::kGrey[9]);
            s.set(x, y - 1, ramp::kGrey[9]);
            s.set(x, y + 1, ramp::kGrey[9]);
        }
    }
}

void drawMoon(Surface& s, double cx, double cy, double r) {
    // a soft halo, the disc, a few craters
    fillEllipse(s, cx, cy, r + 3, r + 3, ramp::kNight[6]);
    fillEllipse(s, cx, cy, r + 1.5, r + 1.5, ramp::kNight[9]);
    shadedEllipse(s, cx, cy, r, r, ramp::kGrey, 7, 15);
    const double craters[][3] = {
        {-0.3, -0.2, 0.22}, {0.35, 0.25, 0.16}, {-0.1, 0.45, 0.12}, {0.25, -0.45, 0.1}};
    for (const auto& c : craters) {
        fillEllipse(s, cx + c[0] * r, cy + c[1] * r, c[2] * r, c[2] * r * 0.85, ramp::kGrey[9]);
        // The smaller ellipse is shifted 0.6 right and down, which leaves a crescent of the first
        // one at the crater's upper left.
        fillEllipse(s, cx + c[0] * r + 0.6, cy + c[1] * r + 0.6, c[2] * r * 0.7, c[2] * r * 0.6,
                    ramp::kGrey[11]);
    }
}

int logoWidth(int scale) {
    // Must stay the same style as in drawLogo, or the measured width no longer fits the logo. The
    // 6 is the outer rim, 3 pixels on each side; the shadow is not counted.
    const BigTextStyle style{scale, scale, scale - 1, 0.22, false, true};
    return textMask("VORK", style).width + 6;
}

void drawLogo(Surface& s, int x, int y, int scale, int* width, int* height) {
    const BigTextStyle style{scale, scale, scale - 1, 0.22, false, true};
    const Mask m = textMask("VORK", style);
    const Mask ring1 = dilate(m, 1);
    const Mask ring2 = dilate(m, 3);
    // drop shadow, a dark outer rim, a warm inner rim, then the letters
    paintSolid(s, x - 3 + 4, y - 3 + 4, ring2, ramp::kViolet[0]);
    // (x, y) is the corner of the letters, so each widened mask moves back by its own radius to
    // stay centred on them.
    paintSolid(s, x - 3, y - 3, ring2, ramp::kRed[1]);
    paintSolid(s, x - 1, y - 1, ring1, ramp::kFire[5]);
    MaskPaint paint{ramp::kFire, 0.98, 0.45, ramp::kFire[15], -1, -1, 1, 1, ramp::kRed[3]};
    paintMask(s, x, y, m, paint);
    // a band of light across the letters
    for (int my = 0; my < m.height; ++my) {
        // Lets a single row through, two fifths of the way down: row 16 of a 40-row mask.
        if (my != m.height * 2 / 5) continue;
        for (int mx = 0; mx < m.width; ++mx)
            if (m.at(mx, my)) s.set(x + mx, y + my, ramp::kFire[14]);
    }
    // The extra 4 is the shadow's offset. Both sizes count from the rim's corner at (x - 3, y -
    // 3).
    if (width) *width = ring2.width + 4;
    if (height) *height = ring2.height + 4;
}

void drawGarden(Surface& s) {
    Surface strip = s.sub(0, 156, 320, 44);
    // The strip draws every pixel; keep whatever sky the picture has where the
    // strip is colour 0 (above its hills).
    Canvas scratch;
    Surface tmp(scratch, 0, 156, 320, 44);
    drawGroundStrip(tmp);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 320; ++x)
            if (tmp.get(x, y) != 0) strip.set(x, y, tmp.get(x, y));
}

void drawPlantColumn(Surface& s, int x, int bottom, int height) {
    // Segments fill all places but the highest, which the top takes. Height 4 at bottom 190 puts
    // segments at rows 178, 165 and 152 and the top at 139; height 1 is a top alone. Beyond 8 the
    // loop stops at 7 segments and a gap would open below the top.
    for (int k = 1; k <= 7 && height > k; ++k) {
        Surface seg = s.sub(x, bottom - 13 * (k - 1) - 12, 25, 13);
        drawPlantSegment(seg, k % 2 == 1);
    }
    if (height >= 1) {
        Surface top = s.sub(x, bottom - 13 * (height - 1) - 12, 25, 13);
        drawPlantTop(top);
    }
}

void drawBurningColumn(Surface& s, int x, int bottom, int frame) {
    Surface b = s.sub(x, bottom - 23, 25, 24);
    drawBurningPlant(b, frame);
}

void drawFlyerAt(Surface& s, int x, int bottom, int frame) {
    Surface f = s.sub(x, bottom - 19, 51, 20);
    drawFlyer(f, 2, frame);
}

void drawPayloadAt(Surface& s, int x, int bottom) {
    Surface p = s.sub(x, bottom - 14, 11, 15);
    drawPayload(p);
}

void drawDropAt(Surface& s, int x, int y, int dx, uint8_t colour) {
    // The trail's grey entries run 5, 3, 1, 1; max() stops the last from becoming -1.
    for (int i = 1; i <= 4; ++i) s.set(x - dx * i, y - i, ramp::kGrey[std::max(1, 7 - 2 * i)]);
    s.set(x, y, colour);
}

void drawTextPanel(Surface& s, int x0, int y0, int x1, int y1) {
    fillRoundRect(s, x0, y0, x1, y1, 2, ramp::kTeal[7]);
    fillRoundRect(s, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 2, ramp::kTeal[2]);
    for (int y = y0 + 2; y <= y1 - 2; ++y)
        for (int x = x0 + 2; x <= x1 - 2; ++x)
            s.set(x, y, ditheredShade(ramp::kNight, 0.05 + 0.1 * (y - y0) / double(y1 - y0), x, y));
}

}  // namespace vork::pictures
