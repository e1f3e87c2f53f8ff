// Scenery shared by the full-screen pictures: the night sky, the game's name
// as a logo, the garden along the bottom and the Flyer.
#pragma once

#include <cstdint>

#include "pictures/canvas.h"

namespace vork::pictures {

// Sky from the top down to row `bottom`, darkest at the top, `glow` (0..1) of
// the ramp at the bottom, with stars.
void drawNightSky(Surface& s, int bottom, double glow, uint32_t seed);
void drawMoon(Surface& s, double cx, double cy, double r);

// "VORK" as a slanted, shaded logo whose top-left corner is at (x, y); the
// width and height it covers come back through the pointers.
void drawLogo(Surface& s, int x, int y, int scale, int* width = nullptr, int* height = nullptr);
int logoWidth(int scale);

// The ground strip of the playfield on rows 156 to 199.
void drawGarden(Surface& s);
// A plant column of height 1..8 with its lower-left pixel at (x, bottom).
void drawPlantColumn(Surface& s, int x, int bottom, int height);
void drawBurningColumn(Surface& s, int x, int bottom, int frame);
// The Flyer with its lower-left pixel at (x, bottom).
void drawFlyerAt(Surface& s, int x, int bottom, int frame);
void drawPayloadAt(Surface& s, int x, int bottom);
// A Drop with a faint trail behind it, falling towards dx (+1 right, -1 left).
void drawDropAt(Surface& s, int x, int y, int dx, uint8_t colour);

// A dark rounded panel for text with a light border.
void drawTextPanel(Surface& s, int x0, int y0, int x1, int y1);

}  // namespace vork::pictures
