/*
 * Runs dissolveIn against a host whose pass() calls back into the test, so the visual page can be
 * inspected in the middle of the effect and not just at its end. A test fills a source page, names
 * it with setHiddenPage, installs onPass if it wants to watch, and then calls dissolveIn. The
 * display is global, so the fixture resets it before each test, once the host is in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "display/display.h"
#include "support/fake_host.h"

namespace vork {
namespace {

// A page of 320 x 200 pixels divided into groups of four side by side: 80 per row times 200 rows.
constexpr int kGroups = 16000;

// A host that looks at the visual page at every presented picture.
struct WatchingHost : test::FakeHost {
    std::function<void()> onPass;
    void pass() override {
        FakeHost::pass();
        if (onPass) onPass();
    }
};

class Dissolve : public ::testing::Test {
protected:
    WatchingHost watcher;
    void SetUp() override {
        setHost(&watcher);
        resetDisplay();
    }
    // The host is a member of the fixture, so it is detached before it is destroyed.
    void TearDown() override { setHost(nullptr); }
};

// How many pixels of page 0 already show the new picture.
int pixelsArrived() {
    int n = 0;
    for (int i = 0; i < kPageSize; ++i)
        n += display.page[VisiblePage][i] == display.page[WorkPage][i];
    return n;
}

TEST_F(Dissolve, EndsWithTheHiddenPageOnScreenAfterSeveralPictures) {
    // The values run from 1 to 251 and are never 0, so no pixel of the cleared visible page
    // matches by chance and pixelsArrived counts copied pixels only.
    for (int i = 0; i < kPageSize; ++i)
        display.page[WorkPage][i] = static_cast<uint8_t>(1 + i % 251);
    std::memset(display.page[VisiblePage], 0, kPageSize);
    const std::vector<uint8_t> hidden(display.page[WorkPage], display.page[WorkPage] + kPageSize);
    setHiddenPage(WorkPage);
    std::vector<int> arrived;
    watcher.onPass = [&] { arrived.push_back(pixelsArrived()); };

    EXPECT_EQ(dissolveIn(0), 0);

    EXPECT_EQ(std::memcmp(display.page[VisiblePage], display.page[WorkPage], kPageSize), 0);
    EXPECT_EQ(std::vector<uint8_t>(display.page[WorkPage], display.page[WorkPage] + kPageSize),
              hidden);
    // About a second of pictures at 70 a second, the picture growing at each.
    ASSERT_GE(arrived.size(), 50u);
    EXPECT_LE(arrived.size(), 100u);
    // The first picture must show fewer than 3200 of the 64000 pixels; a plain page copy would
    // fail here.
    EXPECT_LT(arrived.front(), kPageSize / 20);
    for (size_t k = 1; k < arrived.size(); ++k) EXPECT_GT(arrived[k], arrived[k - 1]) << k;
    EXPECT_EQ(arrived.back(), kPageSize);
    EXPECT_EQ(display.state.hiddenPage, WorkPage);
    EXPECT_EQ(display.state.visualPage, VisiblePage);
}

TEST_F(Dissolve, ReachesEveryFourPixelGroupExactlyOnce) {
    // Between pictures the old picture is put back, so each picture shows
    // exactly the groups copied in its step.
    std::memset(display.page[WorkPage], 0x11, kPageSize);
    std::memset(display.page[VisiblePage], 0xAA, kPageSize);
    setHiddenPage(WorkPage);
    std::vector<int> copies(kGroups, 0);
    std::vector<int> firstStepRows;
    int step = 0;
    bool aligned = true;
    watcher.onPass = [&] {
        for (int g = 0; g < kGroups; ++g) {
            // Group 81, for example, is row 1, column 4.
            const uint8_t* p = display.page[VisiblePage] + (g / 80) * kPageWidth + (g % 80) * 4;
            const int fresh = (p[0] == 0x11) + (p[1] == 0x11) + (p[2] == 0x11) + (p[3] == 0x11);
            if (fresh != 0 && fresh != 4) aligned = false;
            if (fresh == 4) {
                ++copies[g];
                if (step == 0) firstStepRows.push_back(g / 80);
            }
        }
        std::memset(display.page[VisiblePage], 0xAA, kPageSize);
        ++step;
    };
    dissolveIn(0);
    EXPECT_TRUE(aligned);
    // A 0 here is a group never copied, a 2 one that was copied in two steps.
    for (int g = 0; g < kGroups; ++g) ASSERT_EQ(copies[g], 1) << "group " << g;
    // Scattered: the first step already touches the top and the bottom of
    // the screen and many different rows.
    ASSERT_FALSE(firstStepRows.empty());
    int top = 0, bottom = 0;
    std::vector<bool> rowSeen(kPageHeight, false);
    int rows = 0;
    for (int r : firstStepRows) {
        top += r < 50;
        bottom += r >= 150;
        if (!rowSeen[r]) ++rows;
        rowSeen[r] = true;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    EXPECT_GT(rows, 50);
}

TEST_F(Dissolve, DelayDoesNotChangeTheResult) {
    for (int i = 0; i < kPageSize; ++i)
        display.page[BackdropPage][i] = static_cast<uint8_t>(i * 13);
    setHiddenPage(BackdropPage);
    dissolveIn(5);
    EXPECT_EQ(std::memcmp(display.page[VisiblePage], display.page[BackdropPage], kPageSize), 0);
    const int passes = watcher.passes;
    watcher.passes = 0;
    // Page 0 already equals the backdrop in this second run, so the number of pictures may depend
    // neither on the delay nor on how much is left to change.
    dissolveIn(0);
    EXPECT_EQ(watcher.passes, passes);
}

TEST_F(Dissolve, HiddenPageOnScreenStaysAsItIs) {
    for (int i = 0; i < kPageSize; ++i) display.page[VisiblePage][i] = static_cast<uint8_t>(i);
    // Source and target are the same page here.
    setHiddenPage(VisiblePage);
    dissolveIn(0);
    for (int i = 0; i < kPageSize; ++i)
        ASSERT_EQ(display.page[VisiblePage][i], static_cast<uint8_t>(i));
}

}  // namespace
}  // namespace vork
