// The splash: the game's name over a night garden with the Flyer coming in.
#include "pictures/font.h"
#include "pictures/pictures.h"
#include "pictures/scenery.h"

namespace vork::pictures {

Canvas drawSplashScreen() {
    Canvas canvas;
    Surface s(canvas);
    drawNightSky(s, 199, 0.62, 0x5EED01);
    drawMoon(s, 286, 30, 13);
    drawGarden(s);
    // Columns start at 30 + 40 * j, the same places where drawGroundStrip heaps its soil mounds.
    // The 0 at j = 4 leaves x = 190 free for the burning plant.
    const int heights[7] = {2, 4, 1, 3, 0, 4, 2};
    for (int j = 0; j < 7; ++j)
        if (heights[j] > 0) drawPlantColumn(s, 30 + 40 * j, 190, heights[j]);
    drawBurningColumn(s, 190, 190, 2);

    drawFlyerAt(s, 18, 36, 1);
    drawPayloadAt(s, 58, 70);
    drawDropAt(s, 36, 96, 1, colour::kDropA);
    drawDropAt(s, 66, 120, 1, colour::kDropB);
    drawDropAt(s, 282, 104, -1, colour::kDropA);
    drawDropAt(s, 250, 130, -1, colour::kDropB);

    int w = 0, h = 0;
    const int scale = 8;
    drawLogo(s, (320 - logoWidth(scale)) / 2 + 4, 38, scale, &w, &h);
    // h counts from three rows above the logo's y, so the shadow ends on row 34 + h and the
    // caption is placed at 42 + h, clear of it.
    drawOutlinedTextCentred(s, 160, 38 + h + 4, "KEEP THE GARDEN GROWING", ramp::kTeal[14],
                            ramp::kNight[0]);
    return canvas;
}

}  // namespace vork::pictures
