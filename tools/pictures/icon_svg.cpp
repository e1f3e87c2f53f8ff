// The icon as SVG: the same parts at the same places as the pixel drawing,
// with the sprites' shading given as gradients.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "pictures/canvas.h"
#include "pictures/icon.h"
#include "pictures/icon_layout.h"
#include "pictures/icon_sprites.h"

namespace vork::pictures {

namespace {

namespace L = icon_layout;

constexpr double kViewBox = 256;

// Seven characters and the terminator fill buf exactly. Entry 15, white, becomes #ffffff.
std::string hex(uint8_t index) {
    const Palette& p = sharedPalette();
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", p[index * 3], p[index * 3 + 1],
                  p[index * 3 + 2]);
    return buf;
}

// Keeps four significant digits, so 1/3 becomes 0.3333. Rounding leftovers next to zero are
// written as a plain 0 rather than with an exponent or a minus sign.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

uint8_t rampAt(Ramp r, double t) { return shadeOf(r, t); }

// A vertical gradient along a ramp from t0 at the top to t1 at the bottom.
std::string verticalGradient(const char* id, Ramp r, double t0, double t1) {
    // The 0 to 1 coordinates are fractions of the filled shape's own bounding box, SVG's default,
    // so a gradient stretches to whichever shape uses it.
    std::string s =
        std::string("<linearGradient id=\"") + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">";
    constexpr int kStops = 6;
    // Both ends are included, which makes seven stops. For a gradient from 0.42 to 0.17 the middle
    // stop takes 0.295.
    for (int i = 0; i <= kStops; ++i) {
        const double f = i / double(kStops);
        s += "<stop offset=\"" + num(f) + "\" stop-color=\"" + hex(rampAt(r, t0 + (t1 - t0) * f)) +
             "\"/>";
    }
    return s + "</linearGradient>\n";
}

// fill goes in as given, so it can be a colour from hex or a reference such as url(#sky).
std::string rect(double x, double y, double w, double h, const std::string& fill) {
    return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" fill=\"" + fill + "\"/>\n";
}

// extra is pasted straight after the fill attribute, so it must begin with a space.
std::string ellipse(double cx, double cy, double rx, double ry, const std::string& fill,
                    const std::string& extra = "") {
    return "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" +
           num(ry) + "\" fill=\"" + fill + "\"" + extra + "/>\n";
}

using icon_layout::Vec;

// The plant pieces' leaf as an outline: the curve from base to tip, widened
// by the same profile as the sprite's, with its midrib.
std::string leaf(Vec base, Vec bend, Vec tip, double width, bool mirror) {
    constexpr int kSamples = 24;
    std::vector<Vec> left, right, mid;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = i / double(kSamples), u = 1 - t;
        const Vec p{u * u * base.x + 2 * u * t * bend.x + t * t * tip.x,
                    u * u * base.y + 2 * u * t * bend.y + t * t * tip.y};
        // The curve's derivative gives its direction. A bend equal to the base or the tip would
        // make it zero at that end, and dividing by len would put NaN in the path.
        const Vec d{2 * u * (bend.x - base.x) + 2 * t * (tip.x - bend.x),
                    2 * u * (bend.y - base.y) + 2 * t * (tip.y - bend.y)};
        const double len = std::hypot(d.x, d.y);
        const double w = width * std::pow(std::sin(std::numbers::pi * t), 0.7) + 0.15;
        // The direction turned by a quarter and scaled to the half width; it is added for one side
        // of the leaf and subtracted for the other.
        const Vec n{-d.y / len * w, d.x / len * w};
        // Mirroring comes last, on finished points, so direction and normal are worked out on the
        // unmirrored curve.
        auto m = [mirror](Vec v) { return mirror ? Vec{kPlantWidth - v.x, v.y} : v; };
        left.push_back(m({p.x + n.x, p.y + n.y}));
        right.push_back(m({p.x - n.x, p.y - n.y}));
        mid.push_back(m(p));
    }
    std::string outline = "M";
    for (const Vec& v : left) outline += num(v.x) + "," + num(v.y) + " ";
    // The second side runs back from tip to base, so that the path goes round the leaf. In forward
    // order it would cut across from the tip to the base.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        outline += num(it->x) + "," + num(it->y) + " ";
    std::string rib = "M";
    for (const Vec& v : mid) rib += num(v.x) + "," + num(v.y) + " ";
    return "<path d=\"" + outline + "Z\" fill=\"" + hex(ramp::kGreen[9]) + "\" stroke=\"" +
           hex(ramp::kGreen[5]) + "\" stroke-width=\"0.35\"/>\n<path d=\"" + rib +
           "\" fill=\"none\" stroke=\"" + hex(ramp::kGreen[5]) + "\" stroke-width=\"0.5\"/>\n";
}

