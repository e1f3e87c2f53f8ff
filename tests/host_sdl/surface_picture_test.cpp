// Drawing the picture ourselves into the window surface, as the presenter
// does on renderers that work on the CPU: which renderers those are, how the
// 320 x 200 picture maps onto a rectangle, and what reaches the window.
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

using sdl::ColourTable;
using sdl::rendersInSoftware;
using sdl::ScaleMap;
using sdl::scaleMap;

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

// Every picture column and row shows in the rectangle, in order, each as
// many times as its share of the rectangle rounded up or down.
void expectEvenStretch(const std::vector<uint16_t>& map, int source) {
    // Each entry of the map names the picture column or row shown at that place. An empty map has
    // to stop here, since front() and back() below need an element.
    ASSERT_FALSE(map.empty());
    const int out = static_cast<int>(map.size());
    std::vector<int> shown(static_cast<size_t>(source), 0);
    for (int i = 0; i < out; ++i) {
        // This has to stop the function, because the value is used as an index into the counts
        // below.
        ASSERT_LT(map[i], source) << "at " << i;
        if (i > 0) {
            EXPECT_GE(map[i], map[i - 1]) << "at " << i;
            // When enlarging, a step of two would skip a picture line. When shrinking, skips
            // cannot be avoided.
            if (out >= source) {
                EXPECT_LE(map[i] - map[i - 1], 1) << "at " << i;
            }
        }
        ++shown[map[i]];
    }
    EXPECT_EQ(map.front(), 0);
    EXPECT_EQ(map.back(), source - 1);
    // A smaller rectangle cannot show all lines, so the counts are not checked for it.
    if (out < source) return;
    for (int s = 0; s < source; ++s) {
        // The share rounded down and up: 720 window rows over 200 picture rows is 3.6, so each
        // picture row shows 3 or 4 times.
        EXPECT_GE(shown[s], out / source) << "source " << s;
        EXPECT_LE(shown[s], (out + source - 1) / source) << "source " << s;
    }
}

TEST(ScaleMap, PictureStretchedEvenlyOverRectanglesOfManySizes) {
    // None of these is smaller than the picture, so the checks on steps and counts run for all of
    // them. In the last, 1201 / 320 is 3.75 and 901 / 200 is 4.5, so neither side divides evenly.
    const int sizes[][2] = {{320, 200},  {320, 240},   {640, 400},   {960, 720},
                            {1000, 750}, {1440, 1080}, {2880, 2160}, {1201, 901}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const ScaleMap map = scaleMap(size[0], size[1]);
        ASSERT_EQ(map.column.size(), static_cast<size_t>(size[0]));
        ASSERT_EQ(map.row.size(), static_cast<size_t>(size[1]));
        expectEvenStretch(map.column, 320);
        expectEvenStretch(map.row, 200);
    }
}

// An output pixel i has its centre at i + 0.5, and the picture line is (i + 0.5) * source / size
// rounded down. At 960 wide, column 2 gives 2.5 / 3 = 0.83, so 0, and column 3 gives 3.5 / 3 =
// 1.17, so 1.
TEST(ScaleMap, EachOutputPixelShowsThePictureUnderItsCentre) {
    struct Case {
        int width, height;
        int outColumn, column;
        int outRow, row;
    };
    const Case cases[] = {
        {320, 200, 17, 17, 133, 133},  // one to one
        {640, 400, 1, 0, 399, 199},    {640, 400, 2, 1, 200, 100},
        {960, 720, 2, 0, 355, 98},  // row 99 starts at 356.4; 355.5 lies above it
        {960, 720, 3, 1, 356, 99},  // 356.5 lies in row 99
        {960, 720, 959, 319, 359, 99}, {960, 720, 480, 160, 360, 100},
        {320, 240, 319, 319, 5, 4},  // 5.5 / 1.2 = 4.58
        {160, 100, 0, 1, 0, 1},      // halved: every other pixel, from the centres
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScaleMap map = scaleMap(c.width, c.height);
        EXPECT_EQ(map.column[c.outColumn], c.column) << "column " << c.outColumn;
        EXPECT_EQ(map.row[c.outRow], c.row) << "row " << c.outRow;
    }
    // A rectangle without width gives an empty column map instead of a division by zero.
    EXPECT_TRUE(scaleMap(0, 720).column.empty());
}

