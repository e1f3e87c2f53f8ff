/*
 * Copies the screen memory into buffers of its own, widens the palette to 8 bits and hands both to
 * the encoder.
 */
#include "host/headless/png_snapshot.h"

#include <cstring>
#include <vector>

#include "host/headless/png_write.h"
#include "host/vga_colour.h"

namespace vork {

bool writePngSnapshot(const std::filesystem::path& file, const uint8_t* page0,
                      const uint8_t* palette, std::string& error) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    if (page0 != nullptr) std::memcpy(pixels.data(), page0, pixels.size());
    uint8_t rgb[256 * 3] = {};
    if (palette != nullptr) {
        for (int i = 0; i < 256 * 3; ++i) rgb[i] = expandComponent(palette[i]);
    }
    if (writePalettePng(file, pixels.data(), rgb, error)) return true;
    // This form of remove reports through the code instead of throwing, and `error` keeps the
    // encoder's reason.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
}

}  // namespace vork
