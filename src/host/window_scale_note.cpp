/*
 * Formats the one-line message about a window scale that had to be reduced.
 */
#include "host/window_scale_note.h"

#include <cstdio>

namespace vork {

std::string scaleTooLargeNote(int asked, int width, int height, int usableWidth, int usableHeight,
                              int used) {
    // Six ints of at most 11 characters plus the fixed words stay below 200.
    char text[200];
    std::snprintf(text, sizeof text,
                  "a window of --scale %d (%d x %d) does not fit the screen's usable area "
                  "(%d x %d): using --scale %d",
                  asked, width, height, usableWidth, usableHeight, used);
    return text;
}

}  // namespace vork
