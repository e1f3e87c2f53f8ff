// The title: the game's name, a garden scene and the four menu entries, which
// line up with the pointer's four places at x = 113.
#include "pictures/font.h"
#include "pictures/pictures.h"
#include "pictures/scenery.h"

namespace vork::pictures {

namespace {

// The pointer covers rows y - 8 to y for y = 166, 175, 184 and 193.
constexpr int kFirstEntryBottom = 166;
constexpr int kEntryStep = 9;
constexpr int kEntryTextLeft = 124;

const char* const kEntries[4] = {"PLAY", "HOW TO PLAY", "WAVES AND SCORING", "QUIT"};

}  // namespace

Canvas drawTitleScreen() {
    Canvas canvas;
    Surface s(canvas);
    drawNightSky(s, 199, 0.55, 0x717E03);
    drawMoon(s, 34, 28, 11);
    drawGarden(s);
    drawPlantColumn(s, 30, 190, 5);
    drawPlantColumn(s, 70, 190, 3);
    drawPlantColumn(s, 230, 190, 4);
    drawPlantColumn(s, 270, 190, 6);
    drawFlyerAt(s, 228, 114, 2);
    drawPayloadAt(s, 256, 140);
    drawDropAt(s, 26, 64, 1, colour::kDropA);
    drawDropAt(s, 84, 96, 1, colour::kDropB);
    drawDropAt(s, 300, 74, -1, colour::kDropA);

    const int scale = 8;
    int w = 0, h = 0;
    drawLogo(s, (320 - logoWidth(scale)) / 2 + 4, 12, scale, &w, &h);
    drawOutlinedTextCentred(s, 160, 12 + h + 2, "GUARD THE PLANTS, SHOOT THE PAYLOAD",
                            ramp::kTeal[14], ramp::kNight[0]);

    // The menu panel; the pointer's column (113 to 119) is on its dark inside.
    drawTextPanel(s, 96, 127, 236, 198);
    // The pointer moves an entry on every menu pass (70 a second) that finds
    // the key down: it runs while the key is held, and a plain tap runs it
    // to the first or last entry.
    drawTextCentred(s, 166, 131, "Hold 8 2 or arrows", ramp::kGrey[11], ramp::kNight[0]);
    drawTextCentred(s, 166, 140, "to run; Enter chooses", ramp::kGrey[11], ramp::kNight[0]);
    hline(s, 100, 232, 151, ramp::kTeal[5]);
    for (int i = 0; i < 4; ++i) {
        const int capTop = kFirstEntryBottom + kEntryStep * i - 7;
        drawText(s, kEntryTextLeft, capTop, kEntries[i], i == 0 ? ramp::kGold[14] : colour::kWhite,
                 ramp::kNight[0]);
    }
    return canvas;
}

}  // namespace vork::pictures
