// What a back end says when the window the player asked for is larger than
// the screen's usable area and it opens a smaller one.
#pragma once

#include <string>

namespace vork {

// `width` x `height` is what --scale `asked` would take in the display's own
// pixels (its scaling included); `used` is the scale the window opens at.
std::string scaleTooLargeNote(int asked, int width, int height, int usableWidth, int usableHeight,
                              int used);

}  // namespace vork
