/*
 * Plays one round on the shared roundState: setup, frames until one ends it, then the ending.
 */
#include "round/play_round.h"

#include "round/frame_loop.h"
#include "round/round_end.h"
#include "round/round_setup.h"
#include "round/round_state.h"

namespace vork {

void playRound() {
    setupRound(roundState);
    runFrameLoop(roundState);
    endRound(roundState);
}

}  // namespace vork
