/*
 * Lays out the sprite sheet by walking kSpriteAtlas and drawing each sprite inside its own
 * rectangle. drawSpriteSheet turns the rectangle into a Surface window, and drawOne picks the
 * routine that fills it. The drawing routines therefore work from a local (0, 0), while position
 * and size come from the atlas alone.
 */
#include "display/sprite_atlas.h"
#include "pictures/pictures.h"
#include "pictures/sprites.h"

namespace vork::pictures {

namespace {

// There is no default case, so a sprite without a case would leave its rectangle untouched. It
// also lets compilers that check switches over enums warn about a forgotten one.
void drawOne(Sprite sprite, Surface& s) {
    switch (sprite) {
        case Sprite::GroundStrip:
            drawGroundStrip(s);
            break;
        // Frame 2 is drawn two pixels right of frame 1, so its hull sits two
        // pixels further left on the sheet: the Flyer then glides evenly.
        case Sprite::FlyerFrame1:
            drawFlyer(s, 2, 1);
            break;
        case Sprite::FlyerFrame2:
            drawFlyer(s, 0, 2);
            break;
        case Sprite::RowMarker:
            drawRowMarker(s);
            break;
        case Sprite::ColumnMarker:
            drawColumnMarker(s);
            break;
        // drawPlantColumn stacks the same two pieces in turn, with the left-leaved one at the
        // bottom.
        case Sprite::PlantSegmentA:
            drawPlantSegment(s, true);
            break;
        case Sprite::PlantSegmentB:
            drawPlantSegment(s, false);
            break;
        case Sprite::PlantTop:
            drawPlantTop(s);
            break;
        case Sprite::ShotFrame1:
            drawShot(s, 1);
            break;
        case Sprite::ShotFrame2:
            drawShot(s, 2);
            break;
        case Sprite::ShotFrame3:
            drawShot(s, 3);
            break;
        case Sprite::BurnFrame1:
            drawBurningPlant(s, 1);
            break;
        case Sprite::BurnFrame2:
            drawBurningPlant(s, 2);
            break;
        case Sprite::BurnFrame3:
            drawBurningPlant(s, 3);
            break;
        case Sprite::PayloadSprite:
            drawPayload(s);
            break;
        case Sprite::LevelLabel:
            drawLabel(s, "LEVEL");
            break;
        case Sprite::Digit1:
        case Sprite::Digit2:
        case Sprite::Digit3:
        case Sprite::Digit4:
        case Sprite::Digit5:
        case Sprite::Digit6:
        case Sprite::Digit7:
        case Sprite::Digit8:
        case Sprite::Digit9:
            // Digit1 to Digit9 must be consecutive enumerators in rising order, as the digit is
            // the distance from Digit1 plus one: Digit4 gives 3 + 1 = 4.
            drawDigit(s, static_cast<int>(sprite) - static_cast<int>(Sprite::Digit1) + 1);
            break;
        // Zero is passed outright, so Digit0 need not sit next to the other digits in the enum.
        case Sprite::Digit0:
            drawDigit(s, 0);
            break;
        case Sprite::WaveBanner:
            drawWaveBanner(s);
            break;
        case Sprite::PlantsLabel:
            drawLabel(s, "PLANTS");
            break;
        case Sprite::ScoreLabel:
            drawLabel(s, "SCORE");
            break;
        case Sprite::AimMarkFrame1:
            drawAimMark(s, 1);
            break;
        case Sprite::AimMarkFrame2:
            drawAimMark(s, 2);
            break;
        case Sprite::RoundOverBanner:
            drawRoundOverBanner(s);
            break;
        case Sprite::JoystickOnNote:
            drawNote(s, "JOYSTICK ON", false);
            break;
        case Sprite::JoystickOffNote:
            drawNote(s, "JOYSTICK OFF", false);
            break;
        // Of the notes drawn through drawNote, this one alone asks for the speaker icon.
        case Sprite::SoundNote:
            drawNote(s, "SOUND SWITCHED", true);
            break;
        case Sprite::CalibrateNote:
            drawCalibrateNote(s);
            break;
        case Sprite::MenuPointer:
            drawMenuPointer(s);
            break;
    }
}

}  // namespace

// Everything outside the rectangles stays colour 0; each sprite is drawn
// through a window of exactly its rectangle.
Canvas drawSpriteSheet() {
    Canvas canvas;
    // Sprites are drawn in atlas order, so if two rectangles overlapped, the later entry would
    // paint over the earlier one.
    for (const SpriteInfo& info : kSpriteAtlas) {
        const SpriteRect& r = info.rect;
        // The maximums are inclusive, hence the + 1: columns 10 to 34 make a window 25 wide, the
        // width of a plant piece.
        Surface s(canvas, r.minx, r.miny, r.maxx - r.minx + 1, r.maxy - r.miny + 1);
        drawOne(info.sprite, s);
    }
    return canvas;
}

}  // namespace vork::pictures
