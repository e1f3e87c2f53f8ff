/*
 * Gives five screens the same gradient and a box in a colour of their own. The splash and
 * round-over functions also have definitions in other files, so a program can link just one of
 * each.
 */
#include "pictures/pictures.h"

namespace vork::pictures {

namespace {
Canvas plain(uint8_t c) {
    Canvas canvas;
    Surface s(canvas);
    verticalGradient(s, 0, 0, 319, 199, ramp::Night, 0.0, 1.0);
    fillRect(s, 100, 80, 220, 120, c);
    return canvas;
}
}  // namespace

Canvas drawSplashScreen() { return plain(9); }
Canvas drawInfoScreenA() { return plain(10); }
Canvas drawTitleScreen() { return plain(11); }
Canvas drawRoundOverScreen() { return plain(12); }
Canvas drawInfoScreenB() { return plain(13); }

}  // namespace vork::pictures
