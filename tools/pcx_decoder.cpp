/*
 * Decodes a run-length encoded PCX file with 8 bits in one plane into palette indices, one byte a
 * pixel. The header is checked first, then a palette trailer is split off the end, and what lies
 * between is unpacked line by line. A rejected file gives an image that carries only an error
 * text; ok is set once all lines are filled.
 */
#include "tools/pcx_decoder.h"

#include <cstdio>

namespace vork::tools {

namespace {

constexpr int kHeaderSize = 128;
// Bounds the pixel buffer at 4096 x 4096 bytes, whatever size the header claims.
constexpr int kMaxSide = 4096;

int word(const std::vector<uint8_t>& d, size_t at) { return d[at] | (d[at + 1] << 8); }

PcxImage fail(const char* why) {
    PcxImage img;
    img.error = why;
    return img;
}

}  // namespace

PcxImage decodePcx(const std::vector<uint8_t>& data) {
    // Must come first, since the header reads below go up to offset 67 unchecked.
    if (data.size() < kHeaderSize) return fail("shorter than the header");
    if (data[0] != 10) return fail("not a PCX file");
    if (data[2] != 1) return fail("not run-length encoded");
    if (data[3] != 8 || data[65] != 1) return fail("not 8 bits in one plane");
    const int xmin = word(data, 4), ymin = word(data, 6);
    const int xmax = word(data, 8), ymax = word(data, 10);
    if (xmax < xmin || ymax < ymin) return fail("empty image");
    PcxImage img;
    img.version = data[1];
    // The corners are inclusive: 0 to 319 is 320 pixels.
    img.width = xmax - xmin + 1;
    img.height = ymax - ymin + 1;
    img.bytesPerLine = word(data, 66);
    if (img.width > kMaxSide || img.height > kMaxSide) return fail("image too large");
    if (img.bytesPerLine < img.width) return fail("scan line shorter than the image");

    size_t end = data.size();
    // The trailer is a marker byte and 256 entries of three bytes, 769 in all, counted from the
    // end of the file. Without the marker those bytes are read as image data.
    if (data.size() >= kHeaderSize + 769 && data[data.size() - 769] == 0x0C) {
        img.hasPalette = true;
        for (int i = 0; i < 768; ++i) img.palette[i] = data[data.size() - 768 + i];
        end = data.size() - 769;
    }

    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
    size_t pos = kHeaderSize;
    // Kept outside the line loop, so a run may go on into the next line.
    int pending = 0;  // bytes of a run still to come
    uint8_t value = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.bytesPerLine; ++x) {
            if (pending == 0) {
                if (pos >= end) return fail("image data ends early");
                const uint8_t b = data[pos++];
                if (b >= 0xC0) {
                    if (pos >= end) return fail("image data ends early");
                    // The low six bits are the count: C5 07 stands for five bytes of 7.
                    pending = b - 0xC0;
                    value = data[pos++];
                    if (pending == 0) {
                        // No byte was produced, so x steps back to cancel the loop's increment.
                        --x;  // a run of nothing
                        continue;
                    }
                } else {
                    pending = 1;
                    value = b;
                }
            }
            // Padding beyond the width uses up run bytes but is not stored.
            if (x < img.width) img.pixels[static_cast<size_t>(y) * img.width + x] = value;
            --pending;
        }
        if (pending > 0) img.runsCrossLines = true;
    }
    img.ok = true;
    return img;
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // An unopened file gives an empty vector, which decodePcx rejects as shorter than the header.
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

}  // namespace vork::tools
