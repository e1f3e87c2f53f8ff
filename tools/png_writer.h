// Writes 8-bit RGBA pictures as PNG files: the icons and the screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vork::tools {

// rgba holds width * height red, green, blue, alpha quadruples, row by row.
bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace vork::tools
