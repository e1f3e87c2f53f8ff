// The start of every round.
#pragma once

#include "round/round_state.h"

namespace vork {

// Loads the sprite sheet, initialises the round, applies the command word,
// places Drop 1, composes the backdrop and shows level 1.
void setupRound(RoundState& rs);

// Puts the wave's moving parts at their start: no Shot in play, Drop 1 to
// come, the Flyer at (265, 1), the Payload waiting. The round's start and
// every new wave share it; each then places the Shot and the rest itself.
void resetWaveParts(RoundState& rs);

}  // namespace vork
