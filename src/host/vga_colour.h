// The VGA's colour table holds 6-bit components; what reaches the screen is
// each one widened to 8 bits by its converter.
#pragma once

#include <cstdint>

namespace vork {

// A component as 8 bits: the table keeps only the low six bits, and 63
// becomes 255.
constexpr uint8_t expandComponent(uint8_t c) {
    c &= 0x3F;
    return static_cast<uint8_t>((c << 2) | (c >> 4));
}

}  // namespace vork
