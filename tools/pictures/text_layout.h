// Running text for the screens: word wrapping and highlighted words. Words
// between asterisks (*Payload*) are drawn in the highlight colour.
#pragma once

#include <string>

#include "pictures/canvas.h"
#include "pictures/font.h"

namespace vork::pictures {

struct TextColours {
    uint8_t normal;
    uint8_t highlight;
    int shadow = -1;
};

int markupWidth(const std::string& text);
void drawMarkup(Surface& s, int x, int y, const std::string& text, const TextColours& c);
// Wraps the text into lines no wider than width; returns the y below the last line.
int drawParagraph(Surface& s, int x, int y, int width, const std::string& text,
                  const TextColours& c, int lineHeight = kLineHeight);

}  // namespace vork::pictures
