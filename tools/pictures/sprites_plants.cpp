// Plant segments, the flowering top and the burning stump.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/sprites.h"

namespace vork::pictures {

namespace {

// The stalk: columns 10 to 14 at every row, shaded round.
void drawStalk(Surface& s, int y0, int y1) {
    static const int shade[5] = {3, 7, 10, 8, 4};
    for (int y = y0; y <= y1; ++y)
        for (int i = 0; i < 5; ++i) s.set(10 + i, y, ramp::kGreen[shade[i]]);
}

struct Vec {
    double x, y;
};

Vec bezier(Vec a, Vec b, Vec c, double t) {
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * b.x + t * t * c.x,
            u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

// A curved leaf from base to tip, bulging along a quadratic curve; `mirror`
// reflects it about the stalk's middle column.
void drawLeaf(Surface& s, Vec base, Vec bend, Vec tip, double width, bool mirror) {
    constexpr int kSamples = 48;
    Vec pts[kSamples + 1];
    for (int i = 0; i <= kSamples; ++i) pts[i] = bezier(base, bend, tip, i / double(kSamples));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const double px = (mirror ? 24 - x : x) + 0.5, py = y + 0.5;
            double best = 2.0;
            int bi = 0;
            for (int i = 1; i < kSamples; ++i) {
                const double t = i / double(kSamples);
                const double w = width * std::pow(std::sin(std::numbers::pi * t), 0.7) + 0.15;
                const double d = std::hypot(px - pts[i].x, py - pts[i].y) / w;
                if (d < best) {
                    best = d;
                    bi = i;
                }
            }
            if (best > 1.0) continue;
            // which side of the midrib: the upper side catches the light
            const Vec a = pts[bi - 1], b = pts[bi + 1];
            const double cross = (b.x - a.x) * (py - pts[bi].y) - (b.y - a.y) * (px - pts[bi].x);
            const bool upper = (cross < 0) != (tip.x < base.x);
            const double along = bi / double(kSamples);
            int shade = upper ? 9 + static_cast<int>(along * 3) : 5 + static_cast<int>(along * 2);
            if (best < 0.28) shade = upper ? 6 : 4;  // midrib
            if (best > 0.8) shade -= 2;              // rim
            s.set(x, y, ramp::kGreen[shade]);
        }
}

}  // namespace

void drawPlantSegment(Surface& s, bool leafLeft) {
    drawStalk(s, 0, s.height() - 1);
    // One big leaf low on one side and a small one high on the other.
    drawLeaf(s, {10.6, 10.5}, {4.0, 10.5}, {0.6, 2.4}, 2.5, !leafLeft);
    drawLeaf(s, {14.2, 4.5}, {18.0, 4.0}, {20.0, 0.6}, 1.3, !leafLeft);
}

void drawPlantTop(Surface& s) {
    drawStalk(s, 8, s.height() - 1);
    // two small leaves under the bloom, clear of the bottom row where the
    // stalk meets the segment below
    drawLeaf(s, {10.6, 10.6}, {7.0, 11.2}, {4.8, 8.0}, 1.2, false);
    drawLeaf(s, {10.6, 10.6}, {7.0, 11.2}, {4.8, 8.0}, 1.2, true);
    // The bloom, seen a little from the side: eight petals round a seed disc,
    // the back ones first and darker, each with a darker rim.
    const double cx = 12.5, cy = 5.0, squash = 1.5;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4 + std::numbers::pi / 8;
            const double ax = std::cos(a), ay = std::sin(a);
            const bool back = ay < 0;
            if (back != (pass == 0)) continue;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x) {
                    const double px = (x + 0.5 - cx) / squash, py = y + 0.5 - cy;
                    const double u = px * ax + py * ay - 2.9;  // along the petal
                    const double v = -px * ay + py * ax;       // across it
                    const double d = (u / 2.5) * (u / 2.5) + (v / 1.55) * (v / 1.55);
                    if (d > 1.0) continue;
                    int shade = d > 0.6 ? 7 : 11 + static_cast<int>(u * 0.8);
                    if (back) shade -= 2;
                    s.set(x, y, ramp::kPink[std::clamp(shade, 5, 15)]);
                }
        }
    shadedEllipse(s, cx, cy, 3.7, 2.6, ramp::kGold, 2, 12);
    s.set(11, 4, ramp::kEarth[3]);
    s.set(14, 5, ramp::kEarth[3]);
    s.set(12, 6, ramp::kEarth[4]);
    s.set(10, 5, ramp::kEarth[5]);
}

void drawBurningPlant(Surface& s, int frame) {
    const int w = s.width(), h = s.height();
    // the charred stump, rows 16 to 23
    for (int y = 15; y < h; ++y)
        for (int x = 9; x <= 15; ++x) {
            if ((x == 9 || x == 15) && y < 19) continue;
            s.set(x, y, ramp::kGrey[x == 9 || x == 10 ? 2 : (x >= 14 ? 1 : 3)]);
        }
    hline(s, 6, 18, h - 1, ramp::kGrey[2]);
    hline(s, 7, 17, h - 2, ramp::kGrey[3]);
    Random embers(0xB0 + frame);
    for (int i = 0; i < 9; ++i) {
        const int x = 9 + embers.below(7);
        const int y = 16 + embers.below(8);
        s.set(x, y, ramp::kFire[6 + embers.below(6)]);
    }

    // Three tongues of flame that sway and change height from frame to frame.
    const double phase = (frame - 1) * 2.1;
    struct Tongue {
        double cx, height, width;
    };
    const Tongue tongues[3] = {
        {12.5 + 1.2 * std::sin(phase), 19.0 + 2.0 * std::cos(phase * 1.3), 5.6},
        {7.0 + 1.0 * std::sin(phase + 2.0), 11.0 + 3.0 * std::sin(phase + 1.0), 3.6},
        {18.0 + 1.0 * std::sin(phase + 4.0), 12.5 + 3.0 * std::cos(phase + 2.5), 3.6},
    };
    const double base = h - 2.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double heat = -1.0;
            for (const Tongue& t : tongues) {
                const double b = base - (y + 0.5);  // height above the flame's foot
                if (b < -2.0 || b > t.height) continue;
                const double rise = std::clamp(b / t.height, 0.0, 1.0);
                const double half = t.width * std::sqrt(1.0 - rise) * (b < 0 ? 1.0 + b / 2.0 : 1.0);
                const double sway = 1.3 * std::sin(b * 0.45 + phase * 1.7) * rise;
                const double d = std::fabs(x + 0.5 - t.cx - sway);
                if (half <= 0.0 || d > half) continue;
                heat = std::max(heat, (1.0 - d / half) * 0.6 + (1.0 - rise) * 0.55);
            }
            if (heat < 0) continue;
            s.set(x, y, ramp::kFire[std::clamp(static_cast<int>(3 + heat * 12.5), 3, 15)]);
        }
    // sparks flying off
    Random sparks(0x51 + frame * 7);
    for (int i = 0; i < 5; ++i) {
        const int x = 4 + sparks.below(17), y = sparks.below(7);
        if (s.get(x, y) == 0) s.set(x, y, ramp::kFire[9 + sparks.below(6)]);
    }
}

}  // namespace vork::pictures
