// The round-over picture: a scorched garden under a red sky.
#include <algorithm>
#include <cmath>

#include "pictures/font.h"
#include "pictures/pictures.h"
#include "pictures/scenery.h"

namespace vork::pictures {

Canvas drawRoundOverScreen() {
    Canvas canvas;
    Surface s(canvas);
    verticalGradient(s, 0, 0, 319, 199, ramp::kNight, 0.05, 0.95);
    Random rnd(0x0E4D);
    for (int i = 0; i < 60; ++i) {
        // one draw per statement: the same stars whatever order a compiler
        // evaluates arguments in
        const int x = rnd.below(320);
        const int y = rnd.below(70);
        s.set(x, y, ramp::kGrey[5 + rnd.below(5)]);
    }
    drawGarden(s);
    // every column burns; smoke rises from each and drifts to the right,
    // thinning out as it climbs
    for (int y = 40; y < 170; ++y)
        for (int x = 0; x < 320; ++x) {
            double density = 0.0;
            for (int j = 0; j < 7; ++j) {
                const double rise = 168 - y;
                const double centre =
                    30 + 40 * j + 12.5 + rise * 0.38 + 3.0 * std::sin(y * 0.07 + j * 1.7);
                const double width = 2.5 + rise * 0.11;
                const double d = std::fabs(x + 0.5 - centre) / width;
                if (d < 1.0) density = std::max(density, (1.0 - d * d) * (1.0 - rise / 140.0));
            }
            if (density > ditherThreshold(x, y) * 0.9 + 0.05)
                s.set(x, y, ditheredShade(ramp::kViolet, 0.06 + 0.16 * density, x, y));
        }
    for (int j = 0; j < 7; ++j) drawBurningColumn(s, 30 + 40 * j, 190, 1 + j % 3);
    drawFlyerAt(s, 250, 30, 1);

    const Mask m = textMask("ROUND OVER", {4, 4, 3, 0.15, false, true});
    const Mask rim = dilate(m, 2);
    const int x = (320 - m.width) / 2, y = 62;
    paintSolid(s, x - 2 + 3, y - 2 + 3, rim, ramp::kNight[0]);
    paintSolid(s, x - 2, y - 2, rim, ramp::kRed[1]);
    paintMask(s, x, y, m, {ramp::kRed, 1.0, 0.45, ramp::kRed[15], -1, -1, 1, 1, ramp::kRed[3]});
    drawTextCentred(s, 160, y + m.height + 8, "THE GARDEN WILL GROW AGAIN", ramp::kGold[14],
                    ramp::kNight[0]);
    return canvas;
}

}  // namespace vork::pictures
