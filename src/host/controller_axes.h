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

// One axis of the stick: nearer its centre than `deadZonePercent` of the way
// to either end it reads as centred (a worn stick that rests a little off
// centre then rests at the centre, and recalibrating there finds it); further
// out it reads where it is, so the game's own thresholds stay where they were.
// 0 is no dead zone: the stick's own position always.
constexpr int16_t axisWithDeadZone(int16_t stick, uint8_t deadZonePercent) {
    const int32_t edge = int32_t{kAxisFullPositive} * deadZonePercent / 100;
    const int32_t distance = stick < 0 ? -int32_t{stick} : int32_t{stick};
    return distance <= edge ? int16_t{0} : stick;
}

}  // namespace vork
