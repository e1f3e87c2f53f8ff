/*
 * Checks switching between text and game mode against a host that counts how often video is opened
 * and closed. The current mode and the display are global, so the fixture returns to text mode
 * around each test. Asking for the game mode or setting it opens video once; leaving for text mode
 * closes it.
 */
#include "display/video_mode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "display/display.h"
#include "fresh_display.h"
#include "support/fake_host.h"

namespace vork {
namespace {

struct CountingHost : test::FakeHost {
    int opens = 0;
    int closes = 0;
    bool openVideo() override {
        ++opens;
        return FakeHost::openVideo();
    }
    void closeVideo() override { ++closes; }
};

class VideoMode : public ::testing::Test {
protected:
    CountingHost fake;
    void SetUp() override {
        setHost(&fake);
        setMode(kTextMode);  // start from the text mode, video closed
        // Cleared after setMode, which may itself have closed the video.
        fake.opens = fake.closes = 0;
    }
    void TearDown() override {
        // Done while the fake host is still attached, so a closing call reaches it.
        setMode(kTextMode);
        setHost(nullptr);
    }
};

TEST_F(VideoMode, StartsInTextMode) { EXPECT_EQ(getMode(), kTextMode); }

TEST_F(VideoMode, GameModeIsAvailableWhenTheHostCanShowIt) {
    EXPECT_NE(testMode(kGameMode, 4), 0);
    EXPECT_NE(testMode(kGameMode, 4), 0);
    EXPECT_EQ(fake.opens, 1);  // opened once, the answer kept
    // The second argument is a number of pages: four are available, five or none are refused.
    EXPECT_EQ(testMode(kGameMode, 5), 0);
    EXPECT_EQ(testMode(kGameMode, 0), 0);
    EXPECT_EQ(testMode(13, 1), 0);
}

TEST_F(VideoMode, GameModeIsUnavailableWithoutAPicture) {
    fake.videoOk = false;
    EXPECT_EQ(testMode(kGameMode, 4), 0);
    EXPECT_EQ(testMode(kGameMode, 4), 0);
    // A failed attempt is remembered too.
    EXPECT_EQ(fake.opens, 1);
    // Zero means success for setMode but unavailable for testMode.
    EXPECT_NE(setMode(kGameMode), 0);
    EXPECT_EQ(getMode(), kTextMode);
    EXPECT_EQ(fake.page0, nullptr);
}

TEST_F(VideoMode, SwitchingToTheGameModeResetsTheDisplay) {
    ASSERT_NE(testMode(kGameMode, 4), 0);
    for (int p = 0; p < kPageCount; ++p) std::memset(display.page[p], 77, kPageSize);
    display.palette[10] = 42;
    // Each field gets a nonzero value, so one that is not reset shows.
    display.state = DisplayState{3, 2, 1, 9, 257, 30, 40};

    EXPECT_EQ(setMode(kGameMode), 0);

    EXPECT_EQ(getMode(), kGameMode);
    EXPECT_EQ(fake.opens, 1);
    ASSERT_NO_FATAL_FAILURE(test::expectFreshDisplay());
    EXPECT_EQ(display.palette[10], 42);
    // Pointers are compared: the host shows the display's own memory.
    EXPECT_EQ(fake.page0, display.page[VisiblePage]);
    EXPECT_EQ(fake.palette, display.palette);
}

TEST_F(VideoMode, TextModeClosesThePicture) {
    ASSERT_EQ(setMode(kGameMode), 0);  // opens by itself when not tested first
    EXPECT_EQ(fake.opens, 1);
    EXPECT_EQ(setMode(kTextMode), 0);
    EXPECT_EQ(fake.closes, 1);
    EXPECT_EQ(getMode(), kTextMode);
    // A later switch opens the picture again.
    EXPECT_EQ(setMode(kGameMode), 0);
    EXPECT_EQ(fake.opens, 2);
}

}  // namespace
}  // namespace vork
