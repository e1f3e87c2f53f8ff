/*
 * Runs a wave's drops, numbered from 1, with dropY 0 marking one that is not in play. Each frame
 * releases, lands, moves and then tests against the shot, so a drop that has just reached the
 * ground can still be shot before the next frame lands it.
 */
#include "round/drops.h"

#include "display/display.h"
#include "round/hit_square.h"
#include "round/playfield.h"
#include "round/random.h"
#include "round/session.h"
#include "sound/sound_effects.h"

namespace vork {

namespace {

constexpr int kLeftHandDrops = 10;

}  // namespace

int plantColumnAt(int16_t x) {
    for (int j = 1; j <= kPlantCount; ++j)
        if (x >= plantX(j) && x <= plantX(j) + 25) return j;
    return 0;
}

void releaseStep(RoundState& rs) {
    if (rs.dropsReleased < kDropCount && random(rs.spawnOdds) == 0) {
        ++rs.dropsReleased;
        releaseDrop(rs);
    }
}

void releaseDrop(RoundState& rs) {
    reseedRandom();
    const int n = rs.dropsReleased;
    if (n <= kLeftHandDrops) {
        rs.dropX[n] = random(101);
        rs.dropY[n] = 1;
        // Starts near the left edge, x 0 to 9, get a random height of 1 to 40 instead of the top
        // row.
        if (rs.dropX[n] < 10) rs.dropY[n] = static_cast<int16_t>(random(40) + 1);
    } else {
        do {
            rs.dropX[n] = random(319);
        } while (rs.dropX[n] <= 220);
        rs.dropY[n] = 1;
        if (rs.dropX[n] > 304) rs.dropY[n] = static_cast<int16_t>(random(40) + 1);
    }
}

void landDrops(RoundState& rs) {
    for (int i = 1; i <= kDropCount; ++i) {
        if (rs.dropY[i] < kGroundY) continue;
        rs.dropY[i] = 0;
        const int j = plantColumnAt(rs.dropX[i]);
        if (j != 0 && rs.plantHeight[j] >= 1) {
            // -1 means burning: the column no longer counts as standing and cannot be hit again,
            // and the backdrop must be redrawn without it.
            rs.plantHeight[j] = -1;
            composeBackdrop(rs);
            if (session.soundOn == 1) PlantLostSound();
        }
    }
}

void moveDrops(RoundState& rs) {
    setColor(rs.dropColorPhase == 1 ? 5 : 7);
    rs.dropColorPhase = static_cast<int16_t>(rs.dropColorPhase == 1 ? 2 : 1);
    // composeBackdrop may have left BackdropPage active, and points plotted there would persist
    // from frame to frame.
    setActivePage(WorkPage);
    for (int i = 1; i <= kDropCount; ++i) {
        if (rs.dropY[i] == 0) continue;
        plotPoint(rs.dropX[i], rs.dropY[i]);
        // Left-hand Drops move right, right-hand Drops left; both move down.
        const int16_t dx = i <= kLeftHandDrops ? rs.dropSpeed : static_cast<int16_t>(-rs.dropSpeed);
        rs.dropX[i] = static_cast<int16_t>(rs.dropX[i] + dx);
        rs.dropY[i] = static_cast<int16_t>(rs.dropY[i] + rs.dropSpeed);
    }
}

void shotHitsDrops(RoundState& rs) {
    for (int i = 1; i <= kDropCount; ++i)
        if (insideHitSquare(rs.dropX[i], rs.dropY[i], rs.shotX, rs.shotY)) rs.dropY[i] = 0;
}

}  // namespace vork
