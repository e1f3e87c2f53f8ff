// Where the icon's parts sit, shared by the pixel drawing and the SVG so that
// both show the same picture. Positions are fractions of the tile, (0, 0) at
// its top-left, (1, 1) at its bottom-right.
#pragma once

#include <cmath>

namespace vork::pictures::icon_layout {

// A point or a direction on the tile.
struct Vec {
    double x, y;
};

// The tile inside the icon: a margin on every side (none at the smallest
// sizes, where every pixel counts) and rounded corners.
constexpr double kMargin = 1.0 / 16;
constexpr int kMarginFromSize = 32;  // sizes below this fill the whole square
constexpr double kCornerRadius = 0.17;

// The sky: the Night ramp from this far down it at the top to this far at
// the bottom of the tile.
constexpr double kSkyTop = 0.04, kSkyBottom = 0.78;

// The Flyer, its sprite's pixels square: its left edge, top and width.
constexpr double kFlyerLeft = 0.07, kFlyerTop = 0.035, kFlyerWidth = 0.86;

// The plant: its top piece and one segment under it, standing on the grass.
constexpr double kPlantCentre = 0.5, kPlantWidth = 0.44;
constexpr double kGrassTop = 0.86, kEarthTop = 0.895;

// The hills' ridge above the grass.
inline double hillTop(double x) {
    return 0.72 + 0.045 * std::sin(x * 6.3 + 0.7) + 0.02 * std::sin(x * 17.0 + 2.0);
}

// Stars, only where the sky shows and the icon is large enough for them.
struct Star {
    double x, y;
};
constexpr Star kStars[] = {{0.13, 0.11}, {0.88, 0.09}, {0.08, 0.52}, {0.91, 0.47},
                           {0.24, 0.63}, {0.79, 0.66}, {0.67, 0.55}, {0.33, 0.48}};
constexpr int kStarsFromSize = 32;

}  // namespace vork::pictures::icon_layout
