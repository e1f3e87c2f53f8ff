// The sprite sheet against the atlas: every sprite where the game copies it
// from, nothing anywhere else, and the details the game's drawing relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "built_pictures.h"
#include "display/sprite_atlas.h"

namespace vork {
namespace {

constexpr int kGroundTop = 156;

bool seeThrough(uint8_t c) { return c == 0 || c == 8; }

class SpriteSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sheet = new tools::PcxImage(test::builtPicture(1)); }
    static void TearDownTestSuite() {
        delete sheet;
        sheet = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sheet->ok) << sheet->error;
        ASSERT_EQ(sheet->width, 320);
        ASSERT_EQ(sheet->height, 200);
    }
    static uint8_t at(int x, int y) { return sheet->at(x, y); }
    // Opaque pixels of the sprite at column i, row j of its rectangle.
    static bool opaque(Sprite s, int i, int j) {
        const SpriteRect& r = spriteInfo(s).rect;
        return !seeThrough(at(r.minx + i, r.miny + j));
    }
    static int opaqueCount(Sprite s) {
        int n = 0;
        for (int j = 0; j < spriteHeight(s); ++j)
            for (int i = 0; i < spriteWidth(s); ++i) n += opaque(s, i, j);
        return n;
    }
    static std::vector<uint8_t> pixels(Sprite s) {
        const SpriteRect& r = spriteInfo(s).rect;
        std::vector<uint8_t> out;
        for (int y = r.miny; y <= r.maxy; ++y)
            for (int x = r.minx; x <= r.maxx; ++x) out.push_back(at(x, y));
        return out;
    }
    static tools::PcxImage* sheet;
};
tools::PcxImage* SpriteSheet::sheet = nullptr;

TEST_F(SpriteSheet, EverySpriteHasAShape) {
    for (const SpriteInfo& info : kSpriteAtlas) {
        const int area = spriteWidth(info.sprite) * spriteHeight(info.sprite);
        const int n = opaqueCount(info.sprite);
        EXPECT_GE(n, area / 10) << info.name << " has only " << n << " opaque pixels";
        if (info.sprite != Sprite::GroundStrip) {
            EXPECT_LT(n, area) << info.name << " leaves no see-through pixel";
        }
    }
}

TEST_F(SpriteSheet, OutsideTheRectanglesEverythingIsColourZero) {
    std::vector<int> owner(320 * 200, -1);
    for (int k = 0; k < kSpriteCount; ++k) {
        const SpriteRect& r = kSpriteAtlas[k].rect;
        for (int y = r.miny; y <= r.maxy; ++y)
            for (int x = r.minx; x <= r.maxx; ++x) owner[y * 320 + x] = k;
    }
    int stray = 0;
    std::string first;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (owner[y * 320 + x] < 0 && at(x, y) != 0) {
                if (stray++ == 0) first = std::to_string(x) + "," + std::to_string(y);
            }
    EXPECT_EQ(stray, 0) << "first stray pixel at " << first;
}

