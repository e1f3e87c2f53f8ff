// Opening the picture and what it shows: which drivers count as a display,
// and page 0 through the palette, 4:3 in the window with black bars.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "host/sdl/presenter.h"
#include "host/sdl/video_driver.h"
#include "host/vga_colour.h"
#include "sdl_test_env.h"

namespace vork::test {
namespace {

using sdl::driverShowsPicture;

TEST(VideoDriver, OffscreenAndDummyCountOnlyWhenAskedForByName) {
    struct Case {
        const char* driver;
        const char* requested;
        bool suitable;
    };
    const Case cases[] = {
        {"x11", nullptr, true},
        {"wayland", "x11", true},
        {"offscreen", nullptr, false},
        {"offscreen", "", false},
        {"offscreen", "x11", false},
        {"offscreen", "offscreen", true},
        {"offscreen", "x11,offscreen", true},
        {"dummy", nullptr, false},
        {"dummy", "dummy", true},
        {"dummy", "DUMMY", true},
        {"dummy", "dummyx", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(none)") + " / " +
                     (c.requested ? c.requested : "(unset)"));
        EXPECT_EQ(driverShowsPicture(c.driver, c.requested), c.suitable);
    }
}

TEST(PictureColours, SixBitComponentsSpanTheFullRange) {
    EXPECT_EQ(expandComponent(0), 0);
    EXPECT_EQ(expandComponent(1), 4);
    EXPECT_EQ(expandComponent(32), 130);
    EXPECT_EQ(expandComponent(62), 251);
    EXPECT_EQ(expandComponent(63), 255);
}

using OpenVideo = SdlHostTest;

TEST_F(OpenVideo, NamedDummyDriverIsSuitableAndReopens) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    ASSERT_NE(hostWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(hostWindow()), "VORK");
    int w = 0, hh = 0;
    SDL_GetWindowSize(hostWindow(), &w, &hh);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(hh, 720);
    EXPECT_NE(SDL_GetWindowFlags(hostWindow()) & SDL_WINDOW_RESIZABLE, 0u);
    h.closeVideo();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(h.openVideo());
}

TEST_F(OpenVideo, ScaleAndFullscreenShapeTheWindow) {
    SdlOptions options;
    options.scale = 2;
    options.settings.fullscreen = true;
    Host& h = makeHost(options);
    ASSERT_TRUE(h.openVideo());
    ASSERT_NE(hostWindow(), nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(hostWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
}

TEST_F(OpenVideo, HostMadeWithoutTouchingVideo) {
    makeHost();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// SDL picks its "offscreen" or "dummy" driver without the user asking for it
// (here through SDL's own setting instead of the environment): nothing would
// be seen, so the display is not suitable.
TEST_F(OpenVideo, DriverNobodyAskedForIsUnsuitable) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        unsetenv("SDL_VIDEODRIVER");
        Host& h = makeHost();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        EXPECT_FALSE(h.openVideo());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "video is let go after a failed open";
        h.closeVideo();
        host_.reset();
    }
}

TEST_F(OpenVideo, NoDisplayServerIsUnsuitable) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    Host& h = makeHost();
    EXPECT_FALSE(h.openVideo());
}

TEST_F(OpenVideo, UnknownDriverIsUnsuitable) {
    setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
    Host& h = makeHost();
    EXPECT_FALSE(h.openVideo());
}

// Page 0 and the palette as the window shows them. The dummy driver draws
// into the window's surface, which the test reads back.
class Presenting : public SdlHostTest {
protected:
    void SetUp() override {
        SdlHostTest::SetUp();
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) page[y * 320 + x] = static_cast<uint8_t>((x / 40) + 1);
        }
        for (int c = 1; c <= 8; ++c) {
            palette[c * 3] = static_cast<uint8_t>(c * 7);
            palette[c * 3 + 1] = static_cast<uint8_t>(63 - c * 7);
            palette[c * 3 + 2] = static_cast<uint8_t>(c == 8 ? 63 : 0);
        }
    }

    // The colour at window pixel (x, y) as 0xRRGGBB.
    static uint32_t shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(hostWindow());
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return 0xDEADBEEF;
        uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }

    // Passes that run late catch up without waiting, so a present that waits
    // for the next refresh can come a few passes later on a slow or busy
    // machine: it must come within a second's worth of passes.
    template <typename Shown>
    static bool passUntil(Host& h, Shown isShown) {
        for (int i = 0; i < 70; ++i) {
            h.pass();
            if (isShown()) return true;
        }
        return false;
    }

    uint32_t expected(int colour) const {
        return (uint32_t{expandComponent(palette[colour * 3])} << 16) |
               (uint32_t{expandComponent(palette[colour * 3 + 1])} << 8) |
               expandComponent(palette[colour * 3 + 2]);
    }

    std::array<uint8_t, 320 * 200> page{};
    std::array<uint8_t, 768> palette{};
};

TEST_F(Presenting, PageZeroThroughThePaletteFillsTheWindow) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.attachScreen(page.data(), palette.data());
    h.pass();
    // 960 x 720: each picture pixel is 3 wide and 3.6 tall.
    for (int band = 0; band < 8; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(shown(band * 120 + 1, 1), expected(band + 1));
        EXPECT_EQ(shown(band * 120 + 118, 718), expected(band + 1));
    }
    // A changed palette entry shows at the next present.
    palette[3 * 3] = 63;
    palette[3 * 3 + 1] = 63;
    palette[3 * 3 + 2] = 63;
    EXPECT_TRUE(passUntil(h, [] { return shown(2 * 120 + 60, 360) == 0xFFFFFFu; }));
}

TEST_F(Presenting, PixelsAreOnePointTwoTimesAsTallAsWide) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    for (int x = 0; x < 320; ++x) page[99 * 320 + x] = 8;  // one row in colour 8
    h.attachScreen(page.data(), palette.data());
    h.pass();
    int first = -1, last = -1;
    for (int y = 0; y < 720; ++y) {
        if (shown(500, y) == expected(8)) {
            if (first < 0) first = y;
            last = y;
        }
    }
    // Row 99 covers 99 * 3.6 = 356.4 up to 360 in the window, three or four pixels tall.
    EXPECT_GE(first, 356);
    EXPECT_LE(last, 360);
    EXPECT_GE(last - first + 1, 3);
}

TEST_F(Presenting, WideWindowGetsBlackBarsAndSharpPixels) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.attachScreen(page.data(), palette.data());
    SDL_SetWindowSize(hostWindow(), 1200, 720);
    // The resized window shows the bars and the picture, not a blank surface.
    ASSERT_TRUE(
        passUntil(h, [this] { return shown(5, 360) == 0u && shown(121, 360) == expected(1); }));
    EXPECT_EQ(shown(5, 360), 0u);             // left bar
    EXPECT_EQ(shown(1195, 360), 0u);          // right bar
    EXPECT_EQ(shown(121, 360), expected(1));  // picture starts at x = 120
    // Nearest neighbour: two columns at a band edge are each band's colour,
    // nothing in between.
    EXPECT_EQ(shown(120 + 119, 300), expected(1));
    EXPECT_EQ(shown(120 + 120, 300), expected(2));
}

}  // namespace
}  // namespace vork::test
