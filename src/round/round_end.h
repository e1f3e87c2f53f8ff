// After the last frame: the best score of the run, the round-over screen with
// its sound, and the pause before the title menu.
#pragma once

#include "round/round_state.h"

namespace vork {

void endRound(RoundState& rs);

}  // namespace vork
