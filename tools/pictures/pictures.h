// The game's six pictures, each drawn in code onto a 320 x 200 canvas.
#pragma once

#include "pictures/canvas.h"

namespace vork::pictures {

Canvas drawSplashScreen();
Canvas drawSpriteSheet();
Canvas drawInfoScreenA();  // the goal and the controls
Canvas drawTitleScreen();
Canvas drawRoundOverScreen();
Canvas drawInfoScreenB();  // waves, the Flyer and its Payload, scoring, command words

struct PictureFile {
    const char* fileName;
    Canvas (*draw)();
};

// In file-name order, vork_vol.000 to vork_vol.005.
extern const PictureFile kPictureFiles[6];

}  // namespace vork::pictures
