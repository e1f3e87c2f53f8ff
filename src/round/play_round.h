#pragma once

namespace vork {

// One round, from setup to the round-over screen; returns to the title menu.
void playRound();

}  // namespace vork
