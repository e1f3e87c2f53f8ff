// The game's four sound effects. Callers test soundOn first.
#pragma once

#include "sound/tone_player.h"

namespace vork {

extern ToneSequence toneSequence;  // the one shared buffer, never cleared

void PlantLostSound();
void ShotSound();
void PayloadLandedSound();
void RoundOverSound();

}  // namespace vork
