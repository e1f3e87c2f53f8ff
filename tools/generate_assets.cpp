// Draws the game's six pictures and writes them as PCX files into the
// directory given on the command line.
#include <cstdio>
#include <string>

#include "pictures/palette.h"
#include "pictures/pictures.h"
#include "tools/pcx_encoder.h"

int main(int argc, char** argv) {
    using namespace vork::pictures;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (const PictureFile& file : kPictureFiles) {
        const Canvas canvas = file.draw();
        const std::string path = dir + "/" + file.fileName;
        if (!vork::tools::writePcxFile(path, kPictureWidth, kPictureHeight, canvas.pixels.data(),
                                       sharedPalette().data())) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
