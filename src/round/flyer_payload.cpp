/*
 * Runs the end of a wave, in which the Flyer crosses to the left and the Payload falls from it at
 * an x drawn beforehand. The value of payloadY doubles as the Payload's state, so the routines
 * test and set it instead of a separate flag. In a frame movePayload comes before stepFlyer, so
 * the release goes by the place the Flyer was last moved to. A landing ends the round, while a hit
 * is one of the conditions waveCleared waits for.
 */
#include "round/flyer_payload.h"

#include "display/sprite_atlas.h"
#include "round/hit_square.h"
#include "round/random.h"
#include "round/session.h"
#include "sound/sound_effects.h"

namespace vork {

namespace {

constexpr int16_t kPayloadDrift = 5;

constexpr int16_t kFlyerStepX = 5;
constexpr int16_t kFlyerStepY = 2;
constexpr int16_t kDescendingSteps = 10;  // steps 1..9 descend
constexpr int16_t kFlyerAtLeftEnd = 100;

}  // namespace

void choosePayloadX(RoundState& rs) {
    do {
        rs.payloadX = random(300);
    } while (!(rs.payloadX > kPayloadMinX && rs.payloadX < kPayloadMaxX));
}

void movePayload(RoundState& rs) {
    // The fall below runs in the same call, so a released Payload is first drawn at y 18.
    if (rs.dropsReleased == kDropCount && rs.payloadY == 0 && rs.flyerX <= rs.payloadX)
        rs.payloadY = kPayloadReleaseY;

    if (rs.payloadY > 0) {
        rs.payloadY = static_cast<int16_t>(rs.payloadY + kPayloadFall);
        if (random(2) == 0) {
            rs.payloadX = static_cast<int16_t>(rs.payloadX + kPayloadDrift);
        } else {
            rs.payloadX = static_cast<int16_t>(rs.payloadX - kPayloadDrift);
        }
        if (rs.payloadX < kPayloadMinX) rs.payloadX = kPayloadMinX;
        if (rs.payloadX > kPayloadMaxX) rs.payloadX = kPayloadMaxX;
        drawSprite(Sprite::PayloadSprite, rs.payloadX, rs.payloadY);
    }

    if (rs.payloadY >= kGroundY) rs.payloadY = kPayloadLanded;
    if (rs.payloadY == kPayloadLanded) {
        rs.roundOver = true;
        drawSprite(Sprite::RoundOverBanner, 60, 100);
        if (session.soundOn == 1) PayloadLandedSound();
    }
}

// The caller must make sure that the Payload is falling: a waiting one, at y 0, would count as hit
// by a Shot at y 15.
void shotHitsPayload(RoundState& rs) {
    if (insideHitSquare(rs.payloadX, rs.payloadY, rs.shotX, rs.shotY))
        rs.payloadY = kPayloadDestroyed;
}

void stepFlyer(RoundState& rs) {
    if (rs.flyerFrame == 1) {
        drawSprite(Sprite::FlyerFrame1, rs.flyerX, rs.flyerY);
    } else {
        drawSprite(Sprite::FlyerFrame2, static_cast<int16_t>(rs.flyerX + 2), rs.flyerY);
    }
    rs.flyerFrame = static_cast<int16_t>(rs.flyerFrame == 1 ? 2 : 1);

    if (rs.flyerStep < kDescendingSteps) rs.flyerY = static_cast<int16_t>(rs.flyerY + kFlyerStepY);
    ++rs.flyerStep;

    if (rs.flyerX > kFlyerLeftEnd) rs.flyerX = static_cast<int16_t>(rs.flyerX - kFlyerStepX);

    // This also runs in the step that reaches x 20. From y 19 the climb goes 17, 15 and so on down
    // to 1, which becomes 0, and the counter is held at 100, past the descending steps.
    if (rs.flyerX <= kFlyerLeftEnd) {
        rs.flyerStep = kFlyerAtLeftEnd;
        rs.flyerY = static_cast<int16_t>(rs.flyerY - kFlyerStepY);
        if (rs.flyerY < 2) rs.flyerY = 0;
    }
}

}  // namespace vork
