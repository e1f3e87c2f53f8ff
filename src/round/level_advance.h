// The end of a wave: the tally, the harder next wave and the grown plants.
#pragma once

#include "round/round_state.h"

namespace vork {

// The Flyer has climbed out at the left end, no Drop is active and the
// Payload was shot.
bool waveCleared(const RoundState& rs);
// True while at least one column stands (height 1 or more).
bool anyPlantStands(const RoundState& rs);

// Shows the tally (wave banner, plant total, score), resets the wave, raises
// the difficulty, grows the plants, raises the level and recomposes the
// backdrop.
void advanceLevel(RoundState& rs);

}  // namespace vork
