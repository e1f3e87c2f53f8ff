// The square that a Shot (and the Crosshair's aim) acts on: 16 pixels on a
// side, its lower-left corner at the position, bounds included.
#pragma once

#include <cstdint>

namespace vork {

constexpr int16_t kHitSpan = 15;

constexpr bool insideHitSquare(int16_t x, int16_t y, int16_t squareX, int16_t squareY) {
    return squareY - kHitSpan <= y && y <= squareY && squareX <= x && x <= squareX + kHitSpan;
}

}  // namespace vork
