// Snapshots of the screen: page 0 as an 8-bit palette PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/host.h"

namespace vork {

// Writes the 320 x 200 colour indices with the 256-entry palette of 6-bit
// components, each written as (c << 2) | (c >> 4) so that 63 becomes 255.
// A null page or palette counts as all zeros (a black picture). On failure
// nothing is left behind and `error` says why.
bool writePngSnapshot(const std::filesystem::path& file, const uint8_t* page0,
                      const uint8_t* palette, std::string& error);

}  // namespace vork
