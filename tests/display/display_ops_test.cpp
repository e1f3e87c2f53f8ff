/*
 * Checks the display's page operations: reset, page selection, clearing, page copies, point
 * plotting and rectangle copies. The tests share one global display, so the fixture resets it and
 * then gives page p the fill colour 100 + p before each test. A pixel of WorkPage that is no
 * longer 101 was therefore written by the operation under test. The rectangle tests paint a source
 * on SheetPage, copy it, and compare the destination with colours worked out from the coordinates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/display.h"
#include "fresh_display.h"
#include "page_bytes.h"
#include "support/fake_host.h"

namespace vork {
namespace {

using test::pageCopy;
using test::pixel;

// Each page filled with its own colour, so that a stray write shows.
void fillPages() {
    for (int p = 0; p < kPageCount; ++p) std::memset(display.page[p], 100 + p, kPageSize);
}

class DisplayOps : public ::testing::Test {
protected:
    // Being a member, the host is constructed before SetUp runs and is new for each test, so its
    // counts do not carry over.
    test::ScopedFakeHost host;
    void SetUp() override {
        // The reset clears the pages, so it has to come before the fill.
        resetDisplay();
        fillPages();
    }
};

TEST_F(DisplayOps, ResetClearsPagesAndStateButKeepsColours) {
    display.palette[5] = 33;
    setActivePage(2);
    setHiddenPage(1);
    setColor(9);
    setTransparentColors(257);
    moveTo(4, 5);
    resetDisplay();
    // A fatal failure inside the helper only returns from the helper; the macro ends this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(test::expectFreshDisplay());
    // The fixture's reset keeps colours too, so this 33 stays in the palette for later tests.
    EXPECT_EQ(display.palette[5], 33);
}

// Valid pages are selected first, so that a bad number which changed the state would show against
// 2 and 3. The bad values include both neighbours of the range 0..3, and the copies are tried with
// the bad page as source and as destination.
TEST_F(DisplayOps, PageNumbersOutsideTheFourAreIgnored) {
    setActivePage(2);
    setHiddenPage(3);
    for (int16_t bad : {int16_t(-1), int16_t(4), int16_t(200), int16_t(-32768)}) {
        EXPECT_EQ(setActivePage(bad), 0);
        EXPECT_EQ(setHiddenPage(bad), 0);
        EXPECT_EQ(setVisualPage(bad), 0);
        EXPECT_EQ(copyPage(bad, 1), 0);
        EXPECT_EQ(copyPage(1, bad), 0);
        EXPECT_EQ(copyRect(0, 9, 0, 9, 0, 9, bad, 1), 0);
        EXPECT_EQ(copyRectOpaque(0, 9, 0, 9, 0, 9, 1, bad), 0);
    }
    EXPECT_EQ(display.state.activePage, 2);
    EXPECT_EQ(display.state.hiddenPage, 3);
    EXPECT_EQ(display.state.visualPage, 0);
    for (int p = 0; p < kPageCount; ++p)
        EXPECT_EQ(pageCopy(p), std::vector<uint8_t>(kPageSize, 100 + p));
}

TEST_F(DisplayOps, ClearPageClearsOnlyTheActivePage) {
    setActivePage(WorkPage);
    clearPage();
    EXPECT_EQ(pageCopy(WorkPage), std::vector<uint8_t>(kPageSize, 0));
    EXPECT_EQ(pageCopy(VisiblePage), std::vector<uint8_t>(kPageSize, 100));
    EXPECT_EQ(pageCopy(BackdropPage), std::vector<uint8_t>(kPageSize, 102));
}

TEST_F(DisplayOps, CopyPageReplacesTheWholeDestination) {
    for (int i = 0; i < kPageSize; ++i) display.page[BackdropPage][i] = static_cast<uint8_t>(i * 7);
    // The backdrop pattern has 82 here (9630 * 7 modulo 256), so a 250 left behind would make the
    // comparison fail.
    pixel(WorkPage, 30, 30) = 250;  // a sprite drawn earlier in the frame
    copyPage(BackdropPage, WorkPage);
    EXPECT_EQ(pageCopy(WorkPage), pageCopy(BackdropPage));
    EXPECT_EQ(pageCopy(SheetPage), std::vector<uint8_t>(kPageSize, 103));
    // Copying a page onto itself must leave it as it was.
    copyPage(WorkPage, WorkPage);
    EXPECT_EQ(pageCopy(WorkPage), pageCopy(BackdropPage));
}

struct PlotCase {
    int16_t x, y;
    bool drawn;
};

TEST_F(DisplayOps, PlotPointDrawsOnlyInsideThePage) {
    // The four corners are drawn and the first positions past each edge are not. With a plain row
    // * 320 + column offset, (320, 10) would land on (0, 11), and (10, -1) would fall before the
    // page.
    const PlotCase cases[] = {
        {0, 0, true},    {319, 199, true}, {319, 0, true},  {0, 199, true},     {320, 10, false},
        {10, -1, false}, {10, 200, false}, {-1, 10, false}, {-32768, 0, false}, {0, 32767, false},
    };
    setActivePage(WorkPage);
    setColor(0x1234);  // only the low byte counts
    EXPECT_EQ(display.state.currentColor, 0x34);
    for (const PlotCase& c : cases) {
        // The count below compares with the fill colours, so the point of the previous case has to
        // be wiped first.
        fillPages();
        EXPECT_EQ(plotPoint(c.x, c.y), 0);
        int changed = 0;
        // All pages are scanned, so a point that ends up on a neighbouring page is counted too.
        for (int p = 0; p < kPageCount; ++p)
            for (int i = 0; i < kPageSize; ++i) changed += display.page[p][i] != 100 + p;
        EXPECT_EQ(changed, c.drawn ? 1 : 0) << c.x << "," << c.y;
        if (c.drawn) {
            EXPECT_EQ(pixel(WorkPage, c.x, c.y), 0x34);
        }
    }
}

TEST_F(DisplayOps, SetVisualPageToThePageOnScreenReturnsAtOnce) {
    setVisualPage(0);
    // The reset left page 0 on screen, so asking for it again makes no pass; the switch to page 2
    // makes one.
    EXPECT_EQ(host.fake.passes, 0);
    setVisualPage(2);
    EXPECT_EQ(display.state.visualPage, 2);
    EXPECT_EQ(host.fake.passes, 1);  // waited for the retrace
    setVisualPage(0);
}

// A small sheet: a 6 x 4 rectangle at (20..25, 40..43) of SheetPage whose
// pixel (i, j) (j counted up from the lower edge) has colour sheetColour(i, j).
uint8_t sheetColour(int i, int j) {
    static const uint8_t colours[] = {0, 8, 16, 200, 5, 15};
    // Colours from 16 up vary with the row, which exposes a copy that is upside down: column 2
    // runs 16, 17, 18, 19 from the bottom. The low colours stay fixed so that their transparency
    // does not depend on the row.
    return static_cast<uint8_t>(colours[i] + (colours[i] >= 16 ? j : 0));
}

void drawTestSheet() {
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) pixel(SheetPage, 20 + i, 43 - j) = sheetColour(i, j);
}

TEST_F(DisplayOps, CopyRectPlacesTheLowerLeftPixelAndLeavesOutTheTransparentSet) {
    drawTestSheet();
    // Bit n of the mask stands for colour n: 257 is 1 + 256, bits 0 and 8.
    setTransparentColors(257);  // colours 0 and 8
    // The target (100, 50) is where the source's lower left pixel (20, 43) goes; the row above it,
    // 42, goes to 49.
    copyRect(20, 25, 40, 43, 100, 50, SheetPage, WorkPage);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i) {
            const uint8_t c = sheetColour(i, j);
            const uint8_t expected = (c == 0 || c == 8) ? 101 : c;
            EXPECT_EQ(pixel(WorkPage, 100 + i, 50 - j), expected) << i << "," << j;
        }
    }
    // Nothing outside x 100..105, y 47..50.
    int changed = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (!(x >= 100 && x <= 105 && y >= 47 && y <= 50))
                changed += pixel(WorkPage, x, y) != 101;
    EXPECT_EQ(changed, 0);
}

TEST_F(DisplayOps, TransparentMaskCoversColoursUpTo15Only) {
    drawTestSheet();
    // All sixteen bits are set, so colours 0, 8, 5 and 15 leave the fill showing, while 16 and 200
    // have no bit and are copied.
    setTransparentColors(0xFFFF);
    copyRect(20, 25, 40, 43, 100, 50, SheetPage, WorkPage);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i) {
            const uint8_t c = sheetColour(i, j);
            EXPECT_EQ(pixel(WorkPage, 100 + i, 50 - j), c >= 16 ? c : 101) << i << "," << j;
        }
    }
    // With an empty set every colour is copied.
    setTransparentColors(0);
    // This goes over the first copy without a refill: the four columns that still showed 101 must
    // now take their sheet colours.
    copyRect(20, 25, 40, 43, 100, 50, SheetPage, WorkPage);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pixel(WorkPage, 100 + i, 50 - j), sheetColour(i, j));
}

TEST_F(DisplayOps, OpaqueCopyCopiesZeroAndEight) {
    drawTestSheet();
    // The mask is set to show that the opaque copy ignores it.
    setTransparentColors(257);
    copyRectOpaque(20, 25, 40, 43, 0, 199, SheetPage, BackdropPage);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pixel(BackdropPage, i, 199 - j), sheetColour(i, j));
}

TEST_F(DisplayOps, OpaqueStripLandsOnItsOwnRows) {
    // The pattern runs through 0..19 and so includes 0 and 8, which an opaque copy must carry
    // over.
    for (int y = 156; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            pixel(SheetPage, x, y) = static_cast<uint8_t>((x + y) % 20);
    copyRectOpaque(0, 319, 156, 199, 0, 199, SheetPage, BackdropPage);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            ASSERT_EQ(pixel(BackdropPage, x, y), y >= 156 ? (x + y) % 20 : 102) << x << "," << y;
}

// Rows and columns outside the destination are dropped, never wrapped onto
// other rows or pages.
struct ClipCase {
    const char* what;
    int16_t newx, newy;
};

TEST_F(DisplayOps, CopiesAreClippedAtEveryEdge) {
    // At x = 310 ten of the 51 columns remain; at x = -15 the first one seen is sprite column 15.
    // The positions near the 16-bit limits catch sums that wrap: 32767 + 50 does not fit in an
    // int16_t.
    const ClipCase cases[] = {
        {"lower edge on row 1", 10, 1},    {"lower edge on row 0", 10, 0},
        {"wholly above", 10, -1},          {"past the bottom", 10, 205},
        {"past the right edge", 310, 100}, {"past the left edge", -15, 100},
        {"bottom-right corner", 300, 199}, {"top-left corner", -3, 2},
        {"far away", -32768, 32767},       {"far right", 32767, 100},
    };
    // A 51 x 20 sprite whose pixels are all distinct colours of 16 and above.
    const int minx = 1, maxx = 51, miny = 95, maxy = 114;
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x)
            pixel(SheetPage, x, y) = static_cast<uint8_t>(16 + (x * 3 + y * 11) % 240);
    setTransparentColors(257);
    for (const ClipCase& c : cases) {
        for (int opaque = 0; opaque < 2; ++opaque) {
            // Page 3 is left out because it holds the sprite.
            for (int p = 0; p < 3; ++p) std::memset(display.page[p], 100 + p, kPageSize);
            if (opaque)
                copyRectOpaque(minx, maxx, miny, maxy, c.newx, c.newy, SheetPage, WorkPage);
            else
                copyRect(minx, maxx, miny, maxy, c.newx, c.newy, SheetPage, WorkPage);
            EXPECT_EQ(pageCopy(VisiblePage), std::vector<uint8_t>(kPageSize, 100)) << c.what;
            EXPECT_EQ(pageCopy(BackdropPage), std::vector<uint8_t>(kPageSize, 102)) << c.what;
            for (int y = 0; y < kPageHeight; ++y) {
                for (int x = 0; x < kPageWidth; ++x) {
                    // Works backwards from the destination: i counts columns from the sprite's
                    // left edge and j counts rows up from its lower edge. The colours are all 16
                    // or more, so both kinds of copy share one expectation.
                    const int i = x - c.newx;
                    const int j = c.newy - y;
                    const bool inside = i >= 0 && i <= maxx - minx && j >= 0 && j <= maxy - miny;
                    const uint8_t expected = inside ? pixel(SheetPage, minx + i, maxy - j) : 101;
                    ASSERT_EQ(pixel(WorkPage, x, y), expected) << c.what << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(DisplayOps, SpriteWithLowerEdgeOnRowOneShowsItsBottomTwoRows) {
    const int minx = 1, maxx = 51, miny = 95, maxy = 114;
    // Each row has its own colour, from 20 at the top to 39 at the bottom, so a wrong choice of
    // rows is visible.
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x)
            pixel(SheetPage, x, y) = static_cast<uint8_t>(20 + y - miny);
    setTransparentColors(257);
    copyRect(minx, maxx, miny, maxy, 40, 1, SheetPage, WorkPage);
    for (int x = 40; x < 40 + 51; ++x) {
        EXPECT_EQ(pixel(WorkPage, x, 1), 20 + 19);
        EXPECT_EQ(pixel(WorkPage, x, 0), 20 + 18);
        EXPECT_EQ(pixel(WorkPage, x, 2), 101);
    }
}

TEST_F(DisplayOps, SourceOutsideThePageIsNotRead) {
    // A rectangle reaching past the sheet's edges copies only its part on the
    // sheet; it must not pick up bytes of a neighbouring page.
    for (int i = 0; i < kPageSize; ++i)
        display.page[SheetPage][i] = static_cast<uint8_t>(16 + i % 200);
    // Source columns 300..339 and rows -10..9 overlap the sheet in columns 300..319 and rows 0..9.
    // The missing part is not closed up: sheet row 0 lands on row 10, and the rows above keep 101.
    copyRectOpaque(300, 339, -10, 9, 0, 19, SheetPage, WorkPage);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            const int sx = 300 + x, sy = -10 + y;
            const bool fromSheet = x < 40 && y < 20 && sx < kPageWidth && sy >= 0;
            ASSERT_EQ(pixel(WorkPage, x, y), fromSheet ? pixel(SheetPage, sx, sy) : 101)
                << x << "," << y;
        }
    }
    // Inverted rectangles copy nothing.
    copyRect(10, 5, 0, 9, 0, 9, SheetPage, VisiblePage);
    copyRect(0, 9, 10, 5, 0, 9, SheetPage, VisiblePage);
    EXPECT_EQ(pageCopy(VisiblePage), std::vector<uint8_t>(kPageSize, 100));
}

}  // namespace
}  // namespace vork
