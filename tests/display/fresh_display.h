// What every test of a mode switch expects: all four pages colour 0 and the
// display state at its start values.
#pragma once

#include <gtest/gtest.h>

#include "display/display.h"

namespace vork::test {

inline void expectFreshDisplay() {
    for (int p = 0; p < kPageCount; ++p)
        for (int i = 0; i < kPageSize; ++i) ASSERT_EQ(display.page[p][i], 0) << p << " " << i;
    EXPECT_EQ(display.state.activePage, 0);
    EXPECT_EQ(display.state.visualPage, 0);
    EXPECT_EQ(display.state.hiddenPage, 0);
    EXPECT_EQ(display.state.currentColor, 0);
    EXPECT_EQ(display.state.transparentMask, 0);
    EXPECT_EQ(display.state.drawX, 0);
    EXPECT_EQ(display.state.drawY, 0);
}

}  // namespace vork::test
