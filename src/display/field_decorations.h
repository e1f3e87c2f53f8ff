// The game's drawing above the single sprite: the level, plant total and
// score numbers, the plant stacks of the backdrop, the burning plants and the
// side markers on the ground strip.
#pragma once

#include "round/round_state.h"

namespace vork {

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

// The digit rule of the three numbers: `value` as decimal text, one place
// every 20 pixels from x = 200 on row y, up to `places` places; place 1
// takes "0" only when zeroAllowedFirst.
void drawNumber(int value, int places, int16_t y, bool zeroAllowedFirst);

}  // namespace vork