TEST_F(SpriteSheet, TheGroundStripFillsTheBottomRowsAndTheRestStaysAbove) {
    const SpriteRect& g = spriteInfo(Sprite::GroundStrip).rect;
    EXPECT_EQ(g.miny, kGroundTop);
    for (const SpriteInfo& info : kSpriteAtlas)
        if (info.sprite != Sprite::GroundStrip) {
            EXPECT_LT(info.rect.maxy, kGroundTop) << info.name;
        }
    // The ground itself, the rows below the plants' feet, is solid.
    for (int y = 191; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_NE(at(x, y), 0) << x << "," << y;
}

// The side markers are colour-0 points plotted on the ground strip at these
// columns on rows 171 to 179; they must show up there.
TEST_F(SpriteSheet, SideMarkersShowOnTheGroundStrip) {
    const int columns[] = {2, 6, 10, 14, 307, 311, 315, 319};
    for (int x : columns)
        for (int y = 171; y <= 179; ++y) {
            const uint8_t c = at(x, y);
            EXPECT_GT(test::colourDistance(*sheet, c, 0), 80.0)
                << "colour " << int(c) << " at " << x << "," << y << " hides a marker";
        }
}

TEST_F(SpriteSheet, DigitsLeaveTheirLastThreeColumnsOpen) {
    for (int d = 0; d <= 9; ++d) {
        const Sprite s = digitSprite(d);
        ASSERT_EQ(spriteWidth(s), 23);
        for (int j = 0; j < spriteHeight(s); ++j)
            for (int i = 20; i < 23; ++i)
                EXPECT_FALSE(opaque(s, i, j)) << "digit " << d << " at " << i << "," << j;
        EXPECT_GT(opaqueCount(s), 60) << "digit " << d;
    }
}

TEST_F(SpriteSheet, DigitsAreTenDifferentGlyphs) {
    for (int a = 0; a <= 9; ++a)
        for (int b = a + 1; b <= 9; ++b)
            EXPECT_NE(pixels(digitSprite(a)), pixels(digitSprite(b))) << a << " and " << b;
}

// The run of opaque pixels through the stalk's middle column on one row of a
// plant piece.
std::pair<int, int> stalkRun(Sprite s, int row, bool (*isOpaque)(Sprite, int, int)) {
    const int mid = spriteWidth(s) / 2;
    if (!isOpaque(s, mid, row)) return {-1, -1};
    int a = mid, b = mid;
    while (a > 0 && isOpaque(s, a - 1, row)) --a;
    while (b + 1 < spriteWidth(s) && isOpaque(s, b + 1, row)) ++b;
    return {a, b};
}

// Plants stack pieces 13 rows apart: each piece's bottom row sits on the top
// row of the one below, so the stalk must pass straight through.
TEST_F(SpriteSheet, PlantPiecesStackWithoutSeams) {
    struct Join {
        Sprite upper, lower;
    };
    const Join joins[] = {{Sprite::PlantSegmentB, Sprite::PlantSegmentA},
                          {Sprite::PlantSegmentA, Sprite::PlantSegmentB},
                          {Sprite::PlantTop, Sprite::PlantSegmentA},
                          {Sprite::PlantTop, Sprite::PlantSegmentB}};
    for (const Join& j : joins) {
        ASSERT_EQ(spriteHeight(j.upper), 13);
        const auto top = stalkRun(j.lower, 0, opaque);
        const auto bottom = stalkRun(j.upper, 12, opaque);
        EXPECT_GE(top.first, 0) << spriteInfo(j.lower).name << " has no stalk at its top";
        EXPECT_EQ(top, bottom) << spriteInfo(j.upper).name << " on " << spriteInfo(j.lower).name;
        // and the stalk is the same colours across the join
        const SpriteRect& u = spriteInfo(j.upper).rect;
        const SpriteRect& l = spriteInfo(j.lower).rect;
        for (int i = top.first; i <= top.second; ++i)
            EXPECT_EQ(at(u.minx + i, u.maxy), at(l.minx + i, l.miny)) << "column " << i;
    }
    // A plant of height 1 is only its top: it must reach the ground.
    EXPECT_GE(stalkRun(Sprite::PlantTop, 12, opaque).first, 0);
}

TEST_F(SpriteSheet, AnimationFramesDiffer) {
    const std::pair<Sprite, Sprite> pairs[] = {{Sprite::FlyerFrame1, Sprite::FlyerFrame2},
                                               {Sprite::AimMarkFrame1, Sprite::AimMarkFrame2},
                                               {Sprite::BurnFrame1, Sprite::BurnFrame2},
                                               {Sprite::BurnFrame2, Sprite::BurnFrame3},
                                               {Sprite::BurnFrame1, Sprite::BurnFrame3},
                                               {Sprite::ShotFrame1, Sprite::ShotFrame2},
                                               {Sprite::ShotFrame2, Sprite::ShotFrame3},
                                               {Sprite::ShotFrame1, Sprite::ShotFrame3},
                                               {Sprite::JoystickOnNote, Sprite::JoystickOffNote}};
    for (const auto& [a, b] : pairs)
        EXPECT_NE(pixels(a), pixels(b)) << spriteInfo(a).name << " and " << spriteInfo(b).name;
}

// Frame 2 of the Flyer is drawn two pixels right of frame 1; its hull sits two
// pixels further left on the sheet, so the craft does not jump between frames.
TEST_F(SpriteSheet, FlyerFramesLineUpWhenDrawnTwoPixelsApart) {
    auto leftmost = [](Sprite s) {
        for (int i = 0; i < spriteWidth(s); ++i)
            for (int j = 0; j < spriteHeight(s); ++j)
                if (opaque(s, i, j)) return i;
        return -1;
    };
    EXPECT_EQ(leftmost(Sprite::FlyerFrame1), leftmost(Sprite::FlyerFrame2) + 2);
}

// The shot's burst grows and then fades: the middle frame covers the most.
TEST_F(SpriteSheet, ShotBurstGrowsThenFades) {
    const int f1 = opaqueCount(Sprite::ShotFrame1), f2 = opaqueCount(Sprite::ShotFrame2);
    const int f3 = opaqueCount(Sprite::ShotFrame3);
    EXPECT_LT(f1, f2);
    EXPECT_GT(f2, f3);
}

TEST_F(SpriteSheet, TheMenuPointerIsSolidAndPointsRight) {
    const Sprite s = Sprite::MenuPointer;
    // wider in its middle row than at its top and bottom, full at the left
    int top = 0, middle = 0, bottom = 0;
    for (int i = 0; i < spriteWidth(s); ++i) {
        top += opaque(s, i, 0);
        middle += opaque(s, i, spriteHeight(s) / 2);
        bottom += opaque(s, i, spriteHeight(s) - 1);
    }
    EXPECT_EQ(middle, spriteWidth(s));
    EXPECT_LT(top, middle);
    EXPECT_LT(bottom, middle);
    for (int j = 0; j < spriteHeight(s); ++j) EXPECT_TRUE(opaque(s, 0, j)) << j;
}

}  // namespace
}  // namespace vork
