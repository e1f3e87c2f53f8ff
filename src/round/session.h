// Values that outlive a round, kept for the whole run of the program.
#pragma once

#include <cstdint>

namespace vork {

struct Session {
    int16_t sessionBest = 0;  // highest round score of this run
    int16_t soundOn = 1;      // 1: effects are started, 2: they are not
    int16_t joystickOn = 0;   // 1: the stick's position steers
    uint8_t joystickKey = 0;  // last joystickKeys(1) reading
    uint8_t joystickDirection = 0;
};

extern Session session;

}  // namespace vork
