#include "tools/pcx_encoder.h"

#include <cstdio>

namespace vork::tools {

namespace {

constexpr int kHeaderSize = 128;
constexpr int kMaxRun = 63;

void putWord(std::vector<uint8_t>& out, size_t at, int value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// One scan line. Runs never cross the end of a line, as common readers expect.
void encodeLine(std::vector<uint8_t>& out, const uint8_t* line, int length) {
    int i = 0;
    while (i < length) {
        const uint8_t value = line[i];
        int run = 1;
        while (i + run < length && run < kMaxRun && line[i + run] == value) ++run;
        // A lone byte of C0h or more would read as a count, so it goes out as a run of one.
        if (run > 1 || value >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

}  // namespace

std::vector<uint8_t> encodePcx(int width, int height, const uint8_t* pixels,
                               const uint8_t* palette8) {
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) return {};
    const int bytesPerLine = (width + 1) & ~1;  // scan lines are of even length

    std::vector<uint8_t> out(kHeaderSize, 0);
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version: 256-colour palette at the end
    out[2] = 1;   // run-length encoding
    out[3] = 8;   // bits per pixel
    putWord(out, 4, 0);
    putWord(out, 6, 0);
    putWord(out, 8, width - 1);
    putWord(out, 10, height - 1);
    putWord(out, 12, 72);  // resolution in dots per inch, informative only
    putWord(out, 14, 72);
    out[65] = 1;  // planes
    putWord(out, 66, bytesPerLine);
    putWord(out, 68, 1);  // palette type: colour
    putWord(out, 70, width);
    putWord(out, 72, height);

    std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = row[x];
        encodeLine(out, line.data(), bytesPerLine);
    }

    out.push_back(0x0C);
    out.insert(out.end(), palette8, palette8 + 768);
    return out;
}

bool writePcxFile(const std::string& path, int width, int height, const uint8_t* pixels,
                  const uint8_t* palette8) {
    const std::vector<uint8_t> data = encodePcx(width, height, pixels, palette8);
    if (data.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

}  // namespace vork::tools
