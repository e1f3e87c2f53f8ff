// The ground strip with its marker gauges, the Crosshair's edge markers, the
// aim mark and the menu pointer.
#include <cmath>

#include "pictures/sprites.h"

namespace vork::pictures {

namespace {

constexpr int kStripTop = 156;  // sheet row of the strip's first row

// Four glass tubes at x0, x0+4, x0+8, x0+12 in a metal housing from hx0 to
// hx1; the side markers rise through the tubes on rows 171 to 179.
void drawGauge(Surface& s, int hx0, int hx1, int x0) {
    const int top = 168 - kStripTop, bottom = 182 - kStripTop;
    fillRoundRect(s, hx0, top, hx1, bottom, 1, ramp::kSteel[6]);
    hline(s, hx0 + 1, hx1 - 1, top, ramp::kSteel[11]);
    vline(s, hx0, top + 1, bottom - 1, ramp::kSteel[9]);
    hline(s, hx0 + 1, hx1 - 1, bottom, ramp::kSteel[2]);
    vline(s, hx1, top + 1, bottom - 1, ramp::kSteel[3]);
    for (int i = 0; i < 4; ++i) {
        const int x = x0 + 4 * i;
        // dark walls, then the lit tube: colour 0 markers show up on it
        fillRect(s, x - 1, 170 - kStripTop, x + 1, 180 - kStripTop, ramp::kSteel[2]);
        for (int y = 170; y <= 180; ++y) {
            const double t = 0.95 - 0.45 * (y - 170) / 10.0;
            s.set(x, y - kStripTop, ditheredShade(ramp::kTeal, t, x, y));
        }
    }
    // little rivets
    s.set(hx0 + 1, top + 1, ramp::kSteel[13]);
    s.set(hx1 - 1, top + 1, ramp::kSteel[13]);
    s.set(hx0 + 1, bottom - 1, ramp::kSteel[4]);
    s.set(hx1 - 1, bottom - 1, ramp::kSteel[4]);
}

}  // namespace

void drawGroundStrip(Surface& s) {
    Random rnd(0x6A0D);
    const int w = s.width(), h = s.height();
    for (int x = 0; x < w; ++x) {
        // far ridge, near hills, meadow, grass edge, soil
        const double far = 9 + 4.0 * std::sin(x * 0.029 + 1.0) + 2.5 * std::sin(x * 0.083 + 0.5) +
                           1.2 * std::sin(x * 0.21 + 2.0);
        const double nearHill =
            19 + 3.0 * std::sin(x * 0.045 + 2.2) + 2.0 * std::sin(x * 0.113 + 1.3);
        for (int y = 0; y < h; ++y) {
            uint8_t c = 0;
            if (y >= 35) {
                const double t = 0.45 - 0.3 * (y - 35) / 8.0;
                c = ditheredShade(ramp::kEarth, t, x, y);
            } else if (y >= 27) {
                c = ditheredShade(ramp::kGreen, 0.1 + 0.14 * (y - 27) / 7.0, x, y);
            } else if (y >= nearHill) {
                c = ditheredShade(ramp::kViolet, 0.33 - 0.15 * (y - nearHill) / 8.0, x, y);
            } else if (y >= far) {
                c = ditheredShade(ramp::kViolet, 0.12 + 0.1 * (y - far) / 10.0, x, y);
            }
            s.set(x, y, c);
        }
        // a lighter rim along the top of each hill line
        const int fy = static_cast<int>(std::ceil(far)), ny = static_cast<int>(std::ceil(nearHill));
        if (fy < 27) s.set(x, fy, ramp::kViolet[4]);
        if (ny < 27) s.set(x, ny, ramp::kViolet[7]);
    }
    // the grass edge the plants stand on, with tufts
    for (int x = 0; x < w; ++x) {
        s.set(x, 35, ramp::kGreen[9 + (x * 7 % 3)]);
        s.set(x, 36, ramp::kGreen[6]);
        if (rnd.below(3) == 0) s.set(x, 34, ramp::kGreen[7 + rnd.below(3)]);
        if (rnd.below(9) == 0) s.set(x, 33, ramp::kGreen[6 + rnd.below(3)]);
    }
    // stones and crumbs in the soil
    for (int i = 0; i < 140; ++i) {
        const int x = rnd.below(w), y = 38 + rnd.below(6);
        s.set(x, y, ramp::kEarth[rnd.below(2) ? 8 : 2]);
        if (rnd.below(4) == 0) s.set(x + 1, y, ramp::kEarth[9]);
    }
    // a soil mound under each of the seven plant places
    for (int j = 0; j < 7; ++j) {
        const int px = 30 + 40 * j;
        for (int x = px - 3; x <= px + 27; ++x) {
            const double d = (x + 0.5 - (px + 12.5)) / 15.5;
            const int top = static_cast<int>(std::lround(33.4 + 2.2 * d * d));
            for (int y = top; y <= 35; ++y)
                s.set(x, y, ditheredShade(ramp::kEarth, 0.36 - 0.05 * (y - top), x, y));
            s.set(x, top, ramp::kEarth[8]);
        }
    }
    drawGauge(s, 0, 16, 2);
    drawGauge(s, 304, 319, 307);
}

void drawRowMarker(Surface& s) {
    // A bracket spanning the 16 rows of the hit square, pointing right.
    const int h = s.height();
    for (int y = 0; y < h; ++y) {
        s.set(0, y, ramp::kTeal[14]);
        s.set(1, y, ramp::kTeal[11]);
    }
    hline(s, 0, 3, 0, ramp::kTeal[13]);
    hline(s, 0, 3, h - 1, ramp::kTeal[10]);
    const int mid = h / 2;  // rows mid-1 and mid are the centre
    hline(s, 2, 2, mid - 2, ramp::kTeal[12]);
    hline(s, 2, 3, mid - 1, ramp::kTeal[15]);
    hline(s, 2, 4, mid, ramp::kTeal[15]);
    hline(s, 2, 3, mid + 1, ramp::kTeal[12]);
    hline(s, 2, 2, mid + 2, ramp::kTeal[10]);
}

void drawColumnMarker(Surface& s) {
    // A bar under the 16 columns of the hit square with an arrow up at its middle.
    const int w = s.width();
    hline(s, 0, w - 1, 4, ramp::kTeal[10]);
    hline(s, 0, w - 1, 3, ramp::kTeal[14]);
    s.set(0, 2, ramp::kTeal[13]);
    s.set(w - 1, 2, ramp::kTeal[13]);
    const int mid = w / 2;  // columns mid-1 and mid
    hline(s, mid - 3, mid + 2, 2, ramp::kTeal[12]);
    hline(s, mid - 2, mid + 1, 1, ramp::kTeal[14]);
    hline(s, mid - 1, mid, 0, ramp::kTeal[15]);
}

void drawAimMark(Surface& s, int frame) {
    const int w = s.width(), h = s.height();
    const int cx = w / 2, cy = h / 2;
    if (frame == 1) {
        // an open cross
        hline(s, 0, cx - 2, cy, ramp::kRed[12]);
        hline(s, cx + 2, w - 1, cy, ramp::kRed[12]);
        vline(s, cx, 0, cy - 2, ramp::kRed[12]);
        vline(s, cx, cy + 2, h - 1, ramp::kRed[12]);
        s.set(0, cy, ramp::kRed[9]);
        s.set(w - 1, cy, ramp::kRed[9]);
        s.set(cx, 0, ramp::kRed[9]);
        s.set(cx, h - 1, ramp::kRed[9]);
        s.set(cx, cy, colour::kWhite);
    } else {
        // four corner brackets closing in
        const uint8_t c = ramp::kGold[13];
        const int x0 = 1, x1 = w - 2, y0 = 0, y1 = h - 1;
        hline(s, x0, x0 + 2, y0, c);
        vline(s, x0, y0, y0 + 2, c);
        hline(s, x1 - 2, x1, y0, c);
        vline(s, x1, y0, y0 + 2, c);
        hline(s, x0, x0 + 2, y1, c);
        vline(s, x0, y1 - 2, y1, c);
        hline(s, x1 - 2, x1, y1, c);
        vline(s, x1, y1 - 2, y1, c);
        s.set(cx, cy, colour::kWhite);
        s.set(cx - 1, cy, ramp::kGold[10]);
        s.set(cx + 1, cy, ramp::kGold[10]);
        s.set(cx, cy - 1, ramp::kGold[10]);
        s.set(cx, cy + 1, ramp::kGold[10]);
    }
}

void drawMenuPointer(Surface& s) {
    // A solid arrowhead pointing right at the entry.
    static const char* const rows[] = {"##.....", "####...", "######.", "#######", "#######",
                                       "#######", "######.", "####...", "##....."};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x) {
            if (rows[y][x] != '#') continue;
            uint8_t c = ramp::kGold[static_cast<int>(14 - y * 1.2)];
            const bool edgeTop = y == 0 || rows[y - 1][x] != '#';
            const bool edgeRight = x == 6 || rows[y][x + 1] != '#';
            const bool edgeBottom = y == 8 || rows[y + 1][x] != '#';
            if (edgeTop) c = ramp::kGold[15];
            if (edgeBottom || (edgeRight && y > 4)) c = ramp::kGold[5];
            if (x == 0) c = ramp::kGold[7];
            s.set(x, y, c);
        }
}

}  // namespace vork::pictures
