/*
 * Holds the table of sprite rectangles on the sheet and copies sprites from it to their
 * destination pages. A caller names a sprite, the table gives its source rectangle and target
 * page, and the display's copy routines move the pixels. The sheet picture has to be on SheetPage
 * before anything is drawn. Sprites bound for VisiblePage land directly on the page the screen
 * shows; the others land on WorkPage or BackdropPage.
 */
#include "display/sprite_atlas.h"

#include "display/display.h"

namespace vork {

const SpriteInfo kSpriteAtlas[kSpriteCount] = {
    {Sprite::GroundStrip, "GroundStrip", {0, 319, 156, 199}, BackdropPage},
    {Sprite::FlyerFrame1, "FlyerFrame1", {1, 51, 95, 114}, WorkPage},
    {Sprite::FlyerFrame2, "FlyerFrame2", {53, 103, 95, 114}, WorkPage},
    {Sprite::RowMarker, "RowMarker", {1, 5, 116, 131}, WorkPage},
    {Sprite::ColumnMarker, "ColumnMarker", {1, 16, 147, 151}, WorkPage},
    {Sprite::PlantSegmentA, "PlantSegmentA", {1, 25, 53, 65}, BackdropPage},
    {Sprite::PlantSegmentB, "PlantSegmentB", {1, 25, 67, 79}, BackdropPage},
    {Sprite::PlantTop, "PlantTop", {1, 25, 81, 93}, BackdropPage},
    {Sprite::ShotFrame1, "ShotFrame1", {71, 91, 77, 93}, WorkPage},
    {Sprite::ShotFrame2, "ShotFrame2", {49, 69, 77, 93}, WorkPage},
    {Sprite::ShotFrame3, "ShotFrame3", {27, 47, 77, 93}, WorkPage},
    {Sprite::BurnFrame1, "BurnFrame1", {27, 51, 52, 75}, WorkPage},
    {Sprite::BurnFrame2, "BurnFrame2", {53, 77, 52, 75}, WorkPage},
    {Sprite::BurnFrame3, "BurnFrame3", {79, 103, 52, 75}, WorkPage},
    {Sprite::PayloadSprite, "PayloadSprite", {43, 53, 131, 145}, WorkPage},
    {Sprite::LevelLabel, "LevelLabel", {105, 192, 102, 127}, WorkPage},
    {Sprite::Digit1, "Digit1", {55, 77, 129, 154}, WorkPage},
    {Sprite::Digit2, "Digit2", {79, 101, 129, 154}, WorkPage},
    {Sprite::Digit3, "Digit3", {103, 125, 129, 154}, WorkPage},
    {Sprite::Digit4, "Digit4", {127, 149, 129, 154}, WorkPage},
    {Sprite::Digit5, "Digit5", {151, 173, 129, 154}, WorkPage},
    {Sprite::Digit6, "Digit6", {175, 197, 129, 154}, WorkPage},
    {Sprite::Digit7, "Digit7", {199, 221, 129, 154}, WorkPage},
    {Sprite::Digit8, "Digit8", {223, 245, 129, 154}, WorkPage},
    {Sprite::Digit9, "Digit9", {247, 269, 129, 154}, WorkPage},
    {Sprite::Digit0, "Digit0", {271, 293, 129, 154}, WorkPage},
    {Sprite::WaveBanner, "WaveBanner", {113, 301, 11, 46}, WorkPage},
    {Sprite::PlantsLabel, "PlantsLabel", {1, 111, 25, 50}, WorkPage},
    {Sprite::ScoreLabel, "ScoreLabel", {105, 197, 75, 100}, WorkPage},
    {Sprite::AimMarkFrame1, "AimMarkFrame1", {55, 65, 119, 127}, WorkPage},
    {Sprite::AimMarkFrame2, "AimMarkFrame2", {67, 77, 119, 127}, WorkPage},
    {Sprite::RoundOverBanner, "RoundOverBanner", {113, 301, 48, 73}, WorkPage},
    {Sprite::JoystickOnNote, "JoystickOnNote", {29, 110, 2, 22}, VisiblePage},
    {Sprite::JoystickOffNote, "JoystickOffNote", {199, 286, 97, 117}, VisiblePage},
    {Sprite::SoundNote, "SoundNote", {199, 317, 75, 95}, VisiblePage},
    {Sprite::CalibrateNote, "CalibrateNote", {112, 296, 0, 9}, VisiblePage},
    {Sprite::MenuPointer, "MenuPointer", {7, 13, 123, 131}, WorkPage},
};

Sprite digitSprite(int d) {
    // Digit0 follows Digit9 in the enum, so zero needs its own case; 7 becomes Digit1 + 6, which
    // is Digit7. The range of d is not checked.
    if (d == 0) return Sprite::Digit0;
    return static_cast<Sprite>(static_cast<int>(Sprite::Digit1) + d - 1);
}

void drawSprite(Sprite sprite, int16_t x, int16_t y) {
    const SpriteInfo& info = spriteInfo(sprite);
    const SpriteRect& r = info.rect;
    // The opaque copy makes the strip replace its whole rectangle, whichever colours
    // setTransparentColors has masked.
    if (sprite == Sprite::GroundStrip) {
        copyRectOpaque(r.minx, r.maxx, r.miny, r.maxy, x, y, SheetPage, info.page);
    } else {
        copyRect(r.minx, r.maxx, r.miny, r.maxy, x, y, SheetPage, info.page);
    }
}

}  // namespace vork
