// Where every sprite lies on the sprite sheet and which page it is drawn onto.
#pragma once

#include <cstdint>

namespace vork {

struct SpriteRect {
    int16_t minx, maxx, miny, maxy;  // inclusive
};

enum class Sprite : uint8_t {
    GroundStrip,
    FlyerFrame1,
    FlyerFrame2,
    RowMarker,
    ColumnMarker,
    PlantSegmentA,
    PlantSegmentB,
    PlantTop,
    ShotFrame1,
    ShotFrame2,
    ShotFrame3,
    BurnFrame1,
    BurnFrame2,
    BurnFrame3,
    PayloadSprite,
    LevelLabel,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    WaveBanner,
    PlantsLabel,
    ScoreLabel,
    AimMarkFrame1,
    AimMarkFrame2,
    RoundOverBanner,
    JoystickOnNote,
    JoystickOffNote,
    SoundNote,
    CalibrateNote,
    MenuPointer,
};

constexpr int kSpriteCount = 37;

struct SpriteInfo {
    Sprite sprite;
    const char* name;
    SpriteRect rect;
    int16_t page;  // destination page
};

// Indexed by Sprite.
extern const SpriteInfo kSpriteAtlas[kSpriteCount];

inline const SpriteInfo& spriteInfo(Sprite s) { return kSpriteAtlas[static_cast<int>(s)]; }
inline int16_t spriteWidth(Sprite s) {
    return static_cast<int16_t>(spriteInfo(s).rect.maxx - spriteInfo(s).rect.minx + 1);
}
inline int16_t spriteHeight(Sprite s) {
    return static_cast<int16_t>(spriteInfo(s).rect.maxy - spriteInfo(s).rect.miny + 1);
}

// The digit sprite of d = 0..9.
Sprite digitSprite(int d);

// Copies the sprite from SheetPage onto its page with its lower-left pixel at
// (x, y); see-through colours are left out, except for GroundStrip.
void drawSprite(Sprite sprite, int16_t x, int16_t y);

}  // namespace vork
