/*
 * Writes the indexed picture with libpng, whose errors arrive as a long jump: onPngError stores
 * the message and jumps to the setjmp in encode, which frees the libpng structures and returns
 * false. writePalettePng owns the file; it closes it after encode whatever the result and passes
 * on the first failure.
 */
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/headless/png_snapshot.h"
#include "host/headless/png_write.h"

namespace vork {

namespace {

struct PngFailure {
    std::string message;
};

// libpng must not get control back from its error handler, hence the jump. The message is copied
// out first because it is read only after the png structure is gone.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Everything libpng touches between setjmp and longjmp lives here, outside
// the function that calls setjmp.
bool encode(std::FILE* f, const uint8_t* pixels, const png_color* plte, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) {
        failure.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        failure.message = "out of memory";
        return false;
    }
    // Built before setjmp, so that a jump back skips neither its construction nor its destructor.
    std::vector<png_bytep> rows(kScreenHeight);
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels) + y * kScreenWidth;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, plte, 256);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, const uint8_t* rgb,
                     std::string& error) {
    png_color plte[256];
    for (int i = 0; i < 256; ++i) {
        plte[i].red = rgb[i * 3];
        plte[i].green = rgb[i * 3 + 1];
        plte[i].blue = rgb[i * 3 + 2];
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    PngFailure failure;
    bool ok = encode(f, pixels, plte, failure);
    // Buffered bytes may fail to reach the disk only now, so a finished encode is not yet a
    // success. A message from the encoder is kept.
    if (std::fflush(f) != 0 || std::ferror(f) != 0) {
        if (ok) failure.message = std::strerror(errno);
        ok = false;
    }
    // fclose stands first in the condition so that it runs even when ok is already false.
    if (std::fclose(f) != 0 && ok) {
        failure.message = std::strerror(errno);
        ok = false;
    }
    if (!ok) error = failure.message;
    return ok;
}

}  // namespace vork
