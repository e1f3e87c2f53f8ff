/*
 * Works out what three sprites show at a single point, so that a caller can sample them at
 * whatever size it draws. Each public function first rejects points outside its own box, then
 * tries its shapes from front to back and returns the first one that covers the point. Small
 * helpers supply the shapes and answer either with a fixed palette entry or with a fractional ramp
 * position for the caller to dither. A default SpriteSample means that nothing shows there.
 * Nothing is remembered between calls, so points may be asked for in any order.
 */
#include "pictures/icon_sprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/icon_layout.h"
#include "pictures/palette.h"

namespace vork::pictures {

namespace {

// rampCount stays 0, which tells the caller to take the colour as it is.
SpriteSample flat(uint8_t c) {
    SpriteSample s;
    s.shown = true;
    s.colour = c;
    return s;
}

// t in 0..1 along the ramp, as shadeOf takes it.
SpriteSample shaded(Ramp r, double t) {
    SpriteSample s;
    s.shown = true;
    s.rampFirst = r.first;
    s.rampCount = r.count;
    // The last entry is count - 1, and the fraction is kept for dithering: t = 0.5 on a 16-entry
    // ramp gives 7.5.
    s.position = std::clamp(t, 0.0, 1.0) * (r.count - 1);
    return s;
}

// A ramp position lo..hi, as shadedEllipse lights a ball from the upper left.
SpriteSample ball(double x, double y, double cx, double cy, double rx, double ry, Ramp r, int lo,
                  int hi) {
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    if (nx * nx + ny * ny > 1.0) return {};
    // The highlight sits up and left of the centre. The far lower right lies about 1.57 radii from
    // it, beyond 1.45, so t needs its clamp to stop at 0 there.
    const double hx = cx - rx * 0.35, hy = cy - ry * 0.45;
    const double dx = (x - hx) / rx, dy = (y - hy) / ry;
    const double t = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy) / 1.45, 0.0, 1.0);
    SpriteSample s;
    s.shown = true;
    s.rampFirst = r.first;
    s.rampCount = r.count;
    // lo and hi are ramp entries, not fractions. At the centre of a ball with lo 2 and hi 12, t is
    // about 0.61 and the position about 8.1.
    s.position = lo + (hi - lo) * t;
    return s;
}

bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    return nx * nx + ny * ny <= 1.0;
}

bool inCell(double x, double y, int cx, int cy) {
    return std::floor(x) == cx && std::floor(y) == cy;
}

// Checks only the column, so the callers must limit the height. x = 12.3 falls in column 2 and
// takes the brightest shade, 10.
SpriteSample stalkAt(double x) {
    static const int shade[5] = {3, 7, 10, 8, 4};
    const int i = static_cast<int>(std::floor(x)) - 10;
    if (i < 0 || i > 4) return {};
    return flat(ramp::kGreen[shade[i]]);
}

using icon_layout::Vec;

