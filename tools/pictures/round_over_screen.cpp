// The round-over picture: a scorched garden under a red sky.
#include "pictures/font.h"
#include "pictures/pictures.h"
#include "pictures/scenery.h"

namespace vork::pictures {

Canvas drawRoundOverScreen() {
    Canvas canvas;
    Surface s(canvas);
    verticalGradient(s, 0, 0, 319, 199, ramp::Night, 0.05, 0.95);
    Random rnd(0x0E4D);
    for (int i = 0; i < 60; ++i) s.set(rnd.below(320), rnd.below(70), ramp::Grey[5 + rnd.below(5)]);
    drawGarden(s);
    // every column burns; smoke drifts up from them
    for (int j = 0; j < 7; ++j) {
        const int x = 30 + 40 * j;
        for (int k = 0; k < 14; ++k) {
            const double cx = x + 12 + k * 1.6 + rnd.unit() * 3, cy = 162 - k * 6.5;
            fillEllipse(s, cx, cy, 3 + k * 0.55, 2.5 + k * 0.4,
                        ramp::Violet[std::max(1, 5 - k / 3)]);
        }
    }
    for (int j = 0; j < 7; ++j) drawBurningColumn(s, 30 + 40 * j, 190, 1 + j % 3);
    drawFlyerAt(s, 250, 30, 1);

    const Mask m = textMask("ROUND OVER", {4, 4, 3, 0.15, false, true});
    const Mask rim = dilate(m, 2);
    const int x = (320 - m.width) / 2, y = 62;
    paintSolid(s, x - 2 + 3, y - 2 + 3, rim, ramp::Night[0]);
    paintSolid(s, x - 2, y - 2, rim, ramp::Red[1]);
    paintMask(s, x, y, m, {ramp::Red, 1.0, 0.45, ramp::Red[15], -1, -1, 1, 1, ramp::Red[3]});
    drawTextCentred(s, 160, y + m.height + 8, "THE GARDEN WILL GROW AGAIN", ramp::Gold[14],
                    ramp::Night[0]);
    return canvas;
}

}  // namespace vork::pictures
