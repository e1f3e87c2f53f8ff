// Labels, digits, banners and notes: the sheet's words.
#include <string>

#include "pictures/font.h"
#include "pictures/sprites.h"

namespace vork::pictures {

namespace {

// Labels and digits share one style and one baseline, so a number stands
// level with the label in front of it.
const BigTextStyle kLabelStyle{3, 3, 2, 0.0, true};
const MaskPaint kLabelPaint{ramp::kGold, 1.0, 0.25, ramp::kGold[15], 1, ramp::kGrey[1], 1, 1};
constexpr int kLabelTop = 2;  // outline on row 1, glyph rows 2 to 22, shadow to row 24

// A panel with a bevelled two-tone border.
void drawPanel(Surface& s, Ramp r, int fillTop, int fillBottom, int light, int dark) {
    const int w = s.width(), h = s.height();
    for (int y = 0; y < h; ++y) {
        const double t = (fillTop + (fillBottom - fillTop) * y / double(h - 1)) / (r.count - 1);
        const int inset = (y == 0 || y == h - 1) ? 1 : 0;
        for (int x = inset; x < w - inset; ++x) s.set(x, y, ditheredShade(r, t, x, y));
    }
    hline(s, 1, w - 2, 0, r[light]);
    vline(s, 0, 1, h - 2, r[light]);
    hline(s, 1, w - 2, h - 1, r[dark]);
    vline(s, w - 1, 1, h - 2, r[dark]);
    frameRect(s, 1, 1, w - 2, h - 2, r[dark + 1]);
}

}  // namespace

void drawLabel(Surface& s, const char* text) {
    const Mask m = textMask(text, kLabelStyle);
    paintMask(s, 1, kLabelTop, m, kLabelPaint);
}

void drawDigit(Surface& s, int digit) {
    // Places are 20 apart: the glyph keeps to the first 20 columns and the
    // last three stay open for the next digit's first ones to show through.
    Surface glyph = s.sub(0, 0, s.width() - 3, s.height());
    const Mask m = textMask(std::string(1, static_cast<char>('0' + digit)), kLabelStyle);
    paintMask(glyph, 1 + (17 - m.width - 1) / 2 + 1, kLabelTop, m, kLabelPaint);
}

void drawWaveBanner(Surface& s) {
    drawPanel(s, ramp::kTeal, 5, 1, 13, 2);
    const Mask m = textMask("WAVE CLEARED", {2, 2, 2, 0.0, false, true});
    const MaskPaint paint{ramp::kGold,    1.0, 0.35, ramp::kGold[15], ramp::kGold[1],
                          ramp::kTeal[0], 1,   1};
    paintMask(s, (s.width() - m.width) / 2, 5, m, paint);
    Surface inner = s.sub(2, 2, s.width() - 4, s.height() - 4);
    drawTextCentred(inner, inner.width() / 2, 21, "THE PLANTS GROW ON", ramp::kTeal[14],
                    ramp::kTeal[0]);
    // stars at both ends of the heading
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 14 : s.width() - 15, y = 11;
        hline(s, x - 3, x + 3, y, ramp::kGold[12]);
        vline(s, x, y - 3, y + 3, ramp::kGold[12]);
        s.set(x - 1, y - 1, ramp::kGold[14]);
        s.set(x + 1, y - 1, ramp::kGold[14]);
        s.set(x - 1, y + 1, ramp::kGold[14]);
        s.set(x + 1, y + 1, ramp::kGold[14]);
        s.set(x, y, colour::kWhite);
    }
}

void drawRoundOverBanner(Surface& s) {
    drawPanel(s, ramp::kRed, 5, 1, 12, 2);
    const Mask m = textMask("PAYLOAD LANDED", {2, 2, 2, 0.0, false, true});
    const MaskPaint paint{ramp::kRed, 1.0, 0.6, colour::kWhite, ramp::kRed[0], ramp::kRed[1], 1, 1};
    paintMask(s, (s.width() - m.width) / 2, (s.height() - m.height) / 2, m, paint);
}

void drawNote(Surface& s, const char* text, bool speakerIcon) {
    drawPanel(s, ramp::kBlue, 5, 2, 13, 2);
    const Mask m = textMask(text, {1, 2, 1, 0.0, false});
    const MaskPaint paint{ramp::kGrey, 1.0, 0.75, colour::kWhite, -1, ramp::kBlue[0], 1, 1};
    int x = (s.width() - m.width) / 2;
    if (speakerIcon) {
        // a little loudspeaker with sound waves in front of the words
        const int ix = x - 8, iy = s.height() / 2;
        x += 7;
        const int bx = ix - 6;
        fillRect(s, bx, iy - 2, bx + 2, iy + 1, ramp::kGrey[14]);
        fillPolygon(s,
                    {{bx + 3.0, iy - 1.5},
                     {bx + 6.5, iy - 5.0},
                     {bx + 6.5, iy + 5.0},
                     {bx + 3.0, iy + 1.5}},
                    ramp::kGrey[15]);
        for (int dy = -2; dy <= 1; ++dy) s.set(bx + 9, iy + dy, ramp::kBlue[14]);
        s.set(bx + 8, iy - 3, ramp::kBlue[14]);
        s.set(bx + 8, iy + 2, ramp::kBlue[14]);
        for (int dy = -3; dy <= 2; ++dy) s.set(bx + 12, iy + dy, ramp::kBlue[12]);
        s.set(bx + 11, iy - 4, ramp::kBlue[12]);
        s.set(bx + 11, iy + 3, ramp::kBlue[12]);
    }
    paintMask(s, x, (s.height() - m.height) / 2, m, paint);
}

void drawCalibrateNote(Surface& s) {
    drawPanel(s, ramp::kGold, 4, 2, 14, 1);
    const std::string text = "CENTRE THE STICK, PRESS SPACE";
    drawTextCentred(s, s.width() / 2, 1, text, colour::kWhite, ramp::kGold[0]);
}

}  // namespace vork::pictures
