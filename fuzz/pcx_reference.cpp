/*
 * Predicts the display that a PCX file must leave behind. The header is checked first, then the
 * palette is converted, and last the lines are decoded through one Runs cursor onto the active
 * page, clipped at its edges. Data that ends early still counts as drawn, with the unfinished line
 * marked loose in the result.
 */
#include "pcx_reference.h"

#include <algorithm>

namespace vork::fuzz {

namespace {

int signedWord(const uint8_t* d, int at) { return static_cast<int16_t>(d[at] | (d[at + 1] << 8)); }

// Run-length decoding straight from the buffer, one pixel value at a time.
struct Runs {
    const uint8_t* data;
    size_t size;
    size_t at;
    long runLeft = 0;
    uint8_t runValue = 0;

    // The next decoded byte; false once the data has ended.
    bool next(uint8_t& value) {
        // A loop, since a zero count leaves runLeft at 0 and reading must go on: 192 7 gives
        // nothing, 195 7 gives three 7s.
        while (runLeft == 0) {
            if (at >= size) return false;
            const uint8_t b = data[at++];
            if (b < 192) {
                value = b;
                return true;
            }
            if (at >= size) return false;
            runValue = data[at++];
            runLeft = b - 192;  // a count of 0 is a run of nothing
        }
        --runLeft;
        value = runValue;
        return true;
    }

    // Skips up to n decoded bytes; returns how many there were.
    long skip(long n) {
        long done = 0;
        uint8_t ignored;
        while (done < n) {
            // Uses up a run in one step, up to 63 values at once, since a line can claim 16.7
            // million bytes.
            if (runLeft > 0) {
                const long k = std::min(runLeft, n - done);
                runLeft -= k;
                done += k;
            } else if (next(ignored)) {
                ++done;
            } else {
                break;
            }
        }
        return done;
    }
};

}  // namespace

ReferenceResult referenceShowPcx(const uint8_t* data, size_t size, int16_t keepPalette,
                                 Display& expected) {
    ReferenceResult result;
    if (size < 128 || data[0] != 10) {
        result.status = kPcxBadHeader;
        return result;
    }
    const int columns = std::min(signedWord(data, 8) - signedWord(data, 4) + 1, kPageWidth);
    const int rows = std::min(signedWord(data, 10) - signedWord(data, 6) + 1, kPageHeight);
    const long lineLength = static_cast<long>(data[65]) * (data[66] | (data[67] << 8));

    // Comes before the page check, so the colours change even when there is no valid page to draw
    // on.
    if (keepPalette == 0 && data[1] >= 5 && size >= 769 && data[size - 769] == 12) {
        for (int i = 0; i < 768; ++i)
            expected.palette[i] = static_cast<uint8_t>(data[size - 768 + i] >> 2);
    }

    const int16_t active = expected.state.activePage;
    if (active < 0 || active >= kPageCount) return result;
    uint8_t* page = expected.page[active];
    const int x0 = expected.state.drawX;
    const int y0 = expected.state.drawY;

    // One cursor serves all lines, so a run may cross a line end; it reads to the file's end,
    // palette trailer included.
    Runs runs{data, size, 128};
    for (int row = 0; row < rows; ++row) {
        // The first `columns` bytes of the line are pixels, the rest is skipped.
        const long shown = std::max(0L, std::min<long>(columns, lineLength));
        long decoded = 0;
        for (; decoded < shown; ++decoded) {
            uint8_t value;
            if (!runs.next(value)) break;
            const int x = x0 + static_cast<int>(decoded);
            const int y = y0 + row;
            if (x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight)
                page[y * kPageWidth + x] = value;
        }
        if (decoded == shown) decoded += runs.skip(lineLength - shown);
        // With 320 of 400 bytes shown, data ending after 350 gives 320 loose columns, and after
        // 100 gives 100.
        if (decoded < lineLength) {
            result.looseRow = row;
            result.looseColumns = static_cast<int>(std::min(decoded, shown));
            break;
        }
    }
    return result;
}

}  // namespace vork::fuzz