// Paints from back to front, since later SVG elements cover earlier ones; the sprite functions
// test in the opposite order. The result is two pieces tall, 25 by 26 units, and uses the seeds
// gradient that drawIconSvg defines.
std::string plant() {
    std::string s;
    static const int shade[5] = {3, 7, 10, 8, 4};
    // One rectangle for each stalk column, from y = 8 down through both pieces: 2 * 13 - 8 = 18
    // units high.
    for (int i = 0; i < 5; ++i)
        s += rect(10 + i, 8, 1, 2 * kPlantPieceHeight - 8, hex(ramp::kGreen[shade[i]]));
    // the segment under the top, its leaves as the sheet's right-leaning piece
    s += "<g transform=\"translate(0 " + num(kPlantPieceHeight) + ")\">\n";
    s += leaf({10.6, 10.5}, {4.0, 10.5}, {0.6, 2.4}, 2.5, true);
    s += leaf({14.2, 4.5}, {18.0, 4.0}, {20.0, 0.6}, 1.3, true);
    s += "</g>\n";
    s += leaf({10.6, 10.6}, {7.0, 11.2}, {4.8, 8.0}, 1.2, false);
    // The mirrored leaf is drawn second because plantTopAt puts it in front.
    s += leaf({10.6, 10.6}, {7.0, 11.2}, {4.8, 8.0}, 1.2, true);
    // the bloom: back petals, then front ones, then the seed disc
    const double cx = 12.5, cy = 5.0;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4 + std::numbers::pi / 8;
            const bool back = std::sin(a) < 0;
            if (back != (pass == 0)) continue;
            // SVG applies these from right to left: turn the petal, stretch it by 1.5 across, then
            // move it to the bloom's centre. The turn has to come before the stretch, or the bloom
            // would not widen as a whole.
            const std::string at = " transform=\"translate(" + num(cx) + " " + num(cy) +
                                   ") scale(1.5 1) rotate(" + num(a * 180 / std::numbers::pi) +
                                   ")\"";
            s += ellipse(2.9, 0, 2.5, 1.55, hex(ramp::kPink[back ? 5 : 7]), at);
            // 0.77 is about the square root of 0.6, the squared distance at which plantTopAt
            // changes from the inner shade to the rim.
            s += ellipse(2.9, 0, 2.5 * 0.77, 1.55 * 0.77, hex(ramp::kPink[back ? 10 : 12]), at);
        }
    s += ellipse(cx, cy, 3.7, 2.6, "url(#seeds)");
    s += rect(11, 4, 1, 1, hex(ramp::kEarth[3])) + rect(14, 5, 1, 1, hex(ramp::kEarth[3])) +
         rect(12, 6, 1, 1, hex(ramp::kEarth[4])) + rect(10, 5, 1, 1, hex(ramp::kEarth[5]));
    return s;
}

// Draws what flyerAt shows in frame 1, with the same lights and glow entries, in the sprite's 47
// by 19 units.
std::string flyer() {
    const double cx = 23.5;
    std::string s;
    s += ellipse(cx, 16.6, 7.5, 2.6, hex(ramp::kFire[5]));
    s += ellipse(cx, 16.3, 4.5, 1.8, hex(ramp::kFire[9]));
    s += ellipse(cx, 16.0, 2.0, 1.0, hex(ramp::kFire[15]));
    // The clip rectangle is measured in the units in force here, the sprite's, so it keeps rows 11
    // to 15 as flyerAt does. The gradient still spans the whole ellipse, not just the clipped
    // part.
    s += ellipse(cx, 11.5, 17.5, 4.2, "url(#hull)", " clip-path=\"url(#hullRows)\"");
    s += ellipse(cx, 10.0, 23.5, 3.6, "url(#disc)", " clip-path=\"url(#discRows)\"");
    s += rect(2, 11, 43, 1, hex(ramp::kSteel[3])) + rect(2, 12, 43, 1, hex(ramp::kSteel[2]));
    for (int i = 0; i < 7; ++i) {
        const bool lit = (i + 1) % 2 == 0;
        s += rect(5 + 6 * i, 11, 1, 1, hex(lit ? ramp::kGold[15] : ramp::kRed[5]));
        s += rect(6 + 6 * i, 11, 1, 1, hex(lit ? ramp::kGold[12] : ramp::kRed[4]));
    }
    // An arc over the top from x = 13.5 to 33.5, closed along y = 8, gives the upper half of the
    // dome's ellipse. The gradient therefore spans that half alone.
    s += "<path d=\"M13.5,8 A10,7.5 0 0 1 33.5,8 Z\" fill=\"url(#dome)\"/>\n";
    s += ellipse(cx + 1, 5.6, 2.6, 2.3, hex(ramp::kGreen[8]));
    s += rect(23, 5, 1, 1, hex(colour::kWhite)) + rect(25, 5, 1, 1, hex(colour::kWhite));
    s += rect(18, 3, 1, 1, hex(ramp::kBlue[15])) + rect(19, 2, 1, 1, hex(ramp::kBlue[15])) +
         rect(20, 2, 1, 1, hex(ramp::kBlue[13])) + rect(17, 4, 1, 1, hex(ramp::kBlue[13]));
    s += rect(14, 7, 20, 1, hex(ramp::kSteel[12]));
    return s;
}

}  // namespace

