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
// Indexing a Ramp gives a palette entry, not a colour: kGrey[14] is 16 + 14 = 30.
const TextColours kBody{ramp::kGrey[14], ramp::kGold[13], ramp::kNight[0]};
const TextColours kKeys{ramp::kTeal[14], ramp::kTeal[14], ramp::kNight[0]};

// Sky and panel go on first, because the rest of the screen is drawn over them. The canvas is
// returned by value, and the caller sets up its own Surface on it.
Canvas background(uint32_t seed) {
    Canvas canvas;
    Surface s(canvas);
    drawNightSky(s, 199, 0.22, seed);
    drawTextPanel(s, 4, 4, 315, 195);
    return canvas;
}

void heading(Surface& s, const char* text, int y) {
    const Mask m = textMask(text, {2, 2, 2, 0.0, false, true});
    const MaskPaint paint{ramp::kGold,     1.0, 0.35, ramp::kGold[15], ramp::kGold[1],
                          ramp::kNight[0], 1,   1};
    // Centres the mask on the 320-pixel width: one 200 wide starts at 60.
    paintMask(s, (320 - m.width) / 2, y, m, paint);
}

// A heading for a part of the screen, with a rule after it up to the right
// margin, or up to a note set flush right.
void subheading(Surface& s, const char* text, int y, const char* note = nullptr) {
    drawText(s, kMargin, y, text, ramp::kGold[14], ramp::kNight[0]);
    int right = 320 - kMargin;
    if (note) {
        // The note is measured with markupWidth because it holds markup. One 100 wide starts at
        // 308 - 100 = 208, and the rule then stops 5 short of it, at 203.
        const int w = markupWidth(note);
        drawMarkup(s, right - w, y, note, {ramp::kGrey[10], ramp::kTeal[14], ramp::kNight[0]});
        right -= w + 5;
    }
    // The rule begins 4 past the heading's text, so text and note together have to leave room for
    // it.
    hline(s, kMargin + textWidth(text) + 4, right, y + 4, ramp::kTeal[6]);
}

// Space leaves the screen, and the title menu that comes back still sees it
// held and chooses play at once: the footer says so.
void footer(Surface& s) {
    const std::string text = "Press *SPACE* to play a round";
    // The band fills rows 184 to 193 under a rule at 183 and covers what is there, so the body
    // text has to end above row 183.
    fillRect(s, 6, 184, 313, 193, ramp::kTeal[2]);
    hline(s, 6, 313, 183, ramp::kTeal[6]);
    drawMarkup(s, 160 - markupWidth(text) / 2, 185, text,
               {ramp::kGrey[13], colour::kWhite, ramp::kNight[0]});
}

// A row of a two-column table: what to press, and what it does.
void tableRow(Surface& s, int y, const char* left, const char* right, int rightX) {
    // Keys are indented 4 past the margin. Passing the same rightX for each row lines up the
    // second column, and it has to lie clear of the longest left text.
    drawMarkup(s, kMargin + 4, y, left, kKeys);
    drawMarkup(s, rightX, y, right, kBody);
}

}  // namespace

Canvas drawInfoScreenA() {
    Canvas canvas = background(0x1AF0A);
    Surface s(canvas);
    heading(s, "HOW TO PLAY", 9);
    int y = 30;
    // The returned y is where the next block is placed from, so a longer text pushes down what
    // follows, while the footer stays where it is.
    y = drawParagraph(s, kMargin, y, 320 - 2 * kMargin,
                      "Seven plant columns grow on the ground. Each wave, 20 *Drops* rain in from "
                      "the upper corners: a Drop that reaches the ground burns the column it "
                      "lands on. Shoot the Drops, and above all shoot the *Payload* before it "
                      "lands.",
                      kBody);
    y += 5;
    subheading(s, "CONTROLS", y);
    y += 13;
    const int rightX = 150;
    tableRow(s, y, "Keypad or arrow keys", "move the *Crosshair*", rightX);
    // y moves on by ten inside each call, so a row can be added or dropped without renumbering the
    // others. The eighth row lies 70 below the first.
    tableRow(s, y += 10, "Left Shift or button 1", "show where you aim", rightX);
    tableRow(s, y += 10, "Space or button 2", "fire a Shot", rightX);
    tableRow(s, y += 10, "Joystick", "steers the Crosshair", rightX);
    tableRow(s, y += 10, "S", "sound on or off", rightX);
    tableRow(s, y += 10, "D", "joystick on or off", rightX);
    tableRow(s, y += 10, "C", "centre the joystick", rightX);
    tableRow(s, y += 10, "Esc", "give up the round", rightX);
    footer(s);
    return canvas;
}

Canvas drawInfoScreenB() {
    Canvas canvas = background(0x1AF0B);
    Surface s(canvas);
    heading(s, "WAVES AND SCORING", 9);
    // The Flyer and the Payload have fixed places at the two sides, so changes to the text do not
    // move them.
    drawFlyerAt(s, 6, 25, 1);
    drawPayloadAt(s, 287, 25);
    int y = 32;
    y = drawParagraph(s, kMargin, y, 320 - 2 * kMargin,
                      "When a wave's last Drop is out, the *Flyer* crosses the sky and lets its "
                      "*Payload* fall. If the Payload lands, the round is over.",
                      kBody);
    y = drawParagraph(s, kMargin, y + 4, 320 - 2 * kMargin,
                      "A wave is cleared once the Payload is shot, no Drop is left and the Flyer "
                      "has gone. Every standing plant segment then scores *1 point* (seven "
                      "columns of 8 make 56), the columns grow and the next wave comes faster.",
                      kBody);
    y = drawParagraph(s, kMargin, y + 4, 320 - 2 * kMargin,
                      "The round also ends when no column is left standing.", kBody);
    y += 5;
    subheading(s, "COMMAND WORDS", y, "start with  *vork WORD*");
    y += 13;
    struct Word {
        const char* word;
        const char* effect;
    };
    // Listed in reading order, left then right, so the order here decides which words share a row.
    const Word words[6] = {{"MOSK", "slower Drops"},      {"PELDA", "8-high columns"},
                           {"FLUMEX", "faster Drops"},    {"QUIB", "4-high columns"},
                           {"ZOTH", "fast, thick Drops"}, {"VARN", "columns never grow"}};
    // Even entries go left, odd ones right: i = 3 lands at x = 166 on row y + 10. Six entries end
    // on row y + 20, and the line placed at y + 34 depends on that.
    for (int i = 0; i < 6; ++i) {
        const int x = i % 2 == 0 ? kMargin + 4 : 166, row = y + 10 * (i / 2);
        drawMarkup(s, x, row, words[i].word, kKeys);
        drawMarkup(s, x + 42, row, words[i].effect, kBody);
    }
    drawText(s, kMargin + 4, y + 34, "Type the word in capitals, as shown.", ramp::kGrey[10],
             ramp::kNight[0]);
    footer(s);
    return canvas;
}

}  // namespace vork::pictures
