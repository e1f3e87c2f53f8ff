/*
 * Reads and decodes the pictures in the build's data folder, and runs the external pcxtoppm so
 * that tests can hold our decoder against an independent one. The PPM text header and its pixels
 * are parsed here; on a failure ok stays false, so callers check it before they use the rest. The
 * colour helpers take palette entry numbers from 0 to 255.
 */
#include "built_pictures.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace vork::test {

std::string builtPicturePath(int n) {
    return std::string(VORK_BUILD_DATA_DIR) + "/vork_vol.00" + std::to_string(n);
}

std::vector<uint8_t> builtPictureBytes(int n) { return tools::readFileBytes(builtPicturePath(n)); }

tools::PcxImage builtPicture(int n) { return tools::decodePcx(builtPictureBytes(n)); }

namespace {

// Reads one number of a PPM header, skipping white space and comments.
bool ppmNumber(const std::vector<uint8_t>& d, size_t& at, int& out) {
    while (at < d.size() && (std::isspace(d[at]) || d[at] == '#')) {
        // A comment is skipped up to its newline, which the next turn then takes as white space.
        if (d[at] == '#')
            while (at < d.size() && d[at] != '\n') ++at;
        else
            ++at;
    }
    if (at >= d.size() || !std::isdigit(d[at])) return false;
    out = 0;
    while (at < d.size() && std::isdigit(d[at])) out = out * 10 + (d[at++] - '0');
    return true;
}

}  // namespace

Ppm readWithPcxtoppm(const std::string& path) {
    Ppm ppm;
    // The quotes keep a path with spaces in one piece; the path itself must hold no single quote.
    const std::string command = "pcxtoppm '" + path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ppm;
    std::vector<uint8_t> out;
    uint8_t buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.insert(out.end(), buf, buf + n);
    const int status = pclose(pipe);
    if (status != 0 || out.size() < 2 || out[0] != 'P' || out[1] != '6') return ppm;
    size_t at = 2;
    int maxval = 0;
    if (!ppmNumber(out, at, ppm.width) || !ppmNumber(out, at, ppm.height) ||
        !ppmNumber(out, at, maxval) || maxval != 255)
        return ppm;
    ++at;  // the single white space after the header
    const size_t size = static_cast<size_t>(ppm.width) * ppm.height * 3;
    // An exact match refuses output that is cut short as well as output with bytes left over.
    if (out.size() - at != size) return ppm;
    ppm.rgb.assign(out.begin() + static_cast<long>(at), out.end());
    ppm.ok = true;
    return ppm;
}

std::array<int, 3> paletteColour(const tools::PcxImage& img, int c) {
    return {img.palette[c * 3], img.palette[c * 3 + 1], img.palette[c * 3 + 2]};
}

double colourDistance(const tools::PcxImage& img, int a, int b) {
    const auto ca = paletteColour(img, a), cb = paletteColour(img, b);
    const double dr = ca[0] - cb[0], dg = ca[1] - cb[1], db = ca[2] - cb[2];
    // The weights add up to 1, so black against white gives 255.
    return std::sqrt(0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db);
}

}  // namespace vork::test
