// Hand-made PCX files for the image reader's tests and the fuzzer's seed
// corpus: a header with every field settable, run-length encoding, and the
// palette trailer, so that exactly the bytes (well formed or damaged) that
// are needed can be built.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vork::tools {

using Bytes = std::vector<uint8_t>;

struct PcxHeader {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bitsPerPixel = 8;
    int16_t xmin = 0;
    int16_t ymin = 0;
    int16_t xmax = 319;
    int16_t ymax = 199;
    uint8_t planes = 1;
    uint16_t bytesPerLine = 320;
};

// The 128-byte header.
Bytes headerBytes(const PcxHeader& h);

// Run-length encoding of `data` as one stream: runs of up to 63 equal bytes,
// and every byte of 192 or more as a run of one.
Bytes encodeRuns(const Bytes& data);

// Each scan line of `lineLength` bytes encoded on its own, as writers do.
Bytes encodeLines(const Bytes& data, size_t lineLength);

// 8-bit components of entry i: (i, 255 - i, i / 2).
Bytes testPaletteComponents();
// The marker byte then 768 components.
Bytes paletteTrailer(const Bytes& components, uint8_t marker = 12);

// A well-formed file: header, lines encoded one by one, palette trailer.
Bytes pcxFile(const PcxHeader& h, const Bytes& lines, const Bytes& components);

Bytes operator+(Bytes a, const Bytes& b);

void writeBytes(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace vork::tools
