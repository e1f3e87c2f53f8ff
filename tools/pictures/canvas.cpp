/*
 * Draws shapes, gradients and lit ellipses as palette indices into a clipped window of the 320 x
 * 200 canvas. Each shape works out its pixels in window coordinates and passes them to
 * Surface::set, which drops what lies outside, so shapes may hang over the edges. Blends use one
 * fixed threshold pattern, which keeps the output repeatable. A Surface holds a bare pointer into
 * the canvas's vector, so the canvas must outlive it and the vector must not be resized meanwhile.
 */
#include "pictures/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vork::pictures {

Surface::Surface(Canvas& canvas)
    : Surface(canvas.pixels.data(), 0, 0, kPictureWidth, kPictureHeight) {}

Surface::Surface(Canvas& canvas, int left, int top, int width, int height)
    : Surface(canvas.pixels.data(), left, top, width, height) {}

Surface::Surface(uint8_t* pixels, int left, int top, int width, int height) : pixels_(pixels) {
    // Clamp the window to the canvas; the origin stays where it was asked for
    // only when the window lies inside the canvas, which every caller keeps to.
    left_ = std::clamp(left, 0, kPictureWidth);
    top_ = std::clamp(top, 0, kPictureHeight);
    // Both edges are clamped before the subtraction, so an overhanging window shrinks: left 300
    // with width 40 gives 320 - 300 = 20 columns.
    width_ = std::clamp(left + width, 0, kPictureWidth) - left_;
    height_ = std::clamp(top + height, 0, kPictureHeight) - top_;
    if (width_ < 0) width_ = 0;
    if (height_ < 0) height_ = 0;
}

// Clamps in this window's own coordinates before adding its origin, so the child cannot reach
// beyond its parent. sub(-5, 0, 20, 10) keeps 15 columns, starting at the parent's column 0.
Surface Surface::sub(int left, int top, int width, int height) const {
    const int x0 = std::clamp(left, 0, width_);
    const int y0 = std::clamp(top, 0, height_);
    const int x1 = std::clamp(left + width, 0, width_);
    const int y1 = std::clamp(top + height, 0, height_);
    return Surface(pixels_, left_ + x0, top_ + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// In an empty window the far corner is -1; fillRect swaps that into the range -1..0 and set drops
// the pixels.
void fill(Surface& s, uint8_t c) { fillRect(s, 0, 0, s.width() - 1, s.height() - 1, c); }

void fillRect(Surface& s, int x0, int y0, int x1, int y1, uint8_t c) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) s.set(x, y, c);
}

void frameRect(Surface& s, int x0, int y0, int x1, int y1, uint8_t c) {
    hline(s, x0, x1, y0, c);
    hline(s, x0, x1, y1, c);
    vline(s, x0, y0, y1, c);
    vline(s, x1, y0, y1, c);
}

void hline(Surface& s, int x0, int x1, int y, uint8_t c) { fillRect(s, x0, y, x1, y, c); }
void vline(Surface& s, int x, int y0, int y1, uint8_t c) { fillRect(s, x, y0, x, y1, c); }

void line(Surface& s, int x0, int y0, int x1, int y1, uint8_t c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        s.set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // One e2 serves both tests, so a single pass can step in x and y together. From (0, 0) to
        // (4, 2) the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void fillEllipse(Surface& s, double cx, double cy, double rx, double ry, uint8_t c) {
    if (rx <= 0 || ry <= 0) return;
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) s.set(x, y, c);
        }
    }
}

void fillPolygon(Surface& s, const std::vector<Point>& points, uint8_t c) {
    if (points.size() < 3) return;
    double minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(s.height() - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // The half-open test counts a crossing at a shared vertex once where the outline
            // passes through the scan line. Horizontal edges never match, which keeps the divisor
            // b.y - a.y from being zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Turns a pair of crossings into pixels whose centres lie between them: 2.3 and 5.6
            // give ceil(1.8) = 2 to floor(5.1) = 5.
            const int xa = static_cast<int>(std::ceil(xs[i] - 0.5));
            const int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            for (int x = xa; x <= xb; ++x) s.set(x, y, c);
        }
    }
}

void fillRoundRect(Surface& s, int x0, int y0, int x1, int y1, int corner, uint8_t c) {
    for (int y = y0; y <= y1; ++y) {
        const int fromTop = y - y0, fromBottom = y1 - y;
        const int d = std::min(fromTop, fromBottom);
        // Corner 3 insets the outer rows by 3, 2 and 1, then 0: a 45-degree cut.
        const int inset = d < corner ? corner - d : 0;
        hline(s, x0 + inset, x1 - inset, y, c);
    }
}

double ditherThreshold(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The results run from 0.03125 to 0.96875, so a fraction of exactly 0 never reaches the next
    // ramp entry.
    return (bayer[y & 3][x & 3] + 0.5) / 16.0;
}

uint8_t ditheredShade(Ramp r, double t, int x, int y) {
    t = std::clamp(t, 0.0, 1.0);
    const double pos = t * (r.count - 1);
    // For t = 1 pos is the last index and frac is 0, so base + 1 stays within the ramp. With 5
    // entries, t = 0.3 gives pos 1.2: 3 of every 16 pixels take entry 2, the others entry 1.
    const int base = static_cast<int>(std::floor(pos));
    const double frac = pos - base;
    return r[frac > ditherThreshold(x, y) ? base + 1 : base];
}

uint8_t shadeOf(Ramp r, double t) {
    return r[static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (r.count - 1)))];
}

void verticalGradient(Surface& s, int x0, int y0, int x1, int y1, Ramp r, double t0, double t1) {
    for (int y = y0; y <= y1; ++y) {
        const double t = y1 == y0 ? t0 : t0 + (t1 - t0) * (y - y0) / static_cast<double>(y1 - y0);
        for (int x = x0; x <= x1; ++x) s.set(x, y, ditheredShade(r, t, x, y));
    }
}

// A nonzero state never becomes zero, while zero would stay zero for good, hence the constructor's
// replacement of seed 0 by 1. State 1 is followed by 270369.
uint32_t Random::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

}  // namespace vork::pictures

namespace vork::pictures {

void shadedEllipse(Surface& s, double cx, double cy, double rx, double ry, Ramp r, int lo, int hi) {
    if (rx <= 0 || ry <= 0) return;
    const double hx = cx - rx * 0.35, hy = cy - ry * 0.45;
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny > 1.0) continue;
            const double dx = (x + 0.5 - hx) / rx, dy = (y + 0.5 - hy) / ry;
            // Distance is measured in radii from the highlight. The centre is about 0.57 away, so
            // t is about 0.61; the far rim is about 1.57 away and clamps to 0, which gives entry
            // lo.
            const double t = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy) / 1.45, 0.0, 1.0);
            const double pos = lo + (hi - lo) * t;
            const int base = static_cast<int>(std::floor(pos));
            s.set(x, y, r[pos - base > ditherThreshold(x, y) ? base + 1 : base]);
        }
    }
}

}  // namespace vork::pictures