// Writes the gradients and clips first, then the layers from back to front: sky, stars, hills,
// grass, earth, plant, Flyer. plant and flyer refer to the definitions by id, so an id has to be
// changed in both places.
std::string drawIconSvg() {
    const double margin = kViewBox * L::kMargin, tile = kViewBox - 2 * margin;
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n<title>vork</title>\n<defs>\n";
    // The sky is painted only down to the grass, so its end value is the one a full-height sky
    // would have at kGrassTop.
    s += verticalGradient("sky", ramp::kNight, L::kSkyTop,
                          L::kSkyTop + (L::kSkyBottom - L::kSkyTop) * L::kGrassTop);
    s += verticalGradient("hills", ramp::kViolet, 0.20, 0.08);
    s += verticalGradient("earth", ramp::kEarth, 0.42, 0.17);
    // The ends match flyerAt: 0.40 + 0.22 at the top of the ellipse and 0.40 - 0.22 at the bottom.
    s += verticalGradient("hull", ramp::kSteel, 0.62, 0.18);
    s += verticalGradient("disc", ramp::kSteel, 0.86, 0.44);
    s += verticalGradient("dome", ramp::kBlue, 0.75, 0.50);
    // The focus follows the highlight in ball: 0.35 of a radius left of the centre is 0.5 - 0.175,
    // about 0.33 of the box. The two stops are the same entries, 12 and 2.
    s += "<radialGradient id=\"seeds\" cx=\"0.5\" cy=\"0.5\" r=\"0.75\" fx=\"0.33\" fy=\"0.28\">"
         "<stop offset=\"0\" stop-color=\"" +
         hex(ramp::kGold[12]) + "\"/><stop offset=\"1\" stop-color=\"" + hex(ramp::kGold[2]) +
         "\"/></radialGradient>\n";
    // A unit square, because it is used inside the group that is scaled to the tile.
    s += "<clipPath id=\"tile\"><rect width=\"1\" height=\"1\" rx=\"" + num(L::kCornerRadius) +
         "\"/></clipPath>\n";
    s +=
        "<clipPath id=\"hullRows\"><rect x=\"0\" y=\"11\" width=\"47\" height=\"5\"/></clipPath>\n";
    s += "<clipPath id=\"discRows\"><rect x=\"0\" y=\"6\" width=\"47\" height=\"7\"/></clipPath>\n";
    s += "</defs>\n";
    s += "<g transform=\"translate(" + num(margin) + " " + num(margin) + ") scale(" + num(tile) +
         ")\">\n<g clip-path=\"url(#tile)\">\n";
    s += rect(0, 0, 1, L::kGrassTop, "url(#sky)");
    for (const L::Star& star : L::kStars)
        s += rect(star.x, star.y, 1.0 / 128, 1.0 / 128, hex(colour::kWhite));
    // The outline starts and ends on the grass line, so closing it fills the area under the ridge.
    std::string hills = "M0," + num(L::kGrassTop);
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const double x = i / double(kSteps);
        hills += " L" + num(x) + "," + num(L::hillTop(x));
    }
    s += "<path d=\"" + hills + " L1," + num(L::kGrassTop) + " Z\" fill=\"url(#hills)\"/>\n";
    const double grassMid = (L::kGrassTop + L::kEarthTop) / 2;
    s += rect(0, L::kGrassTop, 1, grassMid - L::kGrassTop, hex(ramp::kGreen[10]));
    s += rect(0, grassMid, 1, L::kEarthTop - grassMid, hex(ramp::kGreen[7]));
    s += rect(0, L::kEarthTop, 1, 1 - L::kEarthTop, "url(#earth)");
    const double plantScale = L::kPlantWidth / kPlantWidth;
    // Puts the foot of the 26-unit plant 0.01 of the tile below the grass line, so the stalk
    // overlaps the grass and leaves no gap.
    const double plantTop = L::kGrassTop + 0.01 - 2 * kPlantPieceHeight * plantScale;
    s += "<g transform=\"translate(" + num(L::kPlantCentre - L::kPlantWidth / 2) + " " +
         num(plantTop) + ") scale(" + num(plantScale) + ")\">\n" + plant() + "</g>\n";
    // The width alone sets the scale, for both directions, so the Flyer keeps its proportions.
    s += "<g transform=\"translate(" + num(L::kFlyerLeft) + " " + num(L::kFlyerTop) + ") scale(" +
         num(L::kFlyerWidth / kFlyerWidth) + ")\">\n" + flyer() + "</g>\n";
    s += "</g>\n</g>\n</svg>\n";
    return s;
}

}  // namespace vork::pictures
