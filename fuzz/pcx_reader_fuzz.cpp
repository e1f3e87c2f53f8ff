// Fuzz target for the screen image reader. Each input is written to a file
// and read with showPcxFile twice: as the game reads its pictures (page 1,
// drawing position (0, 0), palette loaded), and onto a page chosen by the
// header's encoding byte at a drawing position taken from its resolution
// words (fields the reader ignores), with the palette kept.
//
// Every call must return its status, change nothing but the active page and
// (when asked) the colour table, draw exactly what a plain byte-by-byte
// reading of the file says, and finish: libFuzzer's -timeout catches a hang,
// the sanitizers any access out of bounds or undefined behaviour.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "display/pcx_file.h"
#include "host/dos_files.h"
#include "pcx_reference.h"

using namespace vork;

namespace {

std::filesystem::path fileDir;
std::string filePath;
Display before;
Display expected;

[[noreturn]] void fail(const char* what, long detail) {
    std::fprintf(stderr, "pcx fuzz: %s (%ld)\n", what, detail);
    std::abort();
}

// Pages filled with a pattern that no image is likely to reproduce, so that
// a stray write shows.
void fillBefore() {
    for (int p = 0; p < kPageCount; ++p)
        for (int i = 0; i < kPageSize; ++i)
            before.page[p][i] = static_cast<uint8_t>((i * 7 + p * 61 + (i / kPageWidth)) ^ 0xA5);
    for (int i = 0; i < 256 * 3; ++i) before.palette[i] = static_cast<uint8_t>((i * 5) & 63);
}

bool sameState(const DisplayState& a, const DisplayState& b) {
    return a.activePage == b.activePage && a.visualPage == b.visualPage &&
           a.hiddenPage == b.hiddenPage && a.currentColor == b.currentColor &&
           a.transparentMask == b.transparentMask && a.drawX == b.drawX && a.drawY == b.drawY;
}

void readOnce(const uint8_t* data, size_t size, int16_t page, int16_t x, int16_t y,
              int16_t keepPalette) {
    std::memcpy(display.page, before.page, sizeof display.page);
    std::memcpy(display.palette, before.palette, sizeof display.palette);
    display.state = DisplayState{};
    display.state.activePage = page;
    display.state.visualPage = 0;
    display.state.hiddenPage = 1;
    display.state.transparentMask = 257;
    display.state.drawX = x;
    display.state.drawY = y;
    const DisplayState state = display.state;

    std::memcpy(expected.page, before.page, sizeof expected.page);
    std::memcpy(expected.palette, before.palette, sizeof expected.palette);
    expected.state = state;
    const fuzz::ReferenceResult want = fuzz::referenceShowPcx(data, size, keepPalette, expected);

    // Upper case on purpose: DOS names ignore letter case.
    const PcxStatus status = showPcxFile("FUZZ.PCX", keepPalette);

    if (status != want.status) fail("status", status);
    if (!sameState(display.state, state)) fail("display state changed", 0);
    if (std::memcmp(display.palette, expected.palette, sizeof display.palette) != 0)
        fail("colour table", keepPalette);
    for (int p = 0; p < kPageCount; ++p) {
        const uint8_t* got = display.page[p];
        const uint8_t* old = before.page[p];
        const uint8_t* want_ = expected.page[p];
        if (std::memcmp(got, want_, kPageSize) == 0) continue;
        for (int i = 0; i < kPageSize; ++i) {
            if (got[i] == want_[i]) continue;
            const int row = i / kPageWidth - y;
            const int column = i % kPageWidth - x;
            const bool loose = p == page && row == want.looseRow && column >= 0 &&
                               column < want.looseColumns && got[i] == old[i];
            if (!loose) fail(p == page ? "pixel of the active page" : "pixel of another page", i);
        }
    }
}

void writeInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(filePath.c_str(), "wb");
    if (f == nullptr) fail("cannot write the input file", 0);
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("short write", 0);
    std::fclose(f);
}

void removeDir() {
    std::error_code ignored;
    std::filesystem::remove_all(fileDir, ignored);
}

}  // namespace

// UBSan findings are crashes here, not warnings.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when possible: the file is rewritten for every input.
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    fileDir = base / ("vork-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(fileDir);
    filePath = (fileDir / "fuzz.pcx").string();
    std::atexit(removeDir);
    setDosDirectories({fileDir, fileDir});
    fillBefore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeInput(data, size);
    readOnce(data, size, WorkPage, 0, 0, 0);
    if (size >= 16) {
        const auto word = [&](int at) {
            return static_cast<int16_t>(data[at] | (data[at + 1] << 8));
        };
        // Positions a little way off every edge of the page.
        const auto position = [](int16_t w, int span) {
            return static_cast<int16_t>(((w % (span + 80)) + span + 80) % (span + 80) - 40);
        };
        readOnce(data, size, static_cast<int16_t>(data[2] & 3), position(word(12), kPageWidth),
                 position(word(14), kPageHeight), 1);
    }
    return 0;
}
