// Turns a headless snapshot (320 x 200, 8-bit palette PNG) into the picture
// a player sees in the default window: 960 x 720, each pixel 3 wide and 3.6
// tall as on a 4:3 screen, nearest-neighbour.
//
//   vork_screenshot SNAPSHOT.png OUT.png
#include <png.h>

#include <cstdio>
#include <vector>

#include "tools/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SNAPSHOT.png OUT.png\n", argv[0]);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> in(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, in.data(), 0, nullptr) || image.width != 320 ||
        image.height != 200) {
        std::fprintf(stderr, "%s: %s is not a 320 x 200 snapshot\n", argv[0], argv[1]);
        return 1;
    }
    constexpr int kWidth = 960, kHeight = 720;
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int sx = x * 320 / kWidth, sy = y * 200 / kHeight;
            for (int k = 0; k < 4; ++k)
                out[(static_cast<size_t>(y) * kWidth + x) * 4 + k] = in[(sy * 320 + sx) * 4 + k];
        }
    if (!vork::tools::writeRgbaPng(argv[2], kWidth, kHeight, out)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
