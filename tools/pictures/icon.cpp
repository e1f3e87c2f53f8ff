// The icon at one size: every pixel asks the sprites' shapes what lies at its
// centre, so each size is drawn for its own grid of pixels.
#include "pictures/icon.h"

#include <algorithm>
#include <cmath>

#include "pictures/canvas.h"
#include "pictures/icon_layout.h"
#include "pictures/icon_sprites.h"

namespace vork::pictures {

namespace {

namespace L = icon_layout;

// The tile's square in pixels, and how far its corners are rounded.
struct Tile {
    double left, size, corner;
};

// At size 64 the margin is 4, the tile 56 pixels wide and the corner radius 9.52. At size 8 there
// is no margin, and the radius is raised from 1.36 to 2.
Tile tileFor(int size) {
    const double margin = size < L::kMarginFromSize ? 0.0 : std::round(size * L::kMargin);
    const double inner = size - 2 * margin;
    return {margin, inner, std::max(2.0, inner * L::kCornerRadius)};
}

// Clamping moves the point to the nearest spot of the square shrunk by the corner radius, so the
// distance test rejects only points in the four corners. The radius must not exceed half the
// tile's size, or the clamp's bounds would cross.
bool insideTile(const Tile& t, double x, double y) {
    const double x0 = t.left, x1 = t.left + t.size;
    if (x < x0 || y < x0 || x > x1 || y > x1) return false;
    const double r = t.corner;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, x0 + r, x1 - r);
    return std::hypot(x - cx, y - cy) <= r;
}

// A sample with no ramp carries a fixed colour. With dithering, position 4.3 gives entry 5 where
// the threshold is below 0.3 and entry 4 elsewhere. A whole position has no fraction to exceed a
// threshold, so the last entry never reaches for the one after it.
uint8_t shadeSample(const SpriteSample& s, int x, int y, bool dither) {
    if (s.rampCount == 0) return s.colour;
    const Ramp r{s.rampFirst, s.rampCount};
    if (!dither) return r[static_cast<int>(std::lround(s.position))];
    const int base = static_cast<int>(std::floor(s.position));
    return r[s.position - base > ditherThreshold(x, y) ? base + 1 : base];
}

// The plant: its top piece over one segment, in plant units from its top.
SpriteSample plantAt(double x, double y) {
    if (y < kPlantPieceHeight) return plantTopAt(x, y);
    if (y < 2 * kPlantPieceHeight) return plantSegmentAt(x, y - kPlantPieceHeight, false);
    return {};
}

// The bands are tested from the bottom up, so each test relies on the ones before it having
// failed. The ridge never gets lower than 0.785, which keeps the hills' divisor above zero.
uint8_t backgroundAt(double u, double v, int x, int y, bool dither) {
    if (v >= L::kEarthTop) {
        const double t = 0.42 - 0.25 * (v - L::kEarthTop) / (1 - L::kEarthTop);
        return dither ? ditheredShade(ramp::kEarth, t, x, y) : shadeOf(ramp::kEarth, t);
    }
    if (v >= L::kGrassTop) return ramp::kGreen[v < (L::kGrassTop + L::kEarthTop) / 2 ? 10 : 7];
    const double ridge = L::hillTop(u);
    if (v >= ridge) {
        const double t = 0.20 - 0.12 * (v - ridge) / (L::kGrassTop - ridge);
        return dither ? ditheredShade(ramp::kViolet, t, x, y) : shadeOf(ramp::kViolet, t);
    }
    const double t = L::kSkyTop + (L::kSkyBottom - L::kSkyTop) * v;
    return dither ? ditheredShade(ramp::kNight, t, x, y) : shadeOf(ramp::kNight, t);
}

// A star's pixel, or kIconClear.
uint8_t starAt(int x, int y, const Tile& tile, int size) {
    // kIconClear here lets the caller go on to the background.
    if (size < L::kStarsFromSize) return kIconClear;
    for (const L::Star& s : L::kStars) {
        // At size 32 the star at (0.13, 0.11) falls at 5.64 and 5.08, which truncates to pixel (5,
        // 5).
        const int sx = static_cast<int>(tile.left + s.x * tile.size);
        const int sy = static_cast<int>(tile.left + s.y * tile.size);
        if (x == sx && y == sy) return colour::kWhite;
        // From size 128 on, the four direct neighbours turn grey, making a small cross.
        if (size >= 128 && std::abs(x - sx) + std::abs(y - sy) == 1) return ramp::kGrey[9];
    }
    return kIconClear;
}

}  // namespace

IconImage drawIcon(int size) {
    // The returned icon holds the clamped size, which differs from the requested one outside this
    // range.
    size = std::clamp(size, 8, 1024);
    IconImage icon;
    icon.size = size;
    icon.pixels.assign(static_cast<size_t>(size) * size, kIconClear);
    const Tile tile = tileFor(size);
    const bool dither = size >= 32;
    // Sprite units per pixel for the two sprites.
    const double flyerScale = kFlyerWidth / (L::kFlyerWidth * tile.size);
    const double plantScale = kPlantWidth / (L::kPlantWidth * tile.size);
    const double plantLeft = L::kPlantCentre - L::kPlantWidth / 2;
    // Puts the plant's foot at 0.87 of the tile, just inside the grass band, by subtracting the
    // height of its two pieces converted to tile fractions.
    const double plantTop = L::kGrassTop + 0.01 - 2 * kPlantPieceHeight / plantScale / tile.size;
    // The stalk keeps at least one pixel's width at the smallest sizes.
    const double stalkHalf = std::max(kStalkHalfWidth, 0.5 * plantScale);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!insideTile(tile, px, py)) continue;
            const double u = (px - tile.left) / tile.size, v = (py - tile.left) / tile.size;
            // The Flyer is asked first, so it covers the plant wherever both have a pixel.
            SpriteSample s = flyerAt((u - L::kFlyerLeft) * tile.size * flyerScale,
                                     (v - L::kFlyerTop) * tile.size * flyerScale, 1);
            if (!s.shown) {
                const double ux = (u - plantLeft) * tile.size * plantScale;
                const double vy = (v - plantTop) * tile.size * plantScale;
                s = plantAt(ux, vy);
                // the stalk, widened to one pixel where it would fall between them
                if (!s.shown && vy >= 8 && vy < 2 * kPlantPieceHeight &&
                    std::fabs(ux - kStalkCentre) <= stalkHalf)
                    s = plantSegmentAt(kStalkCentre, 0.5, false);
            }
            uint8_t c = s.shown ? shadeSample(s, x, y, dither) : kIconClear;
            // Stars keep 0.03 above the ridge and must be tried before the background, which fills
            // every pixel still clear.
            if (c == kIconClear && v < L::hillTop(u) - 0.03) c = starAt(x, y, tile, size);
            if (c == kIconClear) c = backgroundAt(u, v, x, y, dither);
            icon.pixels[static_cast<size_t>(y) * size + x] = c;
        }
    return icon;
}

std::vector<uint8_t> iconRgba(const IconImage& icon) {
    const Palette& pal = sharedPalette();
    std::vector<uint8_t> out(icon.pixels.size() * 4, 0);
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint8_t c = icon.pixels[i];
        // Skipped pixels keep alpha 0, and all others get 255, so the tile's edge has no partial
        // transparency.
        if (c == kIconClear) continue;
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = pal[c * 3 + k];
        out[i * 4 + 3] = 255;
    }
    return out;
}

}  // namespace vork::pictures
