/*
 * Turns strings into pixels from a table of hand-drawn one-bit glyphs, along two routes. drawText
 * plots the glyphs straight onto a Surface at their own size. textMask instead builds a scaled and
 * optionally smoothed or slanted Mask, which dilate can thicken and paintMask or paintSolid then
 * colours. Both routes fetch glyphs through glyphFor, whose table is parsed from the strings once,
 * on first use.
 */
#include "pictures/font.h"

#include <algorithm>
#include <cstring>

namespace vork::pictures {

namespace {

// Each glyph: rows from the cap top down, '#' set, '.' clear, '/' between
// rows. Seven rows; glyphs with descenders have nine.
struct GlyphSource {
    char ch;
    const char* rows;
};

// The order of entries is free, since the parser files each one under its character. Widths differ
// from glyph to glyph, but the rows of one glyph must be equally long, because the parser takes
// the width from the last rows it reads.
const GlyphSource kGlyphs[] = {
    {'A', ".###./#...#/#...#/#####/#...#/#...#/#...#"},
    {'B', "####./#...#/#...#/####./#...#/#...#/####."},
    {'C', ".###./#...#/#..../#..../#..../#...#/.###."},
    {'D', "####./#...#/#...#/#...#/#...#/#...#/####."},
    {'E', "#####/#..../#..../####./#..../#..../#####"},
    {'F', "#####/#..../#..../####./#..../#..../#...."},
    {'G', ".###./#...#/#..../#.###/#...#/#...#/.####"},
    {'H', "#...#/#...#/#...#/#####/#...#/#...#/#...#"},
    {'I', "###/.#./.#./.#./.#./.#./###"},
    {'J', "..###/...#./...#./...#./...#./#..#./.##.."},
    {'K', "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
    {'L', "#..../#..../#..../#..../#..../#..../#####"},
    {'M', "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'N', "#...#/#...#/##..#/#.#.#/#..##/#...#/#...#"},
    {'O', ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'P', "####./#...#/#...#/####./#..../#..../#...."},
    {'Q', ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#"},
    {'R', "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', ".####/#..../#..../.###./....#/....#/####."},
    {'T', "#####/..#../..#../..#../..#../..#../..#.."},
    {'U', "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
    {'V', "#...#/#...#/#...#/#...#/#...#/.#.#./..#.."},
    {'W', "#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#."},
    {'X', "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', "#...#/#...#/.#.#./..#../..#../..#../..#.."},
    {'Z', "#####/....#/...#./..#../.#.../#..../#####"},
    {'a', "...../...../.###./....#/.####/#...#/.####"},
    {'b', "#..../#..../#.##./##..#/#...#/#...#/####."},
    {'c', "..../..../.###/#.../#.../#.../.###"},
    {'d', "....#/....#/.##.#/#..##/#...#/#...#/.####"},
    {'e', "...../...../.###./#...#/#####/#..../.###."},
    {'f', "..##/.#../.#../###./.#../.#../.#.."},
    {'g', "...../...../.####/#...#/#...#/#...#/.####/....#/.###."},
    {'h', "#..../#..../#.##./##..#/#...#/#...#/#...#"},
    {'i', ".#./.../##./.#./.#./.#./###"},
    {'j', "...#/..../..##/...#/...#/...#/...#/#..#/.##."},
    {'k', "#.../#.../#..#/#.#./##../#.#./#..#"},
    {'l', "##./.#./.#./.#./.#./.#./###"},
    {'m', "...../...../##.#./#.#.#/#.#.#/#.#.#/#...#"},
    {'n', "...../...../#.##./##..#/#...#/#...#/#...#"},
    {'o', "...../...../.###./#...#/#...#/#...#/.###."},
    {'p', "...../...../####./#...#/#...#/#...#/####./#..../#...."},
    {'q', "...../...../.####/#...#/#...#/#...#/.####/....#/....#"},
    {'r', "..../..../#.##/##../#.../#.../#..."},
    {'s', "...../...../.####/#..../.###./....#/####."},
    {'t', ".#../.#../###./.#../.#../.#.#/..#."},
    {'u', "...../...../#...#/#...#/#...#/#..##/.##.#"},
    {'v', "...../...../#...#/#...#/#...#/.#.#./..#.."},
    {'w', "...../...../#...#/#...#/#.#.#/#.#.#/.#.#."},
    {'x', "...../...../#...#/.#.#./..#../.#.#./#...#"},
    {'y', "...../...../#...#/#...#/#...#/#...#/.####/....#/.###."},
    {'z', "...../...../#####/...#./..#../.#.../#####"},
    {'0', ".###./#...#/#..##/#.#.#/##..#/#...#/.###."},
    {'1', "..#../.##../..#../..#../..#../..#../.###."},
    {'2', ".###./#...#/....#/...#./..#../.#.../#####"},
    {'3', "####./....#/....#/.###./....#/....#/####."},
    {'4', "...#./..##./.#.#./#..#./#####/...#./...#."},
    {'5', "#####/#..../#..../####./....#/....#/####."},
    {'6', "..##./.#.../#..../####./#...#/#...#/.###."},
    {'7', "#####/....#/...#./..#../.#.../.#.../.#..."},
    {'8', ".###./#...#/#...#/.###./#...#/#...#/.###."},
    {'9', ".###./#...#/#...#/.####/....#/...#./.##.."},
    {' ', ".../.../.../.../.../.../..."},
    {'.', "./././././././#"},
    {',', "../../../../../.#/.#/#."},
    {':', "./././#/././#"},
    {';', "../../../.#/../../.#/.#/#."},
    {'!', "#/#/#/#/#/./#"},
    {'?', ".###./#...#/....#/...#./..#../...../..#.."},
    {'\'', "#/#/./././././"},
    {'"', "#.#/#.#/.../.../.../.../..."},
    {'-', "..../..../..../####/..../..../...."},
    {'+', "...../..#../..#../#####/..#../..#../....."},
    {'=', "...../...../#####/...../#####/...../....."},
    {'/', "....#/....#/...#./..#../.#.../#..../#...."},
    {'(', "..#/.#./#../#../#../.#./..#"},
    {')', "#../.#./..#/..#/..#/.#./#.."},
    {'<', "...#/..#./.#../#.../.#../..#./...#"},
    {'>', "#.../.#../..#./...#/..#./.#../#..."},
    {'*', "...../#.#.#/.###./#####/.###./#.#.#/....."},
    {'%', "##..#/##..#/...#./..#../.#.../#..##/#..##"},
    {'&', ".##../#..#./#.#../.#.../#.#.#/#..#./.##.#"},
    {'#', ".#.#./.#.#./#####/.#.#./#####/.#.#./.#.#."},
    {'_', "...../...../...../...../...../...../#####"},
};

struct Glyph {
    int width = 0;
    int rows = 0;
    // Limits a glyph to nine rows of sixteen columns; the strings in kGlyphs must keep within
    // that, as the parser does not check it.
    uint16_t bits[9] = {};  // bit x of row y
};

struct GlyphTable {
    // Indexed by character code. Entries without a source keep rows = 0, which glyphFor takes as
    // the sign of a missing glyph.
    Glyph glyphs[128];
    GlyphTable() {
        for (const GlyphSource& src : kGlyphs) {
            Glyph g;
            const char* p = src.rows;
            int x = 0;
            for (; *p; ++p) {
                if (*p == '/') {
                    g.width = x;
                    ++g.rows;
                    x = 0;
                } else {
                    // The leftmost pixel is bit 0, so the row "####." is stored as 15 and "#...#"
                    // as 1 + 16 = 17.
                    if (*p == '#') g.bits[g.rows] |= static_cast<uint16_t>(1u << x);
                    ++x;
                }
            }
            // The last row has no '/' to close it, so it is counted here. A string that ends in
            // '/', like the apostrophe's, arrives with x = 0, and the maximum then keeps the width
            // of the row before.
            g.width = std::max(g.width, x);
            ++g.rows;
            glyphs[static_cast<unsigned char>(src.ch)] = g;
        }
    }
};

// Returns a reference into a table that lives until the program ends, so callers may hold on to
// it. Characters without a glyph come out as '?'.
const Glyph& glyphFor(char ch) {
    static const GlyphTable table;
    // char may be signed; without the cast a byte of 128 or more could become a negative index.
    // Each such byte gives a '?' of its own, so a two-byte UTF-8 letter shows as two.
    const unsigned char c = static_cast<unsigned char>(ch);
    const Glyph& g = table.glyphs[c < 128 ? c : '?'];
    return g.rows ? g : table.glyphs[static_cast<unsigned char>('?')];
}

// Positions outside the glyph read as clear. Callers rely on this when they look at neighbours
// beyond the edge, or at the lower rows of a short glyph in a taller line.
bool glyphPixel(const Glyph& g, int x, int y) {
    return y >= 0 && y < g.rows && x >= 0 && x < g.width && ((g.bits[y] >> x) & 1u);
}

// One Scale2x step on a one-bit picture, adding pixels only: it fills the
// stair steps of diagonals but keeps the square corners of straight strokes,
// so that a D stays a D and does not round off into an O.
Mask scale2x(const Mask& in) {
    Mask out;
    out.width = in.width * 2;
    out.height = in.height * 2;
    out.bits.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const bool p = in.at(x, y);
            // a is above, b to the right, c to the left and d below. On the border these reads go
            // one pixel outside the mask, so at() has to accept such positions.
            const bool a = in.at(x, y - 1), b = in.at(x + 1, y), c = in.at(x - 1, y),
                       d = in.at(x, y + 1);
            // Each quarter of an empty pixel is filled only if the two neighbours touching it are
            // set and the other two are clear. For e0, the upper left quarter, that means a and c
            // set, b and d clear: the inner corner of a diagonal step. With three or four
            // neighbours set nothing is added.
            const bool e0 = p || (c == a && c != d && a != b && a);
            const bool e1 = p || (a == b && a != c && b != d && b);
            const bool e2 = p || (d == c && d != b && c != a && c);
            const bool e3 = p || (b == d && b != a && d != c && d);
            const size_t o = static_cast<size_t>(2 * y) * out.width + 2 * x;
            out.bits[o] = e0;
            out.bits[o + 1] = e1;
            out.bits[o + out.width] = e2;
            out.bits[o + out.width + 1] = e3;
        }
    return out;
}

// Padding to a common number of rows lets all glyphs of a text share one height. As each glyph
// gets its own mask, scale2x never sees the neighbouring letter and cannot join the two.
Mask glyphMask(const Glyph& g, int rows) {
    Mask m;
    m.width = g.width;
    m.height = rows;
    m.bits.assign(static_cast<size_t>(m.width) * rows, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < g.width; ++x)
            m.bits[static_cast<size_t>(y) * m.width + x] = glyphPixel(g, x, y);
    return m;
}

}  // namespace

// Must advance just as drawText does, or centred text would be off. The gap of one pixel is
// counted between glyphs but not after the last: "Hi" is 5 + 1 + 3 = 9, and an empty string is 0.
int textWidth(const std::string& text) {
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += glyphFor(text[i]).width;
        if (i + 1 < text.size()) w += 1;
    }
    return w;
}

void drawText(Surface& s, int x, int y, const std::string& text, uint8_t colour, int shadow) {
    // Pass 0 lays the shadow of the whole string one pixel right and down, pass 1 the text over
    // it, so the text colour wins where both meet. A negative shadow skips pass 0, which leaves 0
    // usable as a colour.
    for (int pass = shadow >= 0 ? 0 : 1; pass < 2; ++pass) {
        const int off = pass == 0 ? 1 : 0;
        const uint8_t c = pass == 0 ? static_cast<uint8_t>(shadow) : colour;
        int cx = x;
        for (char ch : text) {
            const Glyph& g = glyphFor(ch);
            for (int gy = 0; gy < g.rows; ++gy)
                for (int gx = 0; gx < g.width; ++gx)
                    if (glyphPixel(g, gx, gy)) s.set(cx + gx + off, y + gy + off, c);
            cx += g.width + 1;
        }
    }
}

void drawTextCentred(Surface& s, int cx, int y, const std::string& text, uint8_t colour,
                     int shadow) {
    // Width 9 centred on 160 starts at 156 and ends at 164. An even width cannot be centred
    // exactly and reaches one pixel further to the left.
    drawText(s, cx - textWidth(text) / 2, y, text, colour, shadow);
}

void drawOutlinedText(Surface& s, int x, int y, const std::string& text, uint8_t colour,
                      uint8_t outline) {
    const Mask m = textMask(text, {1, 1, 1, 0.0, false, false});
    // With a ramp of one entry ditheredShade lands on entry 0 for any t, so the fill is one flat
    // colour.
    MaskPaint paint{Ramp{colour, 1}, 0.0, 0.0, -1, outline, -1, 1, 1, -1};
    paintMask(s, x, y, m, paint);
}

void drawOutlinedTextCentred(Surface& s, int cx, int y, const std::string& text, uint8_t colour,
                             uint8_t outline) {
    drawOutlinedText(s, cx - textWidth(text) / 2, y, text, colour, outline);
}

// Goes over the text twice: first to measure it, because the bitmap must have its size before
// strokes are set, then to draw. Both passes have to add up widths and spacing in the same way.
Mask textMask(const std::string& text, const BigTextStyle& style) {
    // Scaled glyph strokes first, slant and corner cuts afterwards.
    int plainWidth = 0;
    bool descender = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = glyphFor(text[i]);
        plainWidth += g.width * style.scaleX;
        if (i + 1 < text.size()) plainWidth += style.spacing;
        descender = descender || g.rows > kGlyphHeight;
    }
    // A single glyph taller than kGlyphHeight makes the whole mask nine glyph rows high. The top
    // row stays where it was, so the baseline does not depend on the text.
    const int height = (descender ? 9 : kGlyphHeight) * style.scaleY;
    Mask plain;
    plain.width = std::max(plainWidth, 0);
    plain.height = height;
    plain.bits.assign(static_cast<size_t>(plain.width) * height, 0);
    int cx = 0;
    for (char ch : text) {
        const Glyph& g = glyphFor(ch);
        if (style.smooth) {
            Mask big = glyphMask(g, descender ? 9 : kGlyphHeight);
            // k runs 1, 2, 4, so scaleX 4 takes two doublings and scaleX 1 none. Both axes double
            // together, so smooth text needs a power of two for scaleX and the same value for
            // scaleY.
            for (int k = 1; k < style.scaleX; k *= 2) big = scale2x(big);
            for (int y = 0; y < big.height && y < height; ++y)
                for (int x = 0; x < big.width; ++x)
                    if (big.at(x, y)) plain.bits[static_cast<size_t>(y) * plain.width + cx + x] = 1;
            cx += g.width * style.scaleX + style.spacing;
            continue;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < g.width * style.scaleX; ++x) {
                // Works back from the enlarged pixel to its glyph pixel by integer division: at
                // scale 3, column 7 belongs to glyph column 2.
                if (!glyphPixel(g, x / style.scaleX, y / style.scaleY)) continue;
                if (style.roundCorners) {
                    // Cut the outermost pixel of a scaled block where the glyph has
                    // a convex corner, which softens the staircase look.
                    const int gx = x / style.scaleX, gy = y / style.scaleY;
                    const bool left = x % style.scaleX == 0;
                    const bool right = x % style.scaleX == style.scaleX - 1;
                    const bool top = y % style.scaleY == 0;
                    const bool bottom = y % style.scaleY == style.scaleY - 1;
                    const int dx = left ? -1 : (right ? 1 : 0);
                    const int dy = top ? -1 : (bottom ? 1 : 0);
                    // A corner goes only if the neighbours beside it, above or below it and
                    // diagonally across are all clear, so strokes that touch stay joined. At scale
                    // 3 a lone dot keeps 5 of its 9 pixels; at scale 2 every pixel is a corner and
                    // none would remain.
                    if (dx != 0 && dy != 0 && !glyphPixel(g, gx + dx, gy) &&
                        !glyphPixel(g, gx, gy + dy) && !glyphPixel(g, gx + dx, gy + dy))
                        continue;
                }
                plain.bits[static_cast<size_t>(y) * plain.width + cx + x] = 1;
            }
        cx += g.width * style.scaleX + style.spacing;
    }
    if (style.slant == 0.0) return plain;

    const int baseline = kGlyphHeight * style.scaleY - 1;
    // Adding 0.999 rounds up, so the top row, which moves furthest, still fits. A baseline of 13
    // with slant 0.25 moves it by 3 columns and widens the mask by 4.
    const int extra = static_cast<int>(style.slant * baseline + 0.999);
    Mask slanted;
    slanted.width = plain.width + extra;
    slanted.height = height;
    slanted.bits.assign(static_cast<size_t>(slanted.width) * height, 0);
    for (int y = 0; y < height; ++y) {
        // The baseline row stays put and rows above it move right. Rows below can move left: with
        // slant 0.5, four rows down gives -1, and the test on nx then drops a pixel from column 0.
        const int shift = static_cast<int>(style.slant * (baseline - y) + 0.5);
        for (int x = 0; x < plain.width; ++x) {
            if (!plain.at(x, y)) continue;
            const int nx = x + shift;
            if (nx >= 0 && nx < slanted.width)
                slanted.bits[static_cast<size_t>(y) * slanted.width + nx] = 1;
        }
    }
    return slanted;
}

// Paints shadow, outline and fill in that order, each over the one before, so the order of the
// blocks matters. A negative colour switches off the shadow, outline or highlight. The mask's own
// corner lands on (x, y), and the outline reaches one pixel further on each side.
void paintMask(Surface& s, int x, int y, const Mask& m, const MaskPaint& paint) {
    if (paint.shadow >= 0) {
        for (int my = -1; my <= m.height; ++my)
            for (int mx = -1; mx <= m.width; ++mx) {
                bool on = m.at(mx, my);
                // With an outline the shadow is cast by the outlined shape, so it is widened by
                // one pixel as well. d counts through the 3 x 3 neighbourhood: 0 is the upper
                // left, 4 the pixel itself, 8 the lower right.
                if (paint.outline >= 0)
                    for (int d = 0; d < 9 && !on; ++d) on = m.at(mx + d % 3 - 1, my + d / 3 - 1);
                if (on)
                    s.set(x + mx + paint.shadowDx, y + my + paint.shadowDy,
                          static_cast<uint8_t>(paint.shadow));
            }
    }
    if (paint.outline >= 0) {
        for (int my = -1; my <= m.height; ++my)
            for (int mx = -1; mx <= m.width; ++mx) {
                if (m.at(mx, my)) continue;
                bool near = false;
                for (int d = 0; d < 9 && !near; ++d) near = m.at(mx + d % 3 - 1, my + d / 3 - 1);
                if (near) s.set(x + mx, y + my, static_cast<uint8_t>(paint.outline));
            }
    }
    for (int my = 0; my < m.height; ++my) {
        // Blends down the mask's rows and avoids dividing by zero for a single row. From 1 at the
        // top to 0 at the bottom, row 7 of 15 gets 1 - 7 / 14 = 0.5.
        const double t = m.height <= 1 ? paint.fillTop
                                       : paint.fillTop + (paint.fillBottom - paint.fillTop) * my /
                                                             static_cast<double>(m.height - 1);
        for (int mx = 0; mx < m.width; ++mx) {
            if (!m.at(mx, my)) continue;
            // The dither uses surface coordinates, not mask coordinates, so the pattern runs on
            // evenly between masks painted side by side.
            uint8_t c = ditheredShade(paint.fill, t, x + mx, y + my);
            // Every set pixel with nothing above it takes the highlight, which includes the tops
            // of lower strokes, such as the bottom bar of an E.
            if (paint.highlight >= 0 && !m.at(mx, my - 1))
                c = static_cast<uint8_t>(paint.highlight);
            s.set(x + mx, y + my, c);
        }
    }
}

// Thickens the shape by r pixels all round. The result is larger by r on each side, so it must be
// painted at (x - r, y - r) to line up with m painted at (x, y). The limit r * r + r is slightly
// wider than a true circle: r = 1 takes in the diagonal neighbours, while r = 2 takes in (2, 1)
// but not (2, 2).
Mask dilate(const Mask& m, int r) {
    Mask out;
    out.width = m.width + 2 * r;
    out.height = m.height + 2 * r;
    out.bits.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            bool on = false;
            for (int dy = -r; dy <= r && !on; ++dy)
                for (int dx = -r; dx <= r && !on; ++dx)
                    if (dx * dx + dy * dy <= r * r + r) on = m.at(x - r + dx, y - r + dy);
            out.bits[static_cast<size_t>(y) * out.width + x] = on;
        }
    return out;
}

// Clear mask pixels leave the surface as it is, so a dilated mask can be laid down first and the
// original painted over it as a thick border.
void paintSolid(Surface& s, int x, int y, const Mask& m, uint8_t colour) {
    for (int my = 0; my < m.height; ++my)
        for (int mx = 0; mx < m.width; ++mx)
            if (m.at(mx, my)) s.set(x + mx, y + my, colour);
}

}  // namespace vork::pictures
