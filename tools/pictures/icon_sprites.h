// The shapes of three of the sheet's sprites, the Flyer, the plant's top and
// a plant segment, as functions of a point in the sprite's own pixel units
// (x across, y down, the sprite's top-left at 0, 0), so that the icon can
// draw them at any size. They follow the sprite drawings shape for shape and
// shade for shade.
#pragma once

#include <cstdint>

namespace vork::pictures {

// What a sprite shows at a point: a ramp position to shade with (the caller
// dithers it at its pixel), or nothing.
struct SpriteSample {
    bool shown = false;
    uint8_t colour = 0;  // when there is no ramp to shade
    // A ramp and a position 0..count-1 on it; count 0 means `colour` as it is.
    uint8_t rampFirst = 0, rampCount = 0;
    double position = 0;
};

constexpr double kFlyerWidth = 47, kFlyerHeight = 19;
constexpr double kPlantWidth = 25, kPlantPieceHeight = 13;

// x, y are the point's position, as the sprite drawing's pixel centres
// (x + 0.5, y + 0.5) are.
SpriteSample flyerAt(double x, double y, int frame);
SpriteSample plantTopAt(double x, double y);
SpriteSample plantSegmentAt(double x, double y, bool leafLeft);

// The stalk's half width in plant units and its centre column.
constexpr double kStalkCentre = 12.5, kStalkHalfWidth = 2.5;

}  // namespace vork::pictures
