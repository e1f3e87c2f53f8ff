// Writes 8-bit, one-plane, run-length encoded PCX images (version 5) with the
// 256-colour palette trailer: the format of the game's six pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vork::tools {

// pixels: width * height colour indices, row-major, top row first.
// palette8: 256 entries of red, green, blue, 8 bits each (768 bytes).
std::vector<uint8_t> encodePcx(int width, int height, const uint8_t* pixels,
                               const uint8_t* palette8);

// encodePcx written to a file; false if it cannot be written completely.
bool writePcxFile(const std::string& path, int width, int height, const uint8_t* pixels,
                  const uint8_t* palette8);

}  // namespace vork::tools
