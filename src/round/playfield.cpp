/*
 * Draws the playfield and keeps the counters that belong to the drawing. Standing columns are
 * drawn into BackdropPage, which every frame copies to WorkPage, so grown columns need
 * composeBackdrop to show; burning columns and side markers are drawn anew in each frame.
 * drawPlantTotal leaves the sum that drawScore then adds to the score.
 */
#include "round/playfield.h"

#include "display/display.h"
#include "display/numbers.h"
#include "display/sprite_atlas.h"
#include "display/wait.h"

namespace vork {

namespace {

constexpr int16_t kLevelRow = 50;
constexpr int16_t kPlantTotalRow = 100;
constexpr int16_t kScoreRow = 130;
constexpr int16_t kSegmentStep = 13;
constexpr int kMaxScore = 32767;

}  // namespace

void composeBackdrop(RoundState& rs) {
    setActivePage(BackdropPage);
    clearPage();
    drawSprite(Sprite::GroundStrip, 0, 199);
    drawPlantStacks(rs);
    copyPage(BackdropPage, WorkPage);
}

void drawLevel(RoundState& rs) {
    drawSprite(Sprite::LevelLabel, 50, 50);
    drawNumber(rs.level, 2, kLevelRow, false);
    copyPage(WorkPage, VisiblePage);
    waitTicks(50);
}

void drawPlantTotal(RoundState& rs) {
    int16_t total = 0;
    for (int j = 1; j <= kPlantCount; ++j)
        if (rs.plantHeight[j] > 0) total = static_cast<int16_t>(total + rs.plantHeight[j]);
    rs.plantTotal = total;
    drawNumber(rs.plantTotal, 4, kPlantTotalRow, false);
}

// Every call adds plantTotal again, so a caller that wants the score shown unchanged sets
// plantTotal to 0 first, as runFrame does for a lost round. The sum is taken in int before it is
// cut: 32760 + 56 gives 32816, which is stored as 32767.
void drawScore(RoundState& rs) {
    // The score stops at the top of its 16 bits instead of wrapping negative.
    const int sum = rs.score + rs.plantTotal;
    rs.score = static_cast<int16_t>(sum > kMaxScore ? kMaxScore : sum);
    drawNumber(rs.score, 4, kScoreRow, true);
}

void drawPlantStacks(RoundState& rs) {
    for (int j = 1; j <= kPlantCount; ++j) {
        const int16_t x = plantX(j);
        const int16_t h = rs.plantHeight[j];
        // Height 3 gives segment A at y 190, segment B at 177 and the top at 164.
        for (int k = 1; k <= 7 && h > k; ++k) {
            drawSprite(k % 2 == 1 ? Sprite::PlantSegmentA : Sprite::PlantSegmentB, x,
                       static_cast<int16_t>(kGroundY - kSegmentStep * (k - 1)));
        }
        if (h >= 1 && h <= 8)
            drawSprite(Sprite::PlantTop, x,
                       static_cast<int16_t>(kGroundY - kSegmentStep * (h - 1)));
    }
}

void drawBurningPlants(RoundState& rs) {
    static constexpr Sprite kBurnFrames[] = {Sprite::BurnFrame1, Sprite::BurnFrame2,
                                             Sprite::BurnFrame3};
    for (int j = 1; j <= kPlantCount; ++j) {
        if (rs.plantHeight[j] == -1 && rs.burnFrame >= 1 && rs.burnFrame <= 3)
            drawSprite(kBurnFrames[rs.burnFrame - 1], plantX(j), kGroundY);
    }
    // The burning columns share this one counter, which goes 1, 2, 3, 1 whether or not a column
    // burns.
    rs.burnFrame = static_cast<int16_t>(rs.burnFrame % 3 + 1);
}

void drawSideMarkers(RoundState& rs) {
    setColor(0);
    setActivePage(WorkPage);
    for (int i = 1; i <= kSideMarkerCount; ++i) {
        int16_t y = static_cast<int16_t>(rs.sideMarkerY[i] - 1);
        // A marker at 171 would move to 170 and goes back to 179 instead, a cycle of nine rows.
        if (y <= 170) y = 179;
        rs.sideMarkerY[i] = y;
        plotPoint(static_cast<int16_t>(2 + 4 * (i - 1)), y);
        plotPoint(static_cast<int16_t>(307 + 4 * (i - 1)), y);
    }
}

}  // namespace vork
