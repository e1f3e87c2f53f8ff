// The pacing wait of the whole game, on the BIOS tick clock.
#pragma once

#include <cstdint>

namespace vork {

// Notes the low 16 bits of the tick count and returns once the count has
// advanced by n or more (16-bit difference, compared signed). n <= 0 returns
// at once, so a wait lasts between n - 1 and n tick periods.
void waitTicks(int16_t n);

}  // namespace vork
