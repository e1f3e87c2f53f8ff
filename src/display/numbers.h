// The game's numbers drawn with digit sprites.
#pragma once

#include <cstdint>

namespace vork {

// The digit rule of the game's numbers: `value` as decimal text, one place
// every 20 pixels from x = 200 on row y, up to `places` places; place 1
// takes "0" only when zeroAllowedFirst. Nothing is erased first.
void drawNumber(int value, int places, int16_t y, bool zeroAllowedFirst);

}  // namespace vork
