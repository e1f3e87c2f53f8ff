/*
 * Draws an integer as a left-aligned row of digit sprites, working from its decimal text rather
 * than by division.
 */
#include "display/numbers.h"

#include <string>

#include "display/sprite_atlas.h"

namespace vork {

namespace {

constexpr int16_t kFirstPlaceX = 200;
constexpr int16_t kPlaceStep = 20;

}  // namespace

void drawNumber(int value, int places, int16_t y, bool zeroAllowedFirst) {
    const std::string text = std::to_string(value);
    for (int p = 1; p <= places && p <= static_cast<int>(text.size()); ++p) {
        const char c = text[static_cast<size_t>(p - 1)];
        const char lowest = (p == 1 && !zeroAllowedFirst) ? '1' : '0';
        // A skipped character still uses up its place: -5 leaves x = 200 empty and draws 5 at x =
        // 220.
        if (c < lowest || c > '9') continue;
        drawSprite(digitSprite(c - '0'), static_cast<int16_t>(kFirstPlaceX + kPlaceStep * (p - 1)),
                   y);
    }
}

}  // namespace vork
