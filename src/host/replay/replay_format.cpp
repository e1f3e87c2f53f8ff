/*
 * Builds the bytes of a replay file's header and computes CRC-32 sums. A string goes out as its
 * LEB128 length and then its bytes.
 */
#include "host/replay/replay_format.h"

#include "host/replay/leb128.h"

namespace vork {

namespace {

void appendString(std::string& out, const std::string& s) {
    appendLeb128(out, static_cast<uint32_t>(s.size()));
    out += s;
}

}  // namespace

std::string encodeReplayHeader(const ReplayHeader& header) {
    std::string out(kReplayMagic, kReplayMagicSize);
    out.push_back(static_cast<char>(kReplayFormatVersion));
    // Cut to the longest length the reader accepts, as open() there refuses a longer string.
    appendString(out, header.programVersion.substr(0, kReplayMaxVersion));
    appendString(out, header.commandWord.substr(0, kReplayMaxWord));
    appendString(out, header.recordedOn.substr(0, kReplayMaxHostName));
    appendLeb128(out, header.maxTicks);
    for (const PictureSum& p : header.pictures) {
        out.push_back(p.present ? 1 : 0);
        if (!p.present) continue;
        appendLeb128(out, p.size);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((p.crc32 >> (8 * i)) & 0xFF));
    }
    return out;
}

// The sum of one block passed as `crc` carries on over the next, because the second inversion
// undoes the first: two blocks summed this way give the sum of both joined.
uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace vork
