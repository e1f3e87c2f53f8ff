// The one palette that all six pictures share. The title's palette is in force
// while the menu draws the sheet's pointer, and the splash is recoloured the
// moment the title loads, so every picture uses these same entries.
#pragma once

#include <array>
#include <cstdint>

namespace vork::pictures {

// Colours with a fixed job in the game.
namespace colour {
constexpr uint8_t kSky = 0;    // cleared pages, the playfield sky, see-through on the sheet
constexpr uint8_t kDropA = 5;  // the Drops flicker between these two
constexpr uint8_t kDropB = 7;
constexpr uint8_t kSeeThrough8 = 8;  // also see-through on the sheet; never drawn
constexpr uint8_t kWhite = 15;
}  // namespace colour

// A run of palette entries from dark to light.
struct Ramp {
    uint8_t first;
    uint8_t count;
    // Entry i of the ramp, held within it.
    uint8_t operator[](int i) const {
        if (i < 0) i = 0;
        if (i >= count) i = count - 1;
        return static_cast<uint8_t>(first + i);
    }
    uint8_t darkest() const { return first; }
    uint8_t lightest() const { return static_cast<uint8_t>(first + count - 1); }
};

namespace ramp {
constexpr Ramp kGrey{16, 16};
constexpr Ramp kDusk{32, 16};  // night sky down to a warm horizon
constexpr Ramp kGreen{48, 16};
constexpr Ramp kEarth{64, 16};
constexpr Ramp kFire{80, 16};
constexpr Ramp kViolet{96, 16};
constexpr Ramp kTeal{112, 16};
constexpr Ramp kGold{128, 16};
constexpr Ramp kRed{144, 16};
constexpr Ramp kSteel{160, 16};
constexpr Ramp kPink{176, 16};
constexpr Ramp kBlue{192, 16};
constexpr Ramp kNight{208, 32};  // long, smooth sky gradient
}  // namespace ramp

// 256 entries of red, green, blue, 8 bits each.
using Palette = std::array<uint8_t, 768>;
const Palette& sharedPalette();

}  // namespace vork::pictures
