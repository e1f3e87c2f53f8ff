/*
 * Checks the window rules as plain calculations on rectangles, with no real window or display:
 * whether a kept size may be used, where a window opens, and which settings are kept when it
 * closes. The display check is passed in as a function, so each test picks its answer.
 */
#include "host/window_keeping.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

const WindowRect kWorkArea{0, 0, 1280, 1000};

bool anywhere(const WindowRect&) { return true; }
bool nowhere(const WindowRect&) { return false; }

TEST(WindowKeeping, AKeptSizeIsUsedOnlyWhenItFitsTheWorkArea) {
    EXPECT_FALSE(keptSizeFits(std::nullopt, kWorkArea));
    // The limits are inclusive: exactly 1280 by 1000 fits, and one pixel more in either direction
    // does not.
    EXPECT_TRUE(keptSizeFits(WindowSize{1280, 1000}, kWorkArea));
    EXPECT_FALSE(keptSizeFits(WindowSize{1281, 600}, kWorkArea));
    EXPECT_FALSE(keptSizeFits(WindowSize{640, 1001}, kWorkArea));
}

TEST(WindowKeeping, AWindowOpensInTheMiddleUnlessItsKeptPlaceIsOnADisplay) {
    // With no kept place the rest is halved: (1280 - 960) / 2 = 160 and (1000 - 720) / 2 = 140.
    const WindowRect middle = openingRect(std::nullopt, kWorkArea, 960, 720, anywhere);
    EXPECT_EQ(middle.x, 160);
    EXPECT_EQ(middle.y, 140);
    // A negative x is kept as it stands once the check accepts it; it is not pulled into the work
    // area.
    const WindowRect kept = openingRect(WindowPosition{-20, 30}, kWorkArea, 960, 720, anywhere);
    EXPECT_EQ(kept.x, -20);
    EXPECT_EQ(kept.y, 30);
    EXPECT_EQ(kept.width, 960);
    const WindowRect gone = openingRect(WindowPosition{5000, 30}, kWorkArea, 960, 720, nowhere);
    EXPECT_EQ(gone.x, 160);
    EXPECT_EQ(gone.y, 140);
}

TEST(WindowKeeping, OnlyWhatThePlayerChangedIsKeptAsTheWindowCloses) {
    Settings opened = defaultSettings();
    // Set so that a row without a move can show the old place surviving, not merely being absent.
    opened.windowPosition = WindowPosition{10, 20};
    const WindowRect placed{10, 20, 960, 720};
    struct Case {
        const char* what;
        bool fullscreen;
        WindowRect now;
        int display;
        bool sizeKept;
        bool moved;
        int keptDisplay;
    };
    const Case cases[] = {
        {"nothing changed", false, placed, 0, false, false, 0},
        {"fullscreen", true, placed, 0, false, false, 0},
        {"resized", false, {10, 20, 1000, 800}, 0, true, false, 0},
        {"smaller than the picture: not kept", false, {10, 20, 200, 100}, 0, false, false, 0},
        {"moved", false, {50, 60, 960, 720}, 0, false, true, 0},
        {"to another display", false, {1500, 20, 960, 720}, 1, false, true, 1},
        {"display unknown", false, placed, -1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Settings kept =
            closingWindowSettings(opened, c.fullscreen, placed, c.now, 0, c.display);
        EXPECT_EQ(kept.fullscreen, c.fullscreen);
        // Must stop here on a mismatch, since reading an empty optional below would be undefined.
        ASSERT_EQ(kept.windowSize.has_value(), c.sizeKept);
        if (c.sizeKept) {
            EXPECT_EQ(kept.windowSize->width, c.now.width);
            EXPECT_EQ(kept.windowSize->height, c.now.height);
        }
        ASSERT_TRUE(kept.windowPosition.has_value());
        EXPECT_EQ(kept.windowPosition->x, c.moved ? c.now.x : 10);
        EXPECT_EQ(kept.windowPosition->y, c.moved ? c.now.y : 20);
        // An unknown display, -1, must leave 0 kept and never be stored itself.
        EXPECT_EQ(kept.display, c.keptDisplay);
    }
}

}  // namespace
}  // namespace vork
