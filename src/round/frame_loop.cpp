#include "round/frame_loop.h"

#include "display/display.h"
#include "display/sprite_atlas.h"
#include "display/wait.h"
#include "input/keyboard.h"
#include "round/controls.h"
#include "round/drops.h"
#include "round/flyer_payload.h"
#include "round/level_advance.h"
#include "round/playfield.h"
#include "round/session.h"
#include "round/state_check.h"
#include "sound/tone_player.h"

namespace vork {

namespace {

constexpr int16_t kFinalScoreWait = 50;

}  // namespace

// The 22 steps of a frame, numbered. Their order is the game: the Payload is
// tested against the Shot of the previous frame (8) before a new one can be
// fired (13), a Drop is shot at the place its move (6) took it to, and the
// last frame of a lost round still shows the score (18) and the markers.
bool runFrame(RoundState& rs) {
    waitTicks(1);                                       // 1
    copyPage(BackdropPage, WorkPage);                   // 2
    releaseStep(rs);                                    // 3
    landDrops(rs);                                      // 4
    drawBurningPlants(rs);                              // 5
    moveDrops(rs);                                      // 6
    movePayload(rs);                                    // 7
    if (rs.payloadY > 0) shotHitsPayload(rs);           // 8: the Shot of the last frame
    handleToggles(rs);                                  // 9
    readJoystick(rs);                                   // 10
    moveCrosshair(rs);                                  // 11
    drawAimMark(rs);                                    // 12
    fireAndAgeShot(rs);                                 // 13
    shotHitsDrops(rs);                                  // 14
    if (rs.dropsReleased == kDropCount) stepFlyer(rs);  // 15
    if (tonesPlaying() == 0) stopTones();
    if (!anyPlantStands(rs)) rs.roundOver = true;  // 16
    if (waveCleared(rs)) {                         // 17
        advanceLevel(rs);
        drawLevel(rs);
    }
    if (rs.roundOver) {  // 18
        rs.plantTotal = 0;
        drawSprite(Sprite::ScoreLabel, 60, 130);
        drawScore(rs);
        copyPage(WorkPage, VisiblePage);
        waitTicks(kFinalScoreWait);
    }
    drawSideMarkers(rs);              // 19
    copyPage(WorkPage, VisiblePage);  // 20
    setActivePage(WorkPage);          // 21
    clearPage();
    return rs.roundOver || keyState.escapeDown == 1;  // 22
}

void runFrameLoop(RoundState& rs) {
    for (;;) {
        const bool ends = runFrame(rs);
        checkRoundState(rs, session);
        if (ends) return;
    }
}

}  // namespace vork
