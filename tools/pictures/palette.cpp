/*
 * Builds the shared table of 256 colours: sixteen fixed ones first, then the ramps, each blended
 * from a few key colours. build fills a local table through put and fillRamp, and sharedPalette
 * runs it once and hands out the result. The ramps' places come from their Ramp constants, which
 * do not overlap, so the order of the fills does not matter.
 */
#include "pictures/palette.h"

#include <cmath>
#include <initializer_list>

namespace vork::pictures {

namespace {

// Plain ints, so that a blend can form a negative difference between two keys.
struct Rgb {
    int r, g, b;
};

// The casts do not clamp, so each part must be 0 to 255 and index must be 0 to 255 as well.
void put(Palette& p, int index, Rgb c) {
    p[index * 3 + 0] = static_cast<uint8_t>(c.r);
    p[index * 3 + 1] = static_cast<uint8_t>(c.g);
    p[index * 3 + 2] = static_cast<uint8_t>(c.b);
}

// Spreads the key colours evenly over the ramp and blends between them.
void fillRamp(Palette& p, Ramp ramp, std::initializer_list<Rgb> keys) {
    const Rgb* k = keys.begin();
    // At least two keys are needed, because the blend reads both k[s] and k[s + 1].
    const int segments = static_cast<int>(keys.size()) - 1;
    for (int i = 0; i < ramp.count; ++i) {
        const double t = ramp.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.count - 1);
        const double pos = t * segments;
        int s = static_cast<int>(pos);
        // The last entry lands on pos == segments. Stepping back one segment makes f 1, which
        // gives the last key and keeps k[s + 1] inside the list.
        if (s >= segments) s = segments - 1;
        const double f = pos - s;
        // For kGreen, five keys and i = 4 give pos = 4 / 15 * 4, about 1.07, so s = 1 and f is
        // about 0.07. Red is then 20 + 20 * f, rounded to 21.
        auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
        put(p, ramp.first + i,
            {mix(k[s].r, k[s + 1].r), mix(k[s].g, k[s + 1].g), mix(k[s].b, k[s + 1].b)});
    }
}

Palette build() {
    // The braces zero the table; entries 240 to 255 are not set below and stay black.
    Palette p{};
    // The sixteen base colours.
    const Rgb base[16] = {
        {6, 6, 14},       // 0: near-black sky
        {16, 20, 48},     // 1: dark navy
        {30, 110, 40},    // 2: green
        {30, 140, 150},   // 3: teal
        {170, 30, 30},    // 4: red
        {255, 236, 72},   // 5: bright yellow, a Drop
        {120, 72, 32},    // 6: brown
        {110, 235, 255},  // 7: bright cyan, a Drop
        {6, 6, 14},       // 8: see-through on the sheet, same as 0
        {80, 120, 255},   // 9: light blue
        {110, 230, 90},   // 10: light green
        {150, 245, 245},  // 11: light cyan
        {255, 100, 90},   // 12: light red
        {240, 110, 240},  // 13: light magenta
        {255, 210, 90},   // 14: yellow-orange
        {255, 255, 255},  // 15: white
    };
    for (int i = 0; i < 16; ++i) put(p, i, base[i]);

    fillRamp(p, ramp::kGrey, {{10, 10, 16}, {250, 250, 255}});
    fillRamp(
        p, ramp::kDusk,
        {{8, 8, 24}, {22, 18, 62}, {56, 30, 96}, {120, 50, 112}, {205, 92, 110}, {255, 172, 112}});
    fillRamp(p, ramp::kGreen,
             {{8, 30, 12}, {20, 72, 26}, {40, 132, 40}, {112, 200, 62}, {220, 255, 150}});
    fillRamp(p, ramp::kEarth,
             {{22, 13, 8}, {62, 37, 21}, {112, 72, 41}, {162, 112, 66}, {222, 182, 122}});
    fillRamp(p, ramp::kFire,
             {{44, 6, 4},
              {142, 22, 10},
              {222, 72, 12},
              {255, 152, 24},
              {255, 230, 92},
              {255, 255, 224}});
    fillRamp(p, ramp::kViolet,
             {{14, 10, 30}, {34, 22, 60}, {62, 42, 102}, {102, 82, 152}, {172, 152, 212}});
    fillRamp(p, ramp::kTeal,
             {{6, 24, 32}, {10, 50, 70}, {20, 100, 130}, {60, 172, 202}, {182, 242, 255}});
    fillRamp(p, ramp::kGold,
             {{52, 22, 4}, {132, 62, 10}, {212, 132, 22}, {255, 202, 62}, {255, 246, 182}});
    fillRamp(p, ramp::kRed,
             {{42, 4, 10}, {112, 12, 22}, {202, 32, 42}, {255, 92, 92}, {255, 202, 202}});
    fillRamp(p, ramp::kSteel,
             {{16, 20, 28}, {52, 62, 78}, {102, 116, 136}, {172, 186, 206}, {242, 246, 255}});
    fillRamp(p, ramp::kPink,
             {{42, 6, 32}, {112, 22, 82}, {202, 52, 152}, {255, 122, 212}, {255, 222, 246}});
    fillRamp(p, ramp::kBlue,
             {{4, 10, 40}, {12, 42, 112}, {32, 92, 202}, {102, 172, 255}, {222, 242, 255}});
    // Seven keys over 32 entries leave about five entries to each blend.
    fillRamp(p, ramp::kNight,
             {{6, 6, 16},
              {10, 10, 32},
              {22, 16, 56},
              {48, 24, 80},
              {96, 36, 92},
              {168, 64, 88},
              {232, 120, 84}});
    return p;
}

}  // namespace

const Palette& sharedPalette() {
    // Built on the first call and kept from then on. C++ makes this initialisation thread-safe,
    // and callers share the one read-only object.
    static const Palette palette = build();
    return palette;
}

}  // namespace vork::pictures
