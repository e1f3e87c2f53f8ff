// The picture in the page: a 320 x 200 canvas that shows page 0 through the
// palette, and the text screen (the game"s own lines) that stands in for
// the text mode before and after the game"s display mode.
#pragma once

#include <cstdint>

namespace vork {

// Takes the page"s canvas for the picture and shows it instead of the text
// screen. False when the page has no canvas or no 2D drawing on it.
bool openCanvas();
// Back to the text screen, which is cleared, as a mode switch clears it.
void closeCanvas();
// Stops drawing and shows the text screen as it is (the game has ended).
void stopCanvas();
// Where page 0 and the palette (256 x 3 six-bit components) live; the
// canvas is redrawn from them at the next display refresh after a change.
void attachCanvas(const uint8_t* page0, const uint8_t* palette);
// Page 0 or the palette may have changed: redraw at the next refresh if
// they did (a still picture costs nothing to show).
void markCanvasChanged();
// Fullscreen on or off (only from inside a key or click handler).
void toggleFullscreen();

}  // namespace vork
