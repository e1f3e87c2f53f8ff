// The sprites of the sheet, each drawn into a Surface the size of its
// rectangle with (0, 0) at the rectangle's top-left. Colour 0 is left where a
// shape leaves space. The screens reuse some of them as scenery.
#pragma once

#include "pictures/canvas.h"

namespace vork::pictures {

// Ground, hills and the two marker gauges: the sheet's bottom 44 rows.
void drawGroundStrip(Surface& s);
void drawRowMarker(Surface& s);
void drawColumnMarker(Surface& s);
void drawAimMark(Surface& s, int frame);  // 1 or 2
void drawMenuPointer(Surface& s);

// Plant pieces, 25 x 13: a segment with its leaf to the left or to the right,
// and the flowering top. The stalk runs through the same columns at every
// row, so stacked pieces join without a seam.
void drawPlantSegment(Surface& s, bool leafLeft);
void drawPlantTop(Surface& s);
void drawBurningPlant(Surface& s, int frame);  // 25 x 24, frame 1..3

// The Flyer, 47 x 19, with its hull's left edge at column left; frames 1 and
// 2 differ in their rim lights and engine glow.
void drawFlyer(Surface& s, int left, int frame);
void drawPayload(Surface& s);          // 11 x 15, nose down
void drawShot(Surface& s, int frame);  // 21 x 17, frame 1..3: flash, fireball, fading ring

// Text sprites.
void drawLabel(Surface& s, const char* text);  // LEVEL, PLANTS, SCORE
void drawDigit(Surface& s, int digit);         // 23 x 26, the last three columns left open
void drawWaveBanner(Surface& s);
void drawRoundOverBanner(Surface& s);
void drawNote(Surface& s, const char* text, bool speakerIcon);
void drawCalibrateNote(Surface& s);

}  // namespace vork::pictures
