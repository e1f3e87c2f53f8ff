// A 320 x 200 picture of colour indices and the drawing helpers the pictures
// are made with. Drawing goes through a Surface: a window onto the picture
// with its own origin, outside of which nothing is ever written, so a sprite
// drawn into its rectangle cannot spill onto its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/palette.h"

namespace vork::pictures {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;

struct Canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kPictureWidth * kPictureHeight, 0);
};

struct Point {
    double x, y;
};

class Surface {
public:
    // The whole canvas.
    explicit Surface(Canvas& canvas);
    // Columns left..left+width-1 and rows top..top+height-1 of the canvas,
    // addressed from (0, 0); the part outside the canvas is cut off.
    Surface(Canvas& canvas, int left, int top, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    void set(int x, int y, uint8_t c) {
        if (inside(x, y)) pixels_[index(x, y)] = c;
    }
    uint8_t get(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }

    // A smaller window inside this one.
    Surface sub(int left, int top, int width, int height) const;

private:
    Surface(uint8_t* pixels, int left, int top, int width, int height);
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(top_ + y) * kPictureWidth +
               static_cast<std::size_t>(left_ + x);
    }
    uint8_t* pixels_;
    int left_, top_, width_, height_;
};

void fill(Surface& s, uint8_t c);
void fillRect(Surface& s, int x0, int y0, int x1, int y1, uint8_t c);  // inclusive corners
void frameRect(Surface& s, int x0, int y0, int x1, int y1, uint8_t c);
void hline(Surface& s, int x0, int x1, int y, uint8_t c);
void vline(Surface& s, int x, int y0, int y1, uint8_t c);
void line(Surface& s, int x0, int y0, int x1, int y1, uint8_t c);
// Pixels whose centre lies inside the ellipse.
void fillEllipse(Surface& s, double cx, double cy, double rx, double ry, uint8_t c);
// Pixels whose centre lies inside the polygon (even-odd rule).
void fillPolygon(Surface& s, const std::vector<Point>& points, uint8_t c);
// A rectangle with its corners cut by `corner` pixels.
void fillRoundRect(Surface& s, int x0, int y0, int x1, int y1, int corner, uint8_t c);

// An ordered 4 x 4 dither threshold in 0..1, so that blends between two
// neighbouring ramp entries come out the same on every run.
double ditherThreshold(int x, int y);
// Ramp entry for t in 0..1 at (x, y), dithered between neighbouring entries.
uint8_t ditheredShade(Ramp r, double t, int x, int y);
// Ramp entry for t in 0..1, the nearest one, without dithering.
uint8_t shadeOf(Ramp r, double t);
// Rows y0..y1 of columns x0..x1 shaded from t0 at the top to t1 at the bottom.
void verticalGradient(Surface& s, int x0, int y0, int x1, int y1, Ramp r, double t0, double t1);

// A tiny deterministic random generator: the pictures are the same on every run.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t next();
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }
    double unit() { return (next() >> 8) / 16777216.0; }

private:
    uint32_t state_;
};

}  // namespace vork::pictures

namespace vork::pictures {

// A ball-like ellipse lit from the upper left: ramp entries lo (rim, away from
// the light) to hi (the highlight).
void shadedEllipse(Surface& s, double cx, double cy, double rx, double ry, Ramp r, int lo, int hi);

}  // namespace vork::pictures
