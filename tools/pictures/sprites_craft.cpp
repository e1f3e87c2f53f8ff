// The Flyer, its Payload and the Shot's burst.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/sprites.h"

namespace vork::pictures {

namespace {}

// Layers go from back to front: glow, lower hull, disc, rim, dome. Each covers part of the one
// before, so the order matters. The centre, left + 23.5, is the middle of pixel column left + 23,
// which makes the 47 columns symmetric.
void drawFlyer(Surface& s, int left, int frame) {
    const double cx = left + 23.5;
    // engine glow under the hull, brighter in frame 2
    const int glow = frame == 1 ? 9 : 12;
    // The outer glow uses entry 5 in frame 1 and 8 otherwise; the core stays at 15.
    fillEllipse(s, cx, 16.6, 7.5, 2.6, ramp::kFire[glow - 4]);
    fillEllipse(s, cx, 16.3, 4.5, 1.8, ramp::kFire[glow]);
    fillEllipse(s, cx, 16.0, 2.0, 1.0, ramp::kFire[15]);
    // lower hull
    for (int y = 11; y <= 15; ++y)
        for (int x = left + 4; x <= left + 43; ++x) {
            // Pixel centres are scaled so that the ellipse becomes a unit circle; anything beyond
            // 1 is left as it was. The disc is cut out the same way.
            const double nx = (x + 0.5 - cx) / 17.5, ny = (y + 0.5 - 11.5) / 4.2;
            if (nx * nx + ny * ny > 1.0) continue;
            s.set(x, y, shadeOf(ramp::kSteel, 0.40 - 0.22 * ny + 0.06 * nx));
        }
    // the wide disc
    for (int y = 6; y <= 12; ++y)
        for (int x = left; x <= left + 46; ++x) {
            const double nx = (x + 0.5 - cx) / 23.5, ny = (y + 0.5 - 10.0) / 3.6;
            if (nx * nx + ny * ny > 1.0) continue;
            // Falls from 0.86 at the disc's top edge towards 0.44 at its bottom edge, and by up to
            // 0.3 more towards the left and right ends.
            const double t = 0.86 - 0.42 * (ny + 1) / 2 - 0.3 * nx * nx;
            s.set(x, y, shadeOf(ramp::kSteel, t));
        }
    // rim band with lights that chase from frame to frame
    for (int x = left + 2; x <= left + 44; ++x) {
        const double nx = (x + 0.5 - cx) / 23.5;
        if (std::fabs(nx) > 0.96) continue;
        s.set(x, 11, ramp::kSteel[3]);
        s.set(x, 12, ramp::kSteel[2]);
    }
    for (int i = 0; i < 7; ++i) {
        const int x = left + 5 + 6 * i;
        // Frame 1 lights the odd lamps, three of seven, and frame 2 the even ones, four of seven,
        // so alternating the frames makes them blink in turn.
        const bool lit = (i + frame) % 2 == 0;
        s.set(x, 11, lit ? ramp::kGold[15] : ramp::kRed[5]);
        s.set(x + 1, 11, lit ? ramp::kGold[12] : ramp::kRed[4]);
    }
    // the glass dome with a pilot's glow inside
    for (int y = 0; y <= 8; ++y)
        for (int x = left + 13; x <= left + 34; ++x) {
            const double nx = (x + 0.5 - cx) / 10.0, ny = (y + 0.5 - 8.0) / 7.5;
            // The y > 7 test cuts the dome off flat, where the steel line drawn on row 7 below
            // becomes its foot.
            if (nx * nx + ny * ny > 1.0 || y > 7) continue;
            const double t = 0.35 + 0.4 * (1 - (ny + 1) / 2) - 0.2 * std::fabs(nx);
            s.set(x, y, shadeOf(ramp::kBlue, t));
        }
    fillEllipse(s, cx + 1, 5.6, 2.6, 2.3, ramp::kGreen[8]);
    // The cast drops the half, giving columns left + 23 and left + 25, one on either side of the
    // green glow's middle column.
    s.set(static_cast<int>(cx), 5, colour::kWhite);
    s.set(static_cast<int>(cx) + 2, 5, colour::kWhite);
    // dome highlight
    s.set(left + 18, 3, ramp::kBlue[15]);
    s.set(left + 19, 2, ramp::kBlue[15]);
    s.set(left + 20, 2, ramp::kBlue[13]);
    s.set(left + 17, 4, ramp::kBlue[13]);
    hline(s, left + 14, left + 33, 7, ramp::kSteel[12]);
}

void drawPayload(Surface& s) {
    // tail fins at the top
    const uint8_t fin = ramp::kSteel[9], finDark = ramp::kSteel[5];
    // The fins mirror each other about x = 5.5, the body's axis. They come before the body, which
    // covers their inner lower ends.
    fillPolygon(s, {{1, 0}, {4, 3.5}, {4, 6}, {1, 3}}, fin);
    fillPolygon(s, {{10, 0}, {7, 3.5}, {7, 6}, {10, 3}}, finDark);
    fillRect(s, 4, 0, 6, 4, ramp::kSteel[7]);
    hline(s, 4, 6, 0, ramp::kSteel[12]);
    // body, nose down
    shadedEllipse(s, 5.5, 9.0, 4.6, 5.9, ramp::kRed, 4, 14);
    // a warning band round the middle
    for (int x = 1; x <= 9; ++x) s.set(x, 8, (x % 2) ? ramp::kGold[13] : ramp::kGold[9]);
    s.set(3, 5, ramp::kRed[15]);
    s.set(4, 5, ramp::kRed[14]);
}

// In a 17-row sprite the hit square takes rows 1 to 16 and columns 0 to 15, which puts its centre
// at (8, 9). Each pixel picks its shade from its distance and angle to that point; -1 means it is
// not drawn, so the background shows through.
void drawShot(Surface& s, int frame) {
    // The burst sits at the middle of the 16 x 16 hit square, whose lower-left
    // pixel is the sprite's lower-left pixel.
    const double cx = 8.0, cy = 9.0;
    // Seeded from the frame number, so a frame looks the same each time it is drawn. Only frame 3
    // takes numbers from it, and adding or reordering draws there changes its sparks.
    Random rnd(0x5A07 + frame);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            const double rays = std::pow(std::fabs(std::cos(a * 4.0)), 6.0);  // eight spikes
            int shade = -1;
            if (frame == 1) {
                if (r < 2.2)
                    shade = 15;
                else if (r < 3.6)
                    shade = 13;
                else if (r < 3.0 + 4.0 * rays)
                    shade = 11;
            } else if (frame == 2) {
                // The fireball's edge ripples between 4.6 and 6.2 in five lobes. Shades inside it
                // start at 9 and rise inwards: with the edge at 6.2, a pixel at distance 4.0 gets
                // 9 + int(2.64) = 11.
                const double edge = 5.4 + 0.8 * std::sin(a * 5.0 + 1.0);
                if (r < 2.4)
                    shade = 15;
                else if (r < 4.0)
                    shade = 13;
                else if (r < edge)
                    shade = 9 + static_cast<int>((edge - r) * 1.2);
                else if (r < edge + 3.2 * rays)
                    shade = 10;
            } else {
                // a broken ring of embers and smoke, thinning out
                const double ring = 6.6 + 0.7 * std::sin(a * 6.0 + 0.5);
                // The sine of nine times the angle drops below -0.55 nine times per turn, which
                // breaks the ring into nine pieces. Their shades vary from 6 to 10.
                if (std::fabs(r - ring) < 1.1 && std::sin(a * 9.0) > -0.55)
                    shade = 6 + static_cast<int>(std::fabs(std::sin(a * 3.0)) * 4);
                else if (r < 2.5 && ((x + y) % 2 == 0))
                    shade = 8;
            }
            if (shade >= 0) s.set(x, y, ramp::kFire[std::clamp(shade, 0, 15)]);
        }
    if (frame == 3) {
        // smoke puffs and flying sparks
        for (int i = 0; i < 10; ++i) {
            // Ten sparks stand 36 degrees apart, each nudged a little so that the circle looks
            // uneven.
            const double a = i * 2 * std::numbers::pi / 10 + rnd.unit() * 0.4;
            const double r = 8.3 + rnd.unit() * 1.2;
            const int x = static_cast<int>(cx + r * std::cos(a)),
                      y = static_cast<int>(cy + r * std::sin(a));
            // Numbers 0, 3, 6 and 9 are grey smoke, the other six are fire.
            s.set(x, y, i % 3 ? ramp::kFire[12] : ramp::kGrey[8]);
        }
        for (int i = 0; i < 6; ++i) {
            const double a = rnd.unit() * 2 * std::numbers::pi, r = 3.0 + rnd.unit() * 2.0;
            s.set(static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a)),
                  ramp::kGrey[6]);
        }
    }
}

}  // namespace vork::pictures
