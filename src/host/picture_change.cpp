/*
 * Compares a picture with the copy in a ShownPicture, byte for byte, to tell whether it differs
 * and which rows to draw. The comparisons leave the copy as it was, so holdPicture has to follow a
 * drawing, or the same rows come up as changed again.
 */
#include "host/picture_change.h"

#include <cstddef>
#include <cstring>

namespace vork {

bool pictureDiffers(const ShownPicture& shown, const uint8_t* page, const uint8_t* palette) {
    return !shown.held || std::memcmp(shown.page.data(), page, kScreenPixels) != 0 ||
           std::memcmp(shown.palette.data(), palette, kPaletteBytes) != 0;
}

void holdPicture(ShownPicture& shown, const uint8_t* page, const uint8_t* palette) {
    std::memcpy(shown.page.data(), page, kScreenPixels);
    std::memcpy(shown.palette.data(), palette, kPaletteBytes);
    shown.held = true;
}

std::vector<RowSpan> changedRows(const uint8_t* before, const uint8_t* after, int mergeGap) {
    std::vector<RowSpan> spans;
    for (int row = 0; row < kScreenHeight; ++row) {
        const size_t at = static_cast<size_t>(row) * kScreenWidth;
        if (std::memcmp(before + at, after + at, kScreenWidth) == 0) continue;
        // The gap counts from the last changed row: with mergeGap 3, changes in rows 10 and 13
        // give one span, 10 to 13, unchanged rows included; with 2 they give two.
        if (!spans.empty() && row - spans.back().last <= mergeGap) {
            spans.back().last = row;
        } else {
            spans.push_back(RowSpan{row, row});
        }
    }
    return spans;
}

std::vector<RowSpan> rowsToDraw(const ShownPicture& shown, const uint8_t* page,
                                const uint8_t* palette) {
    // A new palette changes every row.
    if (!shown.held || std::memcmp(shown.palette.data(), palette, kPaletteBytes) != 0)
        return {RowSpan{0, kScreenHeight - 1}};
    return changedRows(shown.page.data(), page);
}

}  // namespace vork