Vec bezier(Vec a, Vec b, Vec c, double t) {
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * b.x + t * t * c.x,
            u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

// The plant pieces' curved leaf, bulging along a quadratic curve from base to
// tip; `mirror` reflects it about the stalk's middle.
SpriteSample leafAt(double x, double y, Vec base, Vec bend, Vec tip, double width, bool mirror) {
    constexpr int kSamples = 48;
    // Reflecting the point instead of the leaf lets the same curve serve both sides: x = 24 is
    // tested as x = 1.
    const double px = mirror ? kPlantWidth - x : x, py = y;
    Vec pts[kSamples + 1];
    for (int i = 0; i <= kSamples; ++i) pts[i] = bezier(base, bend, tip, i / double(kSamples));
    // Starting above 1 stands for no hit. Once a sample brings best to 1 or less, bi is 1 to 47,
    // so both neighbours read below exist.
    double best = 2.0;
    int bi = 0;
    for (int i = 1; i < kSamples; ++i) {
        const double t = i / double(kSamples);
        // The added 0.15 keeps w above zero near the ends. Halfway along, a leaf of width 2.5
        // reaches 2.65 to each side.
        const double w = width * std::pow(std::sin(std::numbers::pi * t), 0.7) + 0.15;
        const double d = std::hypot(px - pts[i].x, py - pts[i].y) / w;
        if (d < best) {
            best = d;
            bi = i;
        }
    }
    if (best > 1.0) return {};
    const Vec a = pts[bi - 1], b = pts[bi + 1];
    const double cross = (b.x - a.x) * (py - pts[bi].y) - (b.y - a.y) * (px - pts[bi].x);
    // The sign of the cross product tells the side of the curve, but it flips for a leaf that runs
    // leftwards. Comparing tip with base undoes that flip.
    const bool upper = (cross < 0) != (tip.x < base.x);
    const double along = bi / double(kSamples);
    int shade = upper ? 9 + static_cast<int>(along * 3) : 5 + static_cast<int>(along * 2);
    if (best < 0.28) shade = upper ? 6 : 4;
    // With the edge darkened, shades run from 3 to 11, so they stay on the ramp.
    if (best > 0.8) shade -= 2;
    return flat(ramp::kGreen[shade]);
}

// The first shape that shows, of those given front to back.
template <typename... Samples>
SpriteSample front(const Samples&... samples) {
    // Samples replace out until one shows; if none does, out ends as one that is not shown. The
    // arguments are computed before the call, so an early hit saves no work.
    SpriteSample out;
    ((out.shown ? void() : void(out = samples)), ...);
    return out;
}

}  // namespace

SpriteSample flyerAt(double x, double y, int frame) {
    if (x < 0 || y < 0 || x >= kFlyerWidth || y >= kFlyerHeight) return {};
    const double cx = 23.5;
    const int row = static_cast<int>(std::floor(y)), col = static_cast<int>(std::floor(x));
    // Front to back: the sprite draws these in the opposite order.
    if (row == 7 && col >= 14 && col <= 33) return flat(ramp::kSteel[12]);
    if (inCell(x, y, 18, 3) || inCell(x, y, 19, 2)) return flat(ramp::kBlue[15]);
    if (inCell(x, y, 20, 2) || inCell(x, y, 17, 4)) return flat(ramp::kBlue[13]);
    // These cells lie inside the green ellipse below, so they have to be tested before it.
    if (inCell(x, y, 23, 5) || inCell(x, y, 25, 5)) return flat(colour::kWhite);
    if (inEllipse(x, y, cx + 1, 5.6, 2.6, 2.3)) return flat(ramp::kGreen[8]);
    if (row <= 7 && col >= 13 && col <= 34 && inEllipse(x, y, cx, 8.0, 10.0, 7.5)) {
        const double nx = (x - cx) / 10.0, ny = (y - 8.0) / 7.5;
        // Along the middle this falls from 0.75 at the top to 0.55 at the base; the sides lose up
        // to 0.2 more.
        return shaded(ramp::kBlue, 0.35 + 0.4 * (1 - (ny + 1) / 2) - 0.2 * std::fabs(nx));
    }
    if (row == 11) {
        for (int i = 0; i < 7; ++i) {
            const int lx = 5 + 6 * i;
            // Frame 0 lights pairs 0, 2, 4 and 6, frame 1 the others. Columns between the pairs
            // fall through to the dark band.
            const bool lit = (i + frame) % 2 == 0;
            if (col == lx) return flat(lit ? ramp::kGold[15] : ramp::kRed[5]);
            if (col == lx + 1) return flat(lit ? ramp::kGold[12] : ramp::kRed[4]);
        }
    }
    if ((row == 11 || row == 12) && col >= 2 && col <= 44 && std::fabs((x - cx) / 23.5) <= 0.96)
        return flat(row == 11 ? ramp::kSteel[3] : ramp::kSteel[2]);
    if (row >= 6 && row <= 12 && inEllipse(x, y, cx, 10.0, 23.5, 3.6)) {
        const double nx = (x - cx) / 23.5, ny = (y - 10.0) / 3.6;
        return shaded(ramp::kSteel, 0.86 - 0.42 * (ny + 1) / 2 - 0.3 * nx * nx);
    }
    if (row >= 11 && row <= 15 && col >= 4 && col <= 43 && inEllipse(x, y, cx, 11.5, 17.5, 4.2)) {
        const double nx = (x - cx) / 17.5, ny = (y - 11.5) / 4.2;
        return shaded(ramp::kSteel, 0.40 - 0.22 * ny + 0.06 * nx);
    }
    // Only the two outer ellipses change with the frame: entries 9 and 5 in frame 1, otherwise 12
    // and 8.
    const int glow = frame == 1 ? 9 : 12;
    if (inEllipse(x, y, cx, 16.0, 2.0, 1.0)) return flat(ramp::kFire[15]);
    if (inEllipse(x, y, cx, 16.3, 4.5, 1.8)) return flat(ramp::kFire[glow]);
    if (inEllipse(x, y, cx, 16.6, 7.5, 2.6)) return flat(ramp::kFire[glow - 4]);
    return {};
}

