// The start of every round and the static part of the playfield.
#pragma once

#include "round/round_state.h"

namespace vork {

// Loads the sprite sheet, initialises the round, applies the command word,
// places Drop 1, composes the backdrop and shows level 1.
void setupRound(RoundState& rs);

// Redraws BackdropPage (ground and standing columns) and copies it to
// WorkPage; BackdropPage stays the active page.
void composeBackdrop(RoundState& rs);

}  // namespace vork
