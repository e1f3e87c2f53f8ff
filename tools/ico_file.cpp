// Packs PNG pictures of the icon into one Windows icon file (.ico), each
// entry kept as PNG, as Windows reads it from Vista on:
//   vork_ico_file OUT.ico IN.png...
// Sizes are read from each PNG's header; 256 is written as 0, as the format
// wants.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t big32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.ico IN.png...\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        // The signature, then IHDR with the width and height.
        if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') {
            std::fprintf(stderr, "%s: not a PNG file\n", argv[i]);
            return 1;
        }
        pictures.push_back(std::move(bytes));
    }
    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, static_cast<uint32_t>(pictures.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
    for (const std::vector<uint8_t>& p : pictures) {
        const uint32_t width = big32(p, 16);
        const uint32_t height = big32(p, 20);
        out.push_back(static_cast<uint8_t>(width >= 256 ? 0 : width));
        out.push_back(static_cast<uint8_t>(height >= 256 ? 0 : height));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        put16(out, 1);     // colour planes
        put16(out, 32);    // bits a pixel
        put32(out, static_cast<uint32_t>(p.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(p.size());
    }
    for (const std::vector<uint8_t>& p : pictures) out.insert(out.end(), p.begin(), p.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
