/*
 * Brings the shared round state to its starting values and puts the first picture together. The
 * values come first and the drawing last, because the backdrop and the level number are drawn from
 * them. resetWaveParts covers only what a new wave also resets, so score, level, plants and speeds
 * belong to setupRound alone.
 */
#include "round/round_setup.h"

#include "display/display.h"
#include "display/pcx_file.h"
#include "display/picture_files.h"
#include "display/sprite_atlas.h"
#include "round/command_word.h"
#include "round/controls.h"
#include "round/drops.h"
#include "round/flyer_payload.h"
#include "round/playfield.h"
#include "round/random.h"

namespace vork {

namespace {

// Indexed 1..4 like sideMarkerY; the leading 0 fills slot 0, which the copying loop skips.
constexpr int16_t kSideMarkerStart[kSideMarkerCount + 1] = {0, 179, 172, 177, 175};

}  // namespace

void setupRound(RoundState& rs) {
    setActivePage(SheetPage);
    setVisualPage(VisiblePage);
    showPcxFile(kSpriteSheetPicture, 0);

    resetWaveParts(rs);
    rs.crosshairX = kCrosshairMinX;  // the bottom left of its range
    rs.crosshairY = kCrosshairMaxY;
    rs.score = 0;
    for (int i = 1; i <= kSideMarkerCount; ++i) rs.sideMarkerY[i] = kSideMarkerStart[i];
    rs.shotX = 0;
    rs.shotY = 0;

    reseedRandom();
    choosePayloadX(rs);

    rs.dropSpeed = 2;
    rs.spawnOdds = 15;
    // One command word can match at most one of these tests, so the defaults of 2 and 15 stand
    // unless it is a speed word. ZOTH also raises the release odds from 1 in 15 to 1 in 5.
    if (commandWordIs("MOSK")) rs.dropSpeed = 1;
    if (commandWordIs("FLUMEX")) rs.dropSpeed = 4;
    if (commandWordIs("ZOTH")) {
        rs.dropSpeed = 5;
        rs.spawnOdds = 5;
    }

    rs.level = 1;
    // Clears Drops left from an earlier round. This has to come before releaseDrop, or Drop 1
    // would be wiped out again.
    for (int i = 1; i <= kDropCount; ++i) rs.dropY[i] = 0;

    int16_t startHeight = 1;
    if (commandWordIs("PELDA")) startHeight = 8;
    if (commandWordIs("QUIB")) startHeight = 4;
    for (int j = 1; j <= kPlantCount; ++j) rs.plantHeight[j] = startHeight;

    releaseDrop(rs);
    composeBackdrop(rs);
    drawLevel(rs);
}

void resetWaveParts(RoundState& rs) {
    rs.roundOver = false;
    rs.aimFrame = 1;
    rs.shotPhase = 0;
    rs.dropColorPhase = 1;
    rs.dropsReleased = 1;
    rs.burnFrame = 1;
    rs.flyerFrame = 1;
    rs.flyerX = kFlyerStartX;
    rs.flyerY = 1;
    rs.flyerStep = 1;
    rs.payloadY = 0;
}

}  // namespace vork
