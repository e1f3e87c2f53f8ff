// Drawing the picture ourselves into the window surface, as the presenter
// does on renderers that work on the CPU: which renderers those are, the
// colours in the surface's layout, and what reaches the window (the scaling
// itself is tested with the other back ends' in tests/host).
#include "host/sdl/surface_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/sdl/presenter.h"
#include "host/vga_colour.h"
#include "sdl_test_env.h"

namespace vork::test {
namespace {

using sdl::rendersInSoftware;

// The first string is SDL's renderer name, the second the GL renderer string; either may be null.
TEST(SoftwareRenderer, SdlsOwnAndMesasCpuRasterisersCount) {
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    };
    // SDL's own software renderer counts without a GL string. Otherwise the GL string decides, in
    // upper or lower case and with the telling word anywhere in it. LLVM alone must not count: the
    // Radeon driver names it too, yet draws on the GPU.
    const Case cases[] = {
        {"software", nullptr, true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "softpipe", true},
        {"opengl", "Mesa DRI swrast", true},
        {"opengl", "Software Rasterizer", true},
        {"opengl", "LLVMPIPE", true},
        {"opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", nullptr, false},
        {"direct3d11", nullptr, false},
        {"metal", nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer ? c.renderer : "(none)") + " / " +
                     (c.gl ? c.gl : "(none)"));
        EXPECT_EQ(rendersInSoftware(c.renderer, c.gl), c.software);
    }
}

TEST(ColourTable, SixBitPaletteInTheSurfacesOwnLayout) {
    std::array<uint8_t, 768> palette{};
    // Entry 5 takes a different value for each component, so swapped channels show. Six bits widen
    // to eight: 63 becomes 0xFF, 32 becomes 0x82 and 1 becomes 0x04.
    palette[5 * 3] = 63;      // red
    palette[5 * 3 + 1] = 32;  // green
    palette[5 * 3 + 2] = 1;   // blue
    palette[255 * 3 + 2] = 63;
    struct Case {
        Uint32 format;
        uint32_t entry5, entry255;
    };
    // RGB888 has no alpha, so its top byte is 0; the other two are opaque with 0xFF there.
    // ABGR8888 has red in the lowest byte, which turns FF8204 into 0482FF.
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 0x00FF8204u, 0x000000FFu},
        {SDL_PIXELFORMAT_ARGB8888, 0xFFFF8204u, 0xFF0000FFu},
        {SDL_PIXELFORMAT_ABGR8888, 0xFF0482FFu, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        SDL_PixelFormat* format = SDL_AllocFormat(c.format);
        ASSERT_NE(format, nullptr);
        const ColourTable table = sdl::colourTable(palette.data(), format);
        // The table must hold finished pixel values, since the format is gone before they are
        // checked.
        SDL_FreeFormat(format);
        EXPECT_EQ(table[5], c.entry5);
        EXPECT_EQ(table[255], c.entry255);
        // Alpha is masked off because it differs between the formats; black is what counts here.
        EXPECT_EQ(table[0] & 0x00FFFFFFu, 0u);
    }
}

// SdlHostTest's window lookup, for a fixture that makes no host.
struct WindowLookup : SdlHostTest {
    using SdlHostTest::hostWindow;
};

// The presenter on SDL's dummy driver, whose renderer is SDL's software one:
// the picture goes straight into the window surface, and only what changed
// is drawn again.
class SurfacePresenter : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks the driver when video starts, so the name has to be set before that.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The page is eight upright stripes, 40 columns each, in colours 1 to 8. Their palette
        // entries are pure red of strength 7 to 56, so a colour read back tells its stripe.
        for (int i = 0; i < 320 * 200; ++i) page[i] = static_cast<uint8_t>(1 + (i % 320) / 40);
        for (int c = 1; c <= 8; ++c) palette[c * 3] = static_cast<uint8_t>(c * 7);
    }
    void TearDown() override {
        // The presenter lets go of its window while video is still up. In a test that has closed
        // it already, this is a second close.
        presenter.close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window events handled, then one present a second after the last one,
    // so that a present is always due.
    void present() {
        SDL_Event event;
        // Events go first, so that a resize reaches the presenter before the present it should
        // affect.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) presenter.handleWindowEvent(event.window);
        }
        now += std::chrono::seconds(1);
        presenter.noteGameRan();
        presenter.presentIfDue(now);
    }

    // The lookup returns the window with the lowest id, so it relies on the presenter's being the
    // only one open.
    static SDL_Window* window() { return WindowLookup::hostWindow(); }

    // The surface is asked for anew each time, because resizing a window makes its old surface
    // invalid. The reference must not be kept across a present or a resize. Pixels are taken to be
    // four bytes wide.
    static uint32_t& pixel(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window());
        return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch +
                                            x * 4);
    }

    // Going through the surface's format gives 0xRRGGBB whatever its layout, so the tests can
    // compare plain numbers.
    static uint32_t rgb(int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(pixel(x, y), SDL_GetWindowSurface(window())->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }

    // Plants a colour the presenter cannot draw here, since its bars are black and its palette
    // holds nothing but red. If it is still there after a present, that pixel was not redrawn.
    static void mark(int x, int y) {
        pixel(x, y) = SDL_MapRGB(SDL_GetWindowSurface(window())->format, 1, 2, 3);
    }

    sdl::Presenter presenter;
    // The presenter is given pointers to the page and palette. Tests then change them in place and
    // expect the next present to notice.
    std::array<uint8_t, 320 * 200> page{};
    std::array<uint8_t, 768> palette{};
    sdl::WallClock::time_point now = sdl::WallClock::now();
};

