// The two information screens shown from the title menu.
#include <string>

#include "pictures/font.h"
#include "pictures/pictures.h"
#include "pictures/scenery.h"
#include "pictures/sprites.h"
#include "pictures/text_layout.h"

namespace vork::pictures {

namespace {

constexpr int kMargin = 12;
const TextColours kBody{ramp::Grey[14], ramp::Gold[13], ramp::Night[0]};
const TextColours kKeys{ramp::Teal[14], ramp::Teal[14], ramp::Night[0]};

Canvas background(uint32_t seed) {
    Canvas canvas;
    Surface s(canvas);
    drawNightSky(s, 199, 0.22, seed);
    drawTextPanel(s, 4, 4, 315, 195);
    return canvas;
}

void heading(Surface& s, const char* text, int y) {
    const Mask m = textMask(text, {2, 2, 2, 0.0, false, true});
    const MaskPaint paint{ramp::Gold,     1.0, 0.35, ramp::Gold[15], ramp::Gold[1],
                          ramp::Night[0], 1,   1};
    paintMask(s, (320 - m.width) / 2, y, m, paint);
}

void subheading(Surface& s, const char* text, int y) {
    drawText(s, kMargin, y, text, ramp::Gold[14], ramp::Night[0]);
    const int w = textWidth(text);
    hline(s, kMargin + w + 4, 320 - kMargin, y + 4, ramp::Teal[6]);
}

void footer(Surface& s) {
    const std::string text = "Press *SPACE* to return to the title";
    fillRect(s, 6, 184, 313, 193, ramp::Teal[2]);
    hline(s, 6, 313, 183, ramp::Teal[6]);
    drawMarkup(s, 160 - markupWidth(text) / 2, 185, text,
               {ramp::Grey[13], colour::White, ramp::Night[0]});
}

// A row of a two-column table: what to press, and what it does.
void tableRow(Surface& s, int y, const char* left, const char* right, int rightX) {
    drawMarkup(s, kMargin + 4, y, left, kKeys);
    drawMarkup(s, rightX, y, right, kBody);
}

}  // namespace

Canvas drawInfoScreenA() {
    Canvas canvas = background(0x1AF0A);
    Surface s(canvas);
    heading(s, "HOW TO PLAY", 9);
    int y = 30;
    y = drawParagraph(s, kMargin, y, 320 - 2 * kMargin,
                      "Seven plant columns grow on the ground. Each wave, 20 *Drops* rain in from "
                      "the upper corners: a Drop that reaches the ground burns the column it "
                      "lands on. Shoot the Drops, and above all shoot the *Payload* before it "
                      "lands.",
                      kBody);
    y += 4;
    subheading(s, "CONTROLS", y);
    y += 12;
    const int rightX = 132;
    tableRow(s, y, "Keypad 8 4 6 2 / arrows", "move the *Crosshair*", rightX);
    tableRow(s, y += 10, "Left Shift", "show where you aim", rightX);
    tableRow(s, y += 10, "Space or button 2", "fire a Shot", rightX);
    tableRow(s, y += 10, "S", "sound on or off", rightX);
    tableRow(s, y += 10, "D", "joystick on or off", rightX);
    tableRow(s, y += 10, "C", "centre the joystick, then Space", rightX);
    tableRow(s, y += 10, "Esc", "give up the round", rightX);
    y += 14;
    drawParagraph(s, kMargin, y, 320 - 2 * kMargin,
                  "A *joystick* steers the Crosshair too: button 1 shows the aim, button 2 fires.",
                  kBody);
    footer(s);
    return canvas;
}

Canvas drawInfoScreenB() {
    Canvas canvas = background(0x1AF0B);
    Surface s(canvas);
    heading(s, "WAVES AND SCORING", 9);
    int y = 30;
    const int textLeft = kMargin + 30;
    drawFlyerAt(s, kMargin - 12, y + 12, 1);
    y = drawParagraph(s, textLeft, y, 320 - kMargin - textLeft,
                      "When a wave's last Drop is out, the *Flyer* crosses the sky and lets its "
                      "*Payload* fall. If the Payload lands, the round is over.",
                      kBody);
    drawPayloadAt(s, kMargin + 8, y + 16);
    y = drawParagraph(s, textLeft, y + 3, 320 - kMargin - textLeft,
                      "Clear the wave: shoot the Payload and every Drop. Each standing plant "
                      "segment then scores *1 point*, the columns grow and the next wave comes "
                      "faster. No column left also ends the round.",
                      kBody);
    y += 3;
    subheading(s, "COMMAND WORDS", y);
    drawText(s, 112, y, "start as  vork WORD", ramp::Grey[10], ramp::Night[0]);
    y += 12;
    const int rightX = 70;
    tableRow(s, y, "MOSK", "the Drops start slower", rightX);
    tableRow(s, y += 10, "FLUMEX", "the Drops start faster", rightX);
    tableRow(s, y += 10, "ZOTH", "fast Drops, and many more of them", rightX);
    tableRow(s, y += 10, "PELDA", "every column starts 8 segments tall", rightX);
    tableRow(s, y += 10, "QUIB", "every column starts 4 segments tall", rightX);
    tableRow(s, y += 10, "VARN", "the columns never grow", rightX);
    footer(s);
    return canvas;
}

}  // namespace vork::pictures
