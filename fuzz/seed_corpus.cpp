// Writes the fuzz target's seed corpus: small PCX files at every edge of the
// format that the reader has to survive, and copies of the game's own six
// pictures when their directory is given.
//
//   vork_fuzz_corpus OUT_DIR [PICTURE_DIR]

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pcx_builder.h"
#include "tools/pcx_encoder.h"

namespace {

using vork::tools::Bytes;
using vork::tools::headerBytes;
using vork::tools::operator+;
using vork::tools::PcxHeader;

// Colour components 0, 3, 6, ... wrapping past 255.
Bytes seedComponents() {
    // 256 palette entries of three components each make 768 bytes.
    Bytes c(768);
    // The cast keeps the low eight bits: entry 85 gives 255, and entry 86 gives 258, which is
    // stored as 2.
    for (int i = 0; i < 768; ++i) c[i] = static_cast<uint8_t>(i * 3);
    return c;
}

// Has the same name as the library's function, so the call inside must stay qualified or it would
// not reach that one. A marker other than 12 makes a trailer the reader should not recognise.
Bytes paletteTrailer(uint8_t marker = 12) {
    return vork::tools::paletteTrailer(seedComponents(), marker);
}

// A w x h image through the project's own encoder.
Bytes encoded(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    // Three neighbours share a value, so the encoder meets short runs as well as changes: pixels 0
    // to 2 are 0, 3 to 5 are 37, and 21 to 23 are 259, stored as 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 3) * 37);
    return vork::tools::encodePcx(w, h, pixels.data(), seedComponents().data());
}

// The header's corners are inclusive, so a width of 320 is stored as xmax 319. A negative
// bytesPerLine means "same as the width"; zero is passed through as a real value, which
// no_bytes_per_line relies on.
PcxHeader sized(int w, int h, int planes = 1, int bytesPerLine = -1) {
    PcxHeader hd;
    hd.xmax = static_cast<int16_t>(w - 1);
    hd.ymax = static_cast<int16_t>(h - 1);
    hd.planes = static_cast<uint8_t>(planes);
    hd.bytesPerLine = static_cast<uint16_t>(bytesPerLine < 0 ? w : bytesPerLine);
    return hd;
}

bool write(const std::filesystem::path& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // too, because buffered bytes may fail only when they are flushed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR [PICTURE_DIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);

    std::vector<std::pair<std::string, Bytes>> seeds;
    const auto add = [&](const std::string& name, const Bytes& b) { seeds.emplace_back(name, b); };

    add("empty", {});
    add("one_byte", {10});
    add("short_header", Bytes(127, 0) + Bytes{});
    // Patches the entry just added, so nothing may be added between these two lines. The seed is a
    // right first byte in a header one byte short of 128.
    seeds.back().second[0] = 10;
    add("header_only", headerBytes(sized(320, 200)));
    add("wrong_manufacturer", [] {
        PcxHeader h = sized(1, 1);
        h.manufacturer = 11;
        return headerBytes(h) + Bytes{7} + paletteTrailer();
    }());
    add("one_pixel", encoded(1, 1));
    add("small_image", encoded(16, 8));
    add("version_4", [] {
        PcxHeader h = sized(2, 2);
        h.version = 4;
        return headerBytes(h) + Bytes{1, 2, 3, 4} + paletteTrailer();
    }());
    add("palette_marker_wrong", headerBytes(sized(2, 1)) + Bytes{5, 6} + paletteTrailer(11));
    // A run of seven over lines four wide: three pixels carry into line two.
    add("run_across_lines",
        headerBytes(sized(4, 3)) + Bytes{0xC7, 9, 1, 2, 3, 4, 5} + paletteTrailer());
    // The low six bits of a byte from 0xC0 up are the run length, so 0xC0 is a run of none; the
    // two of them come before the three pixels that fill the line.
    add("run_of_zero",
        headerBytes(sized(3, 1)) + Bytes{0xC0, 9, 0xC0, 8, 1, 2, 3} + paletteTrailer());
    // 0xC5 announces five pixels, and the file ends where their value should be.
    add("run_without_value", headerBytes(sized(8, 1)) + Bytes{1, 2, 0xC5});
    // The width works out as 2 - 10 + 1 = -7.
    add("negative_width", [] {
        PcxHeader h = sized(4, 2);
        h.xmin = 10;
        h.xmax = 2;
        return headerBytes(h) + Bytes{1, 2, 3, 4, 5, 6, 7, 8} + paletteTrailer();
    }());
    // The height works out as 1 - 30 + 1 = -28.
    add("negative_height", [] {
        PcxHeader h = sized(4, 2);
        h.ymin = 30;
        h.ymax = 1;
        return headerBytes(h) + Bytes{1, 2, 3, 4} + paletteTrailer();
    }());
    add("offset_origin", [] {
        PcxHeader h = sized(2, 2);
        h.xmin = 10;
        h.ymin = 20;
        h.xmax = 11;
        h.ymax = 21;
        return headerBytes(h) + Bytes{1, 2, 3, 4} + paletteTrailer();
    }());
    // Each side is 32767 + 32768 + 1 = 65536, one more than 16 bits can hold.
    add("widest_header", [] {
        PcxHeader h = sized(1, 1);
        h.xmin = -32768;
        h.xmax = 32767;
        h.ymin = -32768;
        h.ymax = 32767;
        return headerBytes(h) + Bytes{0xFF, 1, 0xFF, 2, 0xFF, 3} + paletteTrailer();
    }());
    add("no_planes", headerBytes(sized(8, 4, 0, 8)) + Bytes{1, 2, 3} + paletteTrailer());
    add("no_bytes_per_line", headerBytes(sized(8, 4, 1, 0)) + Bytes{1, 2, 3} + paletteTrailer());
    // One scan line claims 255 * 65535 = 16711425 bytes, while the data decodes to 300 runs of 63,
    // or 18900 bytes.
    add("longest_line",
        headerBytes(sized(320, 200, 255, 65535)) + Bytes(600, 0xFF) + paletteTrailer());
    // The 150 runs of 63 give 9450 bytes, enough to fill both 3000-byte lines.
    add("line_longer_than_buffer",
        headerBytes(sized(320, 2, 1, 3000)) + Bytes(300, 0xFF) + paletteTrailer());
    add("three_planes", headerBytes(sized(4, 2, 3, 4)) + Bytes(24, 7) + paletteTrailer());
    add("too_big", encoded(400, 260));
    add("shorter_than_palette", headerBytes(sized(2, 2)) + Bytes{1, 2, 3, 4});
    // The trailer read from the end overlaps the header and the data.
    add("palette_overlaps_header", [] {
        // The file is 800 bytes long, so a 769-byte trailer counted from its end starts at offset
        // 31, inside the 128-byte header. The marker is put there so that the overlap still looks
        // like a palette.
        Bytes b = headerBytes(sized(2, 2)) + Bytes(800 - 128, 12);
        b[800 - 769] = 12;
        return b;
    }());
    add("truncated_image", [] {
        Bytes b = encoded(320, 200);
        // Still longer than a palette trailer, but the byte at 1000 - 769 = 231 is now image data
        // and not the marker.
        b.resize(1000);
        return b;
    }());

    for (const auto& [name, bytes] : seeds) {
        if (!write(out / (name + ".pcx"), bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    if (argc == 3) {
        for (int n = 0; n <= 5; ++n) {
            const std::string name = "vork_vol.00" + std::to_string(n);
            std::error_code ec;
            // Overwriting lets the tool run again into the same directory, and the error_code form
            // reports a missing picture instead of throwing.
            std::filesystem::copy_file(std::filesystem::path(argv[2]) / name, out / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) {
                std::fprintf(stderr, "cannot copy %s: %s\n", name.c_str(), ec.message().c_str());
                return 1;
            }
        }
    }
    return 0;
}