TEST_F(SurfacePresenter, DummyDriverTakesTheSurfacePathWithoutARenderer) {
    ASSERT_TRUE(presenter.open(sdl::WindowOptions{}));
    EXPECT_TRUE(presenter.isOpen());
    EXPECT_TRUE(presenter.drawsOnSurface());
    ASSERT_NE(window(), nullptr);
    // SDL does not let a window's surface be used together with a renderer on that window.
    EXPECT_EQ(SDL_GetRenderer(window()), nullptr);
    EXPECT_NE(SDL_GetWindowSurface(window()), nullptr);
    presenter.close();
    EXPECT_FALSE(presenter.isOpen());
    EXPECT_FALSE(presenter.drawsOnSurface());
}

TEST_F(SurfacePresenter, BarsOnlyOnResizeAndPictureOnlyWhenItChanges) {
    ASSERT_TRUE(presenter.open(sdl::WindowOptions{}));
    presenter.attach(page.data(), palette.data());
    // At 720 high the picture is 960 wide, which leaves bars of (1200 - 960) / 2 = 120 on each
    // side. Column 121 is thus in the first stripe, colour 1.
    SDL_SetWindowSize(window(), 1200, 720);
    present();
    ASSERT_EQ(SDL_GetWindowSurface(window())->w, 1200);
    EXPECT_EQ(rgb(5, 360), 0u);  // the bars
    EXPECT_EQ(rgb(1195, 360), 0u);
    EXPECT_EQ(rgb(121, 360), uint32_t{expandComponent(7)} << 16);

    mark(5, 360);
    // This lies 480 pixels into the picture, which is column 160 in the stripe of colour 5, and on
    // picture row 100.
    mark(600, 360);
    present();  // nothing new: nothing drawn
    EXPECT_EQ(rgb(5, 360), 0x010203u);
    EXPECT_EQ(rgb(600, 360), 0x010203u);

    page[0] = 8;  // the changed row is drawn; other rows and the bars are left alone
    present();
    EXPECT_EQ(rgb(5, 360), 0x010203u);
    EXPECT_EQ(rgb(600, 360), 0x010203u);
    // Window row 1 shows picture row 0, the changed one, and column 121 shows its first pixel, now
    // colour 8.
    EXPECT_EQ(rgb(121, 1), uint32_t{expandComponent(8 * 7)} << 16);

    // This is the red of entry 5, the colour under the mark at 600, so the mark is painted over.
    // The one in the bar stays, as no size has changed.
    palette[3 * 5] = 40;  // a new palette changes every row
    present();
    EXPECT_EQ(rgb(5, 360), 0x010203u);
    EXPECT_EQ(rgb(600, 360), uint32_t{expandComponent(40)} << 16);

    SDL_SetWindowSize(window(), 1300, 720);  // a new size paints everything
    present();
    ASSERT_EQ(SDL_GetWindowSurface(window())->w, 1300);
    EXPECT_EQ(rgb(5, 360), 0u);
    // The bars are now (1300 - 960) / 2 = 170 wide: 169 is the last column of the left bar, and
    // 171 shows the picture's first pixel.
    EXPECT_EQ(rgb(170 + 1, 1), uint32_t{expandComponent(8 * 7)} << 16);
    EXPECT_EQ(rgb(169, 1), 0u);
}

}  // namespace
}  // namespace vork::test
