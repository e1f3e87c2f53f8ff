// A second, deliberately plain reading of a PCX file, byte by byte from a
// buffer, that the fuzz target holds the real reader against.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/display.h"
#include "display/pcx_file.h"

namespace vork::fuzz {

struct ReferenceResult {
    PcxStatus status = kPcxDrawn;
    // The scan line in which the image data ran out, if it did: its decoded
    // pixels may or may not be drawn, so they are not held against the reader.
    int looseRow = -1;
    int looseColumns = 0;
};

// Applies to `expected` (a copy of the display before the call) what
// showPcxFile(file, keepPalette) must do with a file holding these bytes.
ReferenceResult referenceShowPcx(const uint8_t* data, size_t size, int16_t keepPalette,
                                 Display& expected);

}  // namespace vork::fuzz
