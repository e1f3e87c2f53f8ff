// Reading and poking the pages' bytes directly, for tests that check what a
// drawing operation left where.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"

namespace vork::test {

inline uint8_t& pixel(int page, int x, int y) { return display.page[page][y * kPageWidth + x]; }

inline std::vector<uint8_t> pageCopy(int page) {
    return std::vector<uint8_t>(display.page[page], display.page[page] + kPageSize);
}

}  // namespace vork::test
