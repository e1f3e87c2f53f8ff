/*
 * Turns a replay header into bytes and supplies the sums the format relies on. Numbers are laid
 * down low byte first by shifts, so the bytes do not depend on the machine's own order. The
 * picture and sound sums are both built on one CRC routine, whose result can be passed back in to
 * carry on.
 */
#include "host/replay/replay_format.h"

#include "host/host.h"
#include "host/replay/leb128.h"

namespace vork {

namespace {

void appendString(std::string& out, const std::string& s) {
    appendLeb128(out, static_cast<uint32_t>(s.size()));
    out += s;
}

}  // namespace

// The strings are cut to the maxima because the reader refuses a longer one. An absent picture is
// a single 0 byte, with no size or sum after it.
std::string encodeReplayHeader(const ReplayHeader& header) {
    std::string out(kReplayMagic, kReplayMagicSize);
    out.push_back(static_cast<char>(kReplayFormatVersion));
    appendString(out, header.programVersion.substr(0, kReplayMaxVersion));
    appendString(out, header.commandWord.substr(0, kReplayMaxWord));
    appendString(out, header.recordedOn.substr(0, kReplayMaxHostName));
    appendLeb128(out, header.maxTicks);
    for (const PictureSum& p : header.pictures) {
        out.push_back(p.present ? 1 : 0);
        if (!p.present) continue;
        appendLeb128Wide(out, p.size);
        appendUint32(out, p.crc32);
    }
    return out;
}

namespace {

// The table of the byte-at-a-time CRC: the sums run over every sound
// sample of a session.
struct CrcTable {
    uint32_t entry[256];
    constexpr CrcTable() : entry{} {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
            // polynomial goes in without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            entry[i] = c;
        }
    }
};
constexpr CrcTable kCrcTable;

}  // namespace

uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc) {
    // This undoes the inversion made on return, so summing A and then B with A's result equals
    // summing both at once.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrcTable.entry[(crc ^ data[i]) & 0xFF];
    return ~crc;
}

void appendUint32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t readUint32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint32_t pictureSum(const uint8_t* page0, const uint8_t* palette) {
    if (page0 == nullptr || palette == nullptr) return 0;
    return crc32Of(palette, kPaletteBytes, crc32Of(page0, kScreenPixels));
}

uint32_t soundSum(const int16_t* samples, size_t count, uint32_t crc) {
    // 600 samples go through as 256, 256 and 88; the carried sum makes the split invisible.
    uint8_t bytes[512];
    while (count > 0) {
        const size_t n = count < sizeof bytes / 2 ? count : sizeof bytes / 2;
        for (size_t i = 0; i < n; ++i) {
            const auto u = static_cast<uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<uint8_t>(u & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
        }
        crc = crc32Of(bytes, 2 * n, crc);
        samples += n;
        count -= n;
    }
    return crc;
}

}  // namespace vork
