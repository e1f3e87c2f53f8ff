// The playfield's drawing: the backdrop with its plant stacks, the level,
// plant total and score numbers, the burning plants and the side markers on
// the ground strip. Each routine reads and updates the round's state.
#pragma once

#include "round/round_state.h"

namespace vork {

// Redraws BackdropPage (ground and standing columns) and copies it to
// WorkPage; BackdropPage stays the active page.
void composeBackdrop(RoundState& rs);

// LevelLabel and the level number onto WorkPage; shows it and waits 50 ticks.
void drawLevel(RoundState& rs);
// plantTotal = the standing plant segments; draws it beside PlantsLabel.
void drawPlantTotal(RoundState& rs);
// score += plantTotal (held at 32767); draws it beside ScoreLabel.
void drawScore(RoundState& rs);
// Every column of height 1..8 onto BackdropPage.
void drawPlantStacks(RoundState& rs);
// The current BurnFrame on every column at -1; burnFrame advances.
void drawBurningPlants(RoundState& rs);
// The four pairs of side markers rise one row; leaves colour 0 and WorkPage
// active.
void drawSideMarkers(RoundState& rs);

}  // namespace vork
