// Screen images: PCX version 5, 8 bits, one plane, RLE, 256-colour trailer.
#pragma once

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

}  // namespace vork
