// The Flyer's crossing after the last Drop, and the Payload it releases.
#pragma once

#include "round/round_state.h"

namespace vork {

// The frame's Payload step: release under the Flyer, fall with its drift,
// and the landing that loses the round.
void movePayload(RoundState& rs);
// A falling Payload whose lower-left corner lies in the Shot's hit square is
// destroyed.
void shotHitsPayload(RoundState& rs);
// One step of the Flyer: drawn where the last step left it, then moved.
void stepFlyer(RoundState& rs);

// payloadX = random(300), drawn again until it lies in 51..269.
void choosePayloadX(RoundState& rs);

}  // namespace vork
