// The PNG encoder under the snapshots: the platform's own where it has one
// (WIC on Windows), libpng elsewhere. CMake builds exactly one of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vork {

// Writes a 320 x 200 8-bit palette PNG: `pixels` holds the colour indices
// row by row, `rgb` the 256 palette entries as 8-bit red, green, blue. On
// failure `error` says why; a partly written file may be left for the caller
// to remove.
bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, const uint8_t* rgb,
                     std::string& error);

}  // namespace vork
