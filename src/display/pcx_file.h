// Screen images: PCX version 5, 8 bits, one plane, RLE, 256-colour trailer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork {

using PcxStatus = int16_t;
constexpr PcxStatus kPcxDrawn = 0;
constexpr PcxStatus kPcxCannotOpen = 1;
constexpr PcxStatus kPcxBadHeader = 2;

// Decodes the file onto the active page at the drawing position and, when
// keepPalette is 0, loads its palette. fileName is a DOS name: bare, or
// drive-qualified such as "c:\vork\vork_vol.000".
PcxStatus showPcxFile(const char* fileName, int16_t keepPalette);

// How much of a file showPcxFile can make use of, from its first 128 bytes
// (`count` of them, fewer when the file is shorter): the first `front`
// bytes (the header and, since a decoded pixel takes at least one byte,
// every scan line's) and, when `trailer`, the palette's 769 at the end.
// Nothing else in the file can change what it draws.
struct PcxReach {
    uint64_t front = 0;
    bool trailer = false;
};
PcxReach pcxReach(const uint8_t* header, size_t count);

}  // namespace vork