TEST(ScalePicture, FillsExactlyItsRectangleWithTheMappedColours) {
    std::array<uint8_t, 320 * 200> page{};
    // Neighbours differ by 37 across and by 65 down (modulo 256), so a slip of one column or row
    // shows up as a wrong colour.
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 37 + i / 320);
    ColourTable colours{};
    // All 256 entries differ, and each has 0xFF in its top byte. The filler value 0x5A5A5A5A can
    // therefore not be mistaken for a drawn pixel.
    for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307);
    constexpr uint32_t kUntouched = 0x5A5A5A5Au;
    for (const auto& size : {std::array<int, 2>{960, 720}, {331, 247}, {320, 200}}) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const int x0 = 13, y0 = 7;
        const int width = size[0] + 2 * x0 + 3;  // a pitch wider than the rectangle
        const int height = size[1] + 2 * y0;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kUntouched);
        const ScaleMap map = scaleMap(size[0], size[1]);
        // The pitch is in bytes, four to a pixel, while x0 and y0 are in pixels.
        sdl::scalePicture(page.data(), colours, map, pixels.data(), width * 4, x0, y0);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The maps count from the rectangle's corner, so x0 and y0 are taken off before
                // the lookup. Outside it, on all four sides, the filler must have survived.
                const bool inside = x >= x0 && x < x0 + size[0] && y >= y0 && y < y0 + size[1];
                const uint32_t want =
                    inside ? colours[page[map.row[y - y0] * 320 + map.column[x - x0]]] : kUntouched;
                // The count goes up at each mismatch, but no more than five are reported, so a
                // wholly wrong picture does not flood the output.
                if (pixels[static_cast<size_t>(y) * width + x] != want && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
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

// Only the rows that changed are drawn again: runs of them, near ones joined,
// and the window rows each run covers.
TEST(ChangedRows, RunsOfDifferingRowsAndTheOutputRowsTheyCover) {
    std::vector<uint8_t> before(kScreenPixels, 0);
    std::vector<uint8_t> after = before;
    EXPECT_TRUE(sdl::changedRows(before.data(), after.data()).empty());
    // The change sits in the last column, so the comparison has to reach the end of each row. Rows
    // 0 and 3 join over a gap of two equal rows; rows 3 and 10, with six between, stay apart.
    for (int row : {0, 3, 10, 11, 199}) after[static_cast<size_t>(row) * 320 + 319] = 1;
    const std::vector<sdl::RowSpan> spans = sdl::changedRows(before.data(), after.data());
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].first, 0);
    EXPECT_EQ(spans[0].last, 3);
    EXPECT_EQ(spans[1].first, 10);
    EXPECT_EQ(spans[1].last, 11);
    EXPECT_EQ(spans[2].first, 199);
    EXPECT_EQ(spans[2].last, 199);

    const sdl::ScaleMap map = sdl::scaleMap(960, 720);  // 3.6 window rows a picture row
    const sdl::OutputRows top = sdl::outputRows(map, spans[0]);
    EXPECT_EQ(top.first, 0);
    // The end is one past the last row: 13.5 / 3.6 = 3.75 still shows picture row 3, but 14.5 /
    // 3.6 = 4.03 shows row 4.
    EXPECT_EQ(top.end, 14);  // window rows 0..13 show picture rows 0..3
    const sdl::OutputRows bottom = sdl::outputRows(map, spans[2]);
    EXPECT_EQ(bottom.end, 720);
    // The span starts exactly where picture row 199 does, at window row 716 (716.5 / 3.6 =
    // 199.03); the row above still shows 198.
    EXPECT_EQ(map.row[static_cast<size_t>(bottom.first)], 199);
    EXPECT_EQ(map.row[static_cast<size_t>(bottom.first - 1)], 198);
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
