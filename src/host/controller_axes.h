// Joystick 1's axes from a controller's stick and its d-pad (or hat), the
// same on every back end.
#pragma once

#include <cstdint>

namespace vork {

constexpr int16_t kAxisFullNegative = -32768;  // all the way left, or up
constexpr int16_t kAxisFullPositive = 32767;   // all the way right, or down

// One axis: the d-pad held one way wins over the stick and stands for it
// pushed all the way; held neither way, or both ways at once (a pad rocked
// across), it says nothing and the stick's own position counts.
constexpr int16_t axisWithPad(int16_t stick, bool padNegative, bool padPositive) {
    if (padNegative == padPositive) return stick;
    return padNegative ? kAxisFullNegative : kAxisFullPositive;
}

}  // namespace vork
