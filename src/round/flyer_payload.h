// The Flyer's crossing after the last Drop, and the Payload it releases.
#pragma once

#include "round/round_state.h"

namespace vork {

// The Flyer enters each wave at x 265 and flies left as far as x 20, where
// it climbs out.
constexpr int16_t kFlyerStartX = 265;
constexpr int16_t kFlyerLeftEnd = 20;

// The drifting Payload stays within x 50..270. Its payloadY, once it is no
// longer waiting (0) or falling (above 0), says how it ended.
constexpr int16_t kPayloadMinX = 50;
constexpr int16_t kPayloadMaxX = 270;
constexpr int16_t kPayloadLanded = -1;
constexpr int16_t kPayloadDestroyed = -2;

// Released at y 15, it falls 3 a frame and lands in the frame in which it
// reaches the ground: the lowest it is ever drawn is the first step at or
// past kGroundY (192).
constexpr int16_t kPayloadReleaseY = 15;
constexpr int16_t kPayloadFall = 3;
constexpr int16_t kPayloadLowestY =
    kPayloadReleaseY +
    (kGroundY - kPayloadReleaseY + kPayloadFall - 1) / kPayloadFall * kPayloadFall;
static_assert(kPayloadLowestY == 192);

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
