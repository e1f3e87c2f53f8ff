// Draws the game's icon at every size of the desktop's icon theme.
//
//   vork_generate_icons ICON_DIR
//       writes ICON_DIR/hicolor/NxN/apps/vork.png for each size and
//       ICON_DIR/hicolor/scalable/apps/vork.svg
//   vork_generate_icons --source FILE SIZE
//       writes the icon's pixels at SIZE as C++ source (the window's icon)
//   vork_generate_icons --web DIR
//       writes the web page's icons: DIR/icon-192.png, DIR/icon-512.png and
//       DIR/icon-maskable-512.png
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pictures/icon.h"
#include "tools/png_writer.h"

namespace {

using namespace vork::pictures;

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

bool writeTheme(const std::filesystem::path& dir) {
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = dir / "hicolor" / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(apps, ec);
        const IconImage icon = drawIcon(size);
        if (!vork::tools::writeRgbaPng((apps / "vork.png").string(), size, size, iconRgba(icon))) {
            std::fprintf(stderr, "vork_generate_icons: cannot write %s\n",
                         (apps / "vork.png").c_str());
            return false;
        }
    }
    const std::filesystem::path scalable = dir / "hicolor" / "scalable" / "apps";
    std::error_code ec;
    std::filesystem::create_directories(scalable, ec);
    if (!writeText((scalable / "vork.svg").string(), drawIconSvg())) {
        std::fprintf(stderr, "vork_generate_icons: cannot write %s\n",
                     (scalable / "vork.svg").c_str());
        return false;
    }
    return true;
}

// A home screen may cut an icon to any shape inside the middle 80 % circle
// ("maskable"): the tile, small enough to stay inside it, on black to the
// edges.
std::vector<uint8_t> maskableRgba(int size) {
    const int inner = size * 7 / 10;
    const std::vector<uint8_t> tile = iconRgba(drawIcon(inner));
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    const int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x) {
            const size_t from = (static_cast<size_t>(y) * inner + x) * 4;
            if (tile[from + 3] == 0) continue;
            const size_t to = (static_cast<size_t>(y + offset) * size + x + offset) * 4;
            for (int k = 0; k < 4; ++k) out[to + k] = tile[from + k];
        }
    return out;
}

bool writeWebIcons(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    constexpr int kMaskableSize = 512;
    bool ok = true;
    for (int size : {192, 512}) {
        const std::string path = (dir / ("icon-" + std::to_string(size) + ".png")).string();
        ok = vork::tools::writeRgbaPng(path, size, size, iconRgba(drawIcon(size))) && ok;
    }
    ok = vork::tools::writeRgbaPng((dir / "icon-maskable-512.png").string(), kMaskableSize,
                                   kMaskableSize, maskableRgba(kMaskableSize)) &&
         ok;
    if (!ok)
        std::fprintf(stderr, "vork_generate_icons: cannot write the web icons in %s\n",
                     dir.c_str());
    return ok;
}

// The pixels as an array definition for the SDL back end's window_icon.h.
bool writeSource(const std::string& path, int size) {
    const std::vector<uint8_t> rgba = iconRgba(drawIcon(size));
    std::string s =
        "// Drawn by vork_generate_icons; do not edit.\n"
        "#include \"host/sdl/window_icon.h\"\n\n"
        "namespace vork::sdl {\n\n"
        "const int kWindowIconSize = " +
        std::to_string(size) + ";\nconst unsigned char kWindowIconRgba[] = {";
    for (size_t i = 0; i < rgba.size(); ++i) {
        if (i % 16 == 0) s += "\n   ";
        s += " " + std::to_string(rgba[i]) + ",";
    }
    s += "\n};\n\n}  // namespace vork::sdl\n";
    return writeText(path, s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return writeTheme(argv[1]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--web") return writeWebIcons(argv[2]) ? 0 : 1;
    if (argc == 4 && std::string(argv[1]) == "--source") {
        const int size = std::atoi(argv[3]);
        if (size < 8 || size > 256) {
            std::fprintf(stderr, "vork_generate_icons: size %s is not 8 to 256\n", argv[3]);
            return 2;
        }
        if (!writeSource(argv[2], size)) {
            std::fprintf(stderr, "vork_generate_icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s ICON_DIR | --source FILE SIZE | --web DIR\n", argv[0]);
    return 2;
}
