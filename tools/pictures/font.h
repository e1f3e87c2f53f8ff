// The pictures' own bitmap font: 5 x 7 capitals and digits, lower case with
// descenders, proportional widths. Small text is drawn as it is; headings,
// labels and digits are drawn from the same glyphs scaled up and styled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace vork::pictures {

constexpr int kGlyphHeight = 7;  // capitals and digits; descenders go 2 rows below
constexpr int kLineHeight = 10;

// Width in pixels of the text in the small font, 1 pixel between glyphs.
int textWidth(const std::string& text);
// Draws the text with its cap top at (x, y). With shadow >= 0 every pixel also
// gets a dark twin one pixel down and right, drawn first.
void drawText(Surface& s, int x, int y, const std::string& text, uint8_t colour, int shadow = -1);
// The same, centred on column cx.
void drawTextCentred(Surface& s, int cx, int y, const std::string& text, uint8_t colour,
                     int shadow = -1);

// Small text with a 1-pixel ring of `outline` round every stroke, legible over
// a busy background.
void drawOutlinedText(Surface& s, int x, int y, const std::string& text, uint8_t colour,
                      uint8_t outline);
void drawOutlinedTextCentred(Surface& s, int cx, int y, const std::string& text, uint8_t colour,
                             uint8_t outline);

// A one-bit picture of text, used to build the styled headings.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> bits;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<std::size_t>(y) * width + x];
    }
};

struct BigTextStyle {
    int scaleX = 2, scaleY = 2;
    int spacing = 2;           // pixels between scaled glyphs
    double slant = 0.0;        // columns shifted right per row above the baseline
    bool roundCorners = true;  // cut the outer corner pixel of each scaled stroke
    // Instead of plain blocks, grow each glyph by repeated pixel-art doubling
    // (Scale2x), which turns stair steps into smooth diagonals and rounds the
    // corners; needs scaleX == scaleY == 2, 4 or 8.
    bool smooth = false;
};

Mask textMask(const std::string& text, const BigTextStyle& style);

struct MaskPaint {
    Ramp fill;  // shaded from fillTop at the top to fillBottom at the bottom
    double fillTop = 1.0, fillBottom = 0.3;
    int highlight = -1;  // colour of the top edge of every stroke, if >= 0
    int outline = -1;    // colour of a 1-pixel ring around the strokes, if >= 0
    int shadow = -1;     // colour of a copy offset by (shadowDx, shadowDy), if >= 0
    int shadowDx = 1, shadowDy = 1;
    int lowlight = -1;  // colour of the bottom edge of every stroke, if >= 0
};

// Paints the mask with its top-left at (x, y); the outline and shadow extend
// beyond it by one pixel and by the shadow offset.
void paintMask(Surface& s, int x, int y, const Mask& m, const MaskPaint& paint);

// The mask grown by r pixels on every side (its top-left moves by -r, -r).
Mask dilate(const Mask& m, int r);
// Every set pixel in one colour.
void paintSolid(Surface& s, int x, int y, const Mask& m, uint8_t colour);

}  // namespace vork::pictures