SpriteSample plantTopAt(double x, double y) {
    if (x < 0 || y < 0 || x >= kPlantWidth || y >= kPlantPieceHeight) return {};
    const double cx = 12.5, cy = 5.0, squash = 1.5;
    // the seed disc and its seeds
    if (inCell(x, y, 11, 4) || inCell(x, y, 14, 5)) return flat(ramp::kEarth[3]);
    if (inCell(x, y, 12, 6)) return flat(ramp::kEarth[4]);
    if (inCell(x, y, 10, 5)) return flat(ramp::kEarth[5]);
    const SpriteSample disc = ball(x, y, cx, cy, 3.7, 2.6, ramp::kGold, 2, 12);
    if (disc.shown) return disc;
    // eight petals, the front ones over the back ones
    for (int pass = 1; pass >= 0; --pass)
        for (int k = 7; k >= 0; --k) {
            const double a = k * std::numbers::pi / 4 + std::numbers::pi / 8;
            const double ax = std::cos(a), ay = std::sin(a);
            // y grows downwards, so a negative sine points up and the upper petals are the back
            // ones. The half step in the angle keeps the petals off the horizontal, where the sine
            // would be near zero.
            const bool back = ay < 0;
            if (back != (pass == 0)) continue;
            // Narrowing the point by squash widens the whole bloom, while each petal is still
            // tested as a plain ellipse 2.9 out from the centre.
            const double px = (x - cx) / squash, py = y - cy;
            const double u = px * ax + py * ay - 2.9;
            const double v = -px * ay + py * ax;
            const double d = (u / 2.5) * (u / 2.5) + (v / 1.55) * (v / 1.55);
            if (d > 1.0) continue;
            // The rim takes 7 and the inside 10 to 12, since the cast drops the fraction of u *
            // 0.8.
            int shade = d > 0.6 ? 7 : 11 + static_cast<int>(u * 0.8);
            if (back) shade -= 2;
            return flat(ramp::kPink[std::clamp(shade, 5, 15)]);
        }
    return front(leafAt(x, y, {10.6, 10.6}, {7.0, 11.2}, {4.8, 8.0}, 1.2, true),
                 leafAt(x, y, {10.6, 10.6}, {7.0, 11.2}, {4.8, 8.0}, 1.2, false),
                 y >= 8 ? stalkAt(x) : SpriteSample{});
}

// The curves are written with the large leaf on the left, so both are mirrored when leafLeft is
// false, and the small leaf stays on the opposite side.
SpriteSample plantSegmentAt(double x, double y, bool leafLeft) {
    if (x < 0 || y < 0 || x >= kPlantWidth || y >= kPlantPieceHeight) return {};
    return front(leafAt(x, y, {14.2, 4.5}, {18.0, 4.0}, {20.0, 0.6}, 1.3, !leafLeft),
                 leafAt(x, y, {10.6, 10.5}, {4.0, 10.5}, {0.6, 2.4}, 2.5, !leafLeft), stalkAt(x));
}

}  // namespace vork::pictures
