// The Drops of a wave and the plant columns they destroy.
#pragma once

#include "round/round_state.h"

namespace vork {

// The frame's release: while fewer than 20 are out, the next Drop comes with
// odds 1 / spawnOdds.
void releaseStep(RoundState& rs);
// Places Drop number dropsReleased at its start position; reseeds first.
void releaseDrop(RoundState& rs);
// Drops at the ground disappear and destroy a standing column under them.
void landDrops(RoundState& rs);
// Draws every active Drop on WorkPage, then moves it one step.
void moveDrops(RoundState& rs);
// Removes every Drop inside the Shot's hit square.
void shotHitsDrops(RoundState& rs);

// The column whose ground band (26 pixels from its left edge) holds x, or 0.
int plantColumnAt(int16_t x);

}  // namespace vork
