// The numbers, plant stacks, burning plants and side markers.
#include "round/playfield.h"

#include <gtest/gtest.h>

#include <string>

#include "display/numbers.h"
#include "round_fixture.h"

namespace vork::test {
namespace {

using FieldDecorations = RoundTest;

// What each of the four digit places shows: the digit drawn there, or -1.
// A place is read in its middle columns, which no later digit covers.
std::vector<int> placesShown(int16_t y) {
    std::vector<int> shown;
    for (int p = 0; p < 4; ++p) {
        const int x = 200 + 20 * p + 10;
        const uint8_t c = display.page[WorkPage][(y - 10) * kPageWidth + x];
        int digit = -1;
        for (int d = 0; d <= 9; ++d)
            if (c == colourOf(digitSprite(d))) digit = d;
        shown.push_back(digit);
    }
    return shown;
}

int nonZeroPixels(int16_t page) { return kPageSize - countColour(page, 0, 319, 0, 199, 0); }

struct NumberCase {
    const char* routine;
    int value;
    std::vector<int> places;
};

class NumberRule : public FieldDecorations, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRule, DrawsTheDigitsThePlacesAccept) {
    const NumberCase& c = GetParam();
    const std::string routine = c.routine;
    int16_t row = 0;
    if (routine == "level") {
        rs.level = static_cast<int16_t>(c.value);
        drawLevel(rs);
        row = 50;
        // The label is part of the picture; take it away to see the digits.
        for (int y = 25; y <= 50; ++y)
            for (int x = 50; x <= 137; ++x) display.page[WorkPage][y * kPageWidth + x] = 0;
    } else if (routine == "plants") {
        // drawPlantTotal works the total out from the heights: one column
        // carries it (up to 8), the rest make up the difference.
        int left = c.value;
        for (int j = 1; j <= kPlantCount; ++j) {
            const int h = left > 8 ? 8 : left;
            rs.plantHeight[j] = static_cast<int16_t>(h);
            left -= h;
        }
        drawPlantTotal(rs);
        EXPECT_EQ(rs.plantTotal, c.value);
        row = 100;
    } else {
        rs.score = static_cast<int16_t>(c.value);
        rs.plantTotal = 0;
        drawScore(rs);
        EXPECT_EQ(rs.score, c.value);
        row = 130;
    }
    EXPECT_EQ(placesShown(row), c.places);
    // Nothing but the digits: each place's block, later ones over the
    // last three columns of the one before.
    int columns = 0;
    for (int p = 0; p < 4; ++p) {
        if (c.places[p] < 0) continue;
        const bool previousDrawn = p > 0 && c.places[p - 1] >= 0;
        columns += previousDrawn ? 20 : 23;
    }
    EXPECT_EQ(nonZeroPixels(WorkPage), columns * 26);
}

INSTANTIATE_TEST_SUITE_P(
    Places, NumberRule,
    ::testing::Values(
        NumberCase{"level", 1, {1, -1, -1, -1}}, NumberCase{"level", 9, {9, -1, -1, -1}},
        NumberCase{"level", 10, {1, 0, -1, -1}}, NumberCase{"level", 123, {1, 2, -1, -1}},
        NumberCase{"level", 0, {-1, -1, -1, -1}}, NumberCase{"plants", 0, {-1, -1, -1, -1}},
        NumberCase{"plants", 7, {7, -1, -1, -1}}, NumberCase{"plants", 56, {5, 6, -1, -1}},
        NumberCase{"score", 0, {0, -1, -1, -1}}, NumberCase{"score", 305, {3, 0, 5, -1}},
        NumberCase{"score", 12345, {1, 2, 3, 4}}, NumberCase{"score", 32767, {3, 2, 7, 6}}));

TEST_F(FieldDecorations, ANegativeNumberDrawsNothingInItsFirstPlace) {
    drawNumber(-45, 4, 130, true);
    EXPECT_EQ(placesShown(130), (std::vector<int>{-1, 4, 5, -1}));
}

TEST_F(FieldDecorations, DrawLevelShowsTheLabelAndNumberAndHoldsThemFiftyTicks) {
    rs.level = 3;
    host.recordWaits = true;
    const uint32_t start = tick();
    drawLevel(rs);
    EXPECT_EQ(tick(), start + 50);
    ASSERT_EQ(host.waits.size(), 1u);
    EXPECT_TRUE(spriteAt(host.waits[0].page0, Sprite::LevelLabel, 50, 50));
    EXPECT_TRUE(spriteAt(host.waits[0].page0, Sprite::Digit3, 200, 50));
}

TEST_F(FieldDecorations, DrawScoreAddsThePlantTotal) {
    rs.score = 21;
    rs.plantTotal = 35;
    drawScore(rs);
    EXPECT_EQ(rs.score, 56);
    EXPECT_EQ(placesShown(130), (std::vector<int>{5, 6, -1, -1}));
}

TEST_F(FieldDecorations, TheScoreStopsAt32767AndNeverWraps) {
    rs.score = 32740;
    rs.plantTotal = 56;
    drawScore(rs);
    EXPECT_EQ(rs.score, 32767);
    drawScore(rs);
    EXPECT_EQ(rs.score, 32767);
}

TEST_F(FieldDecorations, ThePlantTotalCountsOnlyStandingColumns) {
    const int16_t heights[] = {0, -1, 0, 3, 8, -1, 1, 0};
    for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = heights[j];
    rs.plantTotal = 40;
    drawPlantTotal(rs);
    EXPECT_EQ(rs.plantTotal, 12);
}

// Column j at height h: what each row of its middle column shows, from the
// stacking table (segments A, B alternating from the ground up, the top last).
std::vector<uint8_t> expectedStackColumn(int h) {
    std::vector<uint8_t> rows(200, 0);
    auto fill = [&](Sprite s, int lowerRow) {
        for (int y = lowerRow - 12; y <= lowerRow; ++y) rows[y] = colourOf(s);
    };
    for (int k = 1; k <= 7 && h > k; ++k)
        fill(k % 2 == 1 ? Sprite::PlantSegmentA : Sprite::PlantSegmentB, 190 - 13 * (k - 1));
    if (h >= 1) fill(Sprite::PlantTop, 190 - 13 * (h - 1));
    return rows;
}

TEST_F(FieldDecorations, PlantStacksFillTheirRowsFromTheGroundUp) {
    for (int j = 1; j <= 7; ++j) rs.plantHeight[j] = static_cast<int16_t>(j);
    drawPlantStacks(rs);
    for (int j = 1; j <= 7; ++j) {
        const std::vector<uint8_t> want = expectedStackColumn(j);
        for (int y = 0; y < 200; ++y)
            ASSERT_EQ(display.page[BackdropPage][y * kPageWidth + plantX(j) + 12], want[y])
                << "height " << j << " row " << y;
    }
    // The top of each stack sits at the row of the table.
    const int topRow[] = {0, 190, 177, 164, 151, 138, 125, 112};
    for (int j = 1; j <= 7; ++j)
        EXPECT_TRUE(spriteAt(BackdropPage, Sprite::PlantTop, plantX(j), topRow[j]));
    // Nothing outside the columns' 25 pixels.
    for (int j = 1; j <= 7; ++j)
        EXPECT_EQ(countColour(BackdropPage, plantX(j) + 25, plantX(j) + 39, 0, 199, 0), 15 * 200);
}

TEST_F(FieldDecorations, AFullStackHasSevenSegmentsAndGoneOrBurningColumnsNone) {
    rs.plantHeight[1] = 8;
    rs.plantHeight[2] = 0;
    rs.plantHeight[3] = -1;
    for (int j = 4; j <= 7; ++j) rs.plantHeight[j] = 0;
    drawPlantStacks(rs);
    EXPECT_TRUE(spriteAt(BackdropPage, Sprite::PlantTop, 30, 99));
    EXPECT_EQ(spritePixels(BackdropPage, Sprite::PlantSegmentA), 4 * 25 * 13);
    EXPECT_EQ(spritePixels(BackdropPage, Sprite::PlantSegmentB), 3 * 25 * 13);
    EXPECT_EQ(countColour(BackdropPage, 70, 319, 0, 199, 0), 250 * 200);
}

TEST_F(FieldDecorations, BurningPlantsShowOneFrameAndTheFrameAdvancesEveryCall) {
    rs.plantHeight[2] = -1;
    rs.plantHeight[6] = -1;
    const Sprite frames[] = {Sprite::BurnFrame1, Sprite::BurnFrame2, Sprite::BurnFrame3,
                             Sprite::BurnFrame1};
    for (const Sprite expected : frames) {
        blankPage(WorkPage);
        drawBurningPlants(rs);
        EXPECT_TRUE(spriteAt(WorkPage, expected, 70, 190));
        EXPECT_TRUE(spriteAt(WorkPage, expected, 230, 190));
        EXPECT_EQ(nonZeroPixels(WorkPage), 2 * 25 * 24);
    }
    // With nothing burning nothing is drawn, and the frame still advances.
    rs.plantHeight[2] = 1;
    rs.plantHeight[6] = 0;
    EXPECT_EQ(rs.burnFrame, 2);
    blankPage(WorkPage);
    drawBurningPlants(rs);
    EXPECT_EQ(nonZeroPixels(WorkPage), 0);
    EXPECT_EQ(rs.burnFrame, 3);
}

TEST_F(FieldDecorations, SideMarkersRiseOneRowAFrameInANineFrameCycle) {
    const int xs[] = {2, 6, 10, 14};
    // The first call from the start values.
    std::vector<int> seen[5];
    for (int frame = 0; frame < 18; ++frame) {
        for (int i = 0; i < kPageSize; ++i) display.page[WorkPage][i] = 99;
        setColor(33);
        setActivePage(BackdropPage);
        drawSideMarkers(rs);
        EXPECT_EQ(display.state.currentColor, 0);
        EXPECT_EQ(display.state.activePage, WorkPage);
        EXPECT_EQ(countColour(WorkPage, 0, 319, 0, 199, 0), 8);
        for (int i = 1; i <= 4; ++i) {
            const int y = rs.sideMarkerY[i];
            seen[i].push_back(y);
            EXPECT_EQ(display.page[WorkPage][y * kPageWidth + xs[i - 1]], 0);
            EXPECT_EQ(display.page[WorkPage][y * kPageWidth + xs[i - 1] + 305], 0);
        }
    }
    EXPECT_EQ(seen[1][0], 178);
    EXPECT_EQ(seen[2][0], 171);
    EXPECT_EQ(seen[3][0], 176);
    EXPECT_EQ(seen[4][0], 174);
    // 171 goes to 179, never to 170; every row 171..179 comes once a cycle.
    EXPECT_EQ(seen[2][1], 179);
    for (int i = 1; i <= 4; ++i)
        for (int f = 0; f < 9; ++f) {
            EXPECT_EQ(seen[i][f], seen[i][f + 9]);
            EXPECT_GE(seen[i][f], 171);
            EXPECT_LE(seen[i][f], 179);
        }
}

}  // namespace
}  // namespace vork::test
