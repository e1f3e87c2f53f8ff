/*
 * Decides whether a wave is cleared or the plants are gone, and turns the round over to the next
 * wave. The order in advanceLevel matters: the tally uses the old heights, the ramp the old level,
 * and the backdrop comes last because it draws the grown columns.
 */
#include "round/level_advance.h"

#include "display/display.h"
#include "display/sprite_atlas.h"
#include "display/wait.h"
#include "round/command_word.h"
#include "round/drops.h"
#include "round/flyer_payload.h"
#include "round/playfield.h"
#include "round/round_setup.h"

namespace vork {

namespace {

constexpr int16_t kTallyWait = 50;
constexpr int16_t kMaxDropSpeed = 10;
constexpr int16_t kMaxPlantHeight = 8;

void showTallyLine() {
    copyPage(WorkPage, VisiblePage);
    waitTicks(kTallyWait);
}

}  // namespace

bool waveCleared(const RoundState& rs) {
    if (rs.flyerX != kFlyerLeftEnd || rs.flyerY >= 2 || rs.payloadY != kPayloadDestroyed)
        return false;
    for (int i = 1; i <= kDropCount; ++i)
        if (rs.dropY[i] != 0) return false;
    return true;
}

bool anyPlantStands(const RoundState& rs) {
    for (int j = 1; j <= kPlantCount; ++j)
        if (rs.plantHeight[j] >= 1) return true;
    return false;
}

void advanceLevel(RoundState& rs) {
    drawSprite(Sprite::WaveBanner, 60, 50);
    showTallyLine();
    drawSprite(Sprite::PlantsLabel, 60, 100);
    // Must come before drawScore, which adds the plantTotal set here.
    drawPlantTotal(rs);
    showTallyLine();
    drawSprite(Sprite::ScoreLabel, 60, 130);
    drawScore(rs);
    showTallyLine();

    resetWaveParts(rs);
    rs.shotX = -1;  // no Shot survives into the new wave
    rs.shotY = -1;
    choosePayloadX(rs);  // not reseeded here

    // The ramp goes by the number of the wave just cleared.
    --rs.spawnOdds;
    // Waves 5, 10 and so on up to 45 raise the speed, nine times in all; clearing wave 7 lowers
    // spawnOdds alone.
    if (rs.level % 5 == 0 && rs.level >= 5 && rs.level <= 45) ++rs.dropSpeed;
    if (rs.dropSpeed > kMaxDropSpeed) rs.dropSpeed = kMaxDropSpeed;
    if (rs.spawnOdds < 1) rs.spawnOdds = 1;

    // Clearing after releaseDrop would wipe out the Drop it has just placed.
    for (int i = 1; i <= kDropCount; ++i) rs.dropY[i] = 0;
    releaseDrop(rs);

    const bool grow = !commandWordIs("VARN");
    for (int j = 1; j <= kPlantCount; ++j) {
        // A column at 8 grows to 9 and is cut back to 8 below. One at 0 stays gone, and a burning
        // one ends as 0.
        if (rs.plantHeight[j] >= 1 && grow) ++rs.plantHeight[j];
        if (rs.plantHeight[j] == -1) rs.plantHeight[j] = 0;
        if (rs.plantHeight[j] > kMaxPlantHeight) rs.plantHeight[j] = kMaxPlantHeight;
    }

    ++rs.level;
    composeBackdrop(rs);
}

}  // namespace vork
