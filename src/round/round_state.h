// Everything one round knows. Re-initialised at the start of every round;
// the arrays keep the game's 1-based numbering, index 0 is unused.
#pragma once

#include <cstdint>

namespace vork {

constexpr int kPlantCount = 7;
constexpr int kDropCount = 20;
constexpr int kSideMarkerCount = 4;

struct RoundState {
    int16_t crosshairX;                         // 25..280, left edge of the hit square
    int16_t crosshairY;                         // 15..155, bottom edge of the hit square
    int16_t plantHeight[kPlantCount + 1];       // -1 burning, 0 gone, 1..8 standing
    int16_t aimFrame;                           // 1, 2
    int16_t shotPhase;                          // 0 ready, 1..9 the Shot's age
    int16_t shotX;                              // -1, 25..280, 0
    int16_t shotY;                              // -1, 15..155, 0; (-1, -1) once spent
    int16_t dropX[kDropCount + 1];              // 0..318
    int16_t dropY[kDropCount + 1];              // 0 inactive, 1..199
    int16_t dropColorPhase;                     // 1: colour 5, 2: colour 7
    int16_t dropsReleased;                      // 1..20
    int16_t dropSpeed;                          // 1..10 pixels per frame on each axis
    int16_t spawnOdds;                          // 1.., a release has odds 1 / spawnOdds
    int16_t burnFrame;                          // 1..3
    int16_t flyerX;                             // 20..265
    int16_t flyerY;                             // 0..19
    int16_t flyerFrame;                         // 1, 2
    int16_t flyerStep;                          // 1..49, then 100 at the left end
    bool roundOver;                             // the round is lost
    int16_t level;                              // 1..
    int16_t plantTotal;                         // 0..56, the latest tally
    int16_t score;                              // 0..32767
    int16_t sideMarkerY[kSideMarkerCount + 1];  // 171..179
    int16_t payloadX;                           // 50..270
    int16_t payloadY;  // -2 destroyed, -1 landed, 0 waiting, 15..192 falling
};

extern RoundState roundState;

// Left edge of plant column j (1..7), the x of its sprites' lower-left pixel.
constexpr int16_t plantX(int j) { return static_cast<int16_t>(30 + 40 * (j - 1)); }

// The ground row: a Drop at this row or below has landed, and every plant
// sprite has its lower edge here.
constexpr int16_t kGroundY = 190;

}  // namespace vork
