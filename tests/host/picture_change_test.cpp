// A window draws again only what changed: whether the game's page or palette
// differ from what it holds, and which rows.
#include "host/picture_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace vork {
namespace {

TEST(ChangedRows, RunsOfDifferingRowsNearOnesJoined) {
    std::vector<uint8_t> before(kScreenPixels, 0);
    std::vector<uint8_t> after = before;
    EXPECT_TRUE(changedRows(before.data(), after.data()).empty());
    for (int row : {0, 3, 10, 11, 199}) after[static_cast<size_t>(row) * 320 + 319] = 1;
    const std::vector<RowSpan> spans = changedRows(before.data(), after.data());
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].first, 0);
    EXPECT_EQ(spans[0].last, 3);
    EXPECT_EQ(spans[1].first, 10);
    EXPECT_EQ(spans[1].last, 11);
    EXPECT_EQ(spans[2].first, 199);
    EXPECT_EQ(spans[2].last, 199);
}

TEST(ShownPicture, WhatDiffersFromWhatTheWindowHolds) {
    std::vector<uint8_t> page(kScreenPixels, 3);
    std::vector<uint8_t> palette(kPaletteBytes, 9);
    ShownPicture shown;
    // Nothing held: everything is new.
    EXPECT_TRUE(pictureDiffers(shown, page.data(), palette.data()));
    ASSERT_EQ(rowsToDraw(shown, page.data(), palette.data()).size(), 1u);
    EXPECT_EQ(rowsToDraw(shown, page.data(), palette.data())[0].last, kScreenHeight - 1);

    holdPicture(shown, page.data(), palette.data());
    EXPECT_FALSE(pictureDiffers(shown, page.data(), palette.data()));
    EXPECT_TRUE(rowsToDraw(shown, page.data(), palette.data()).empty());

    page[50 * kScreenWidth + 7] = 4;  // one row
    EXPECT_TRUE(pictureDiffers(shown, page.data(), palette.data()));
    std::vector<RowSpan> rows = rowsToDraw(shown, page.data(), palette.data());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 50);
    EXPECT_EQ(rows[0].last, 50);

    holdPicture(shown, page.data(), palette.data());
    palette[767] = 10;  // a new palette: every row
    EXPECT_TRUE(pictureDiffers(shown, page.data(), palette.data()));
    rows = rowsToDraw(shown, page.data(), palette.data());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 0);
    EXPECT_EQ(rows[0].last, kScreenHeight - 1);

    holdPicture(shown, page.data(), palette.data());
    shown.held = false;  // the window lost it: the same picture is new again
    EXPECT_TRUE(pictureDiffers(shown, page.data(), palette.data()));
}

}  // namespace
}  // namespace vork
