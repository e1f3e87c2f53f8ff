// One round's frames, each paced by one BIOS clock tick.
#pragma once

#include "round/round_state.h"

namespace vork {

// One frame, all of its steps in order. True when the round ends after it
// (the round is lost, or Esc is held).
bool runFrame(RoundState& rs);

// Runs frames until one ends the round; checks the state's ranges after each
// when checking is on.
void runFrameLoop(RoundState& rs);

}  // namespace vork
