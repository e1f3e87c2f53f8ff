/*
 * Builds PCX files in memory piece by piece: a header, run-length encoded lines and a palette
 * trailer, joined with operator+. The pieces do not check their fields against each other, so a
 * caller can combine a header with data that does not fit it, or leave a piece out.
 */
#include "tools/pcx_builder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vork::tools {

namespace {

// PCX words are stored low byte first: 320 is 0x0140 and goes out as 40 01.
void putWord(Bytes& b, size_t offset, uint16_t value) {
    b[offset] = static_cast<uint8_t>(value & 0xFF);
    b[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

Bytes headerBytes(const PcxHeader& h) {
    // Offsets not set below stay zero.
    Bytes b(128, 0);
    b[0] = h.manufacturer;
    b[1] = h.version;
    b[2] = h.encoding;
    b[3] = h.bitsPerPixel;
    putWord(b, 4, static_cast<uint16_t>(h.xmin));
    putWord(b, 6, static_cast<uint16_t>(h.ymin));
    putWord(b, 8, static_cast<uint16_t>(h.xmax));
    putWord(b, 10, static_cast<uint16_t>(h.ymax));
    b[65] = h.planes;
    putWord(b, 66, h.bytesPerLine);
    return b;
}

Bytes encodeRuns(const Bytes& data) {
    Bytes out;
    size_t i = 0;
    while (i < data.size()) {
        size_t n = 1;
        while (i + n < data.size() && data[i + n] == data[i] && n < 63) ++n;
        // A byte of 192 or more would be read as a run count, so even a single one needs a count
        // before it: 200 becomes 193, 200, while a lone 5 stays 5.
        if (n > 1 || data[i] >= 192) {
            // n is at most 63, so the count byte ends at 255. Seventy bytes of 5 become 255, 5,
            // 199, 5.
            out.push_back(static_cast<uint8_t>(192 + n));
            out.push_back(data[i]);
        } else {
            out.push_back(data[i]);
        }
        i += n;
    }
    return out;
}

Bytes encodeLines(const Bytes& data, size_t lineLength) {
    Bytes out;
    for (size_t at = 0; at < data.size(); at += lineLength) {
        // The last line may be shorter when data is not a whole number of lines.
        const size_t end = std::min(data.size(), at + lineLength);
        const Bytes line(data.begin() + static_cast<long>(at),
                         data.begin() + static_cast<long>(end));
        const Bytes encoded = encodeRuns(line);
        out.insert(out.end(), encoded.begin(), encoded.end());
    }
    return out;
}

Bytes testPaletteComponents() {
    Bytes c(768);
    for (int i = 0; i < 256; ++i) {
        c[i * 3 + 0] = static_cast<uint8_t>(i);
        c[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        c[i * 3 + 2] = static_cast<uint8_t>(i / 2);
    }
    return c;
}

Bytes paletteTrailer(const Bytes& components, uint8_t marker) {
    Bytes t(components.size() + 1);
    t[0] = marker;
    std::copy(components.begin(), components.end(), t.begin() + 1);
    return t;
}

Bytes pcxFile(const PcxHeader& h, const Bytes& lines, const Bytes& components) {
    // A header with zero planes or zero bytes a line would leave the loop in encodeLines standing
    // still, so a length of 1 is used instead.
    const size_t lineLength = static_cast<size_t>(h.planes) * h.bytesPerLine;
    return headerBytes(h) + encodeLines(lines, lineLength == 0 ? 1 : lineLength) +
           paletteTrailer(components);
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also leaves the stream failed and ends here.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vork::tools
