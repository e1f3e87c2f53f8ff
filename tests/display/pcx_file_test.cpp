/*
 * Writes small PCX files into a temporary directory, has showPcxFile draw them and compares the
 * active page and the colour table byte by byte with what should have arrived. The fixture first
 * gives each page its own filler value and the palette another, so a stray write shows up as a
 * changed filler. Tests build a file from a header, encoded lines and an optional palette trailer,
 * pass it to show() and then look at the global display. Tests that load several files refill the
 * page wherever an earlier picture would hide the result.
 */
#include "display/pcx_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "display/display.h"
#include "host/dos_files.h"
#include "page_bytes.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"
#include "tools/pcx_builder.h"

namespace vork {
namespace {

using tools::Bytes;
using tools::PcxHeader;
using tools::operator+;

using test::pageCopy;
using test::pixel;

// 256 colours with three components each.
std::vector<uint8_t> paletteCopy() {
    return std::vector<uint8_t>(display.palette, display.palette + 768);
}

// A 320 x 200 picture in which no two neighbouring pixels match.
Bytes patternPixels(int width = kPageWidth, int height = kPageHeight) {
    Bytes p(static_cast<size_t>(width) * height);
    // A step to the right adds 7 and a step down adds 31, modulo 256, so a picture shifted by one
    // column or row cannot compare equal. Pixel (1, 1) is 38.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[y * width + x] = static_cast<uint8_t>((x * 7 + y * 31) % 256);
    return p;
}

class PcxFile : public ::testing::Test {
protected:
    test::ScopedFakeHost host;
    test::TempDir dir;
    // The directory settings outlive a test, so they are kept here and put back in TearDown.
    DosDirectories saved;

    void SetUp() override {
        saved = dosDirectories();
        std::filesystem::create_directory(dir / "vork");
        setDosDirectories({dir / "vork", dir.path()});
        resetDisplay();
        // Page p is filled with 100 + p. The work page therefore holds 101, the number the tests
        // below expect wherever nothing was drawn.
        for (int p = 0; p < kPageCount; ++p) std::memset(display.page[p], 100 + p, kPageSize);
        std::memset(display.palette, 7, sizeof display.palette);
        setActivePage(WorkPage);
    }
    void TearDown() override { setDosDirectories(saved); }

    // Each call overwrites the same file, so a test can load several pictures in turn. With
    // keepPalette left at 0 the colours of the file are wanted.
    PcxStatus show(const Bytes& bytes, int16_t keepPalette = 0) {
        tools::writeBytes(dir / "vork" / "picture.pcx", bytes);
        return showPcxFile("picture.pcx", keepPalette);
    }

    // The file stores components of 8 bits and the display keeps 6, so the lowest two bits are
    // dropped: 255 becomes 63.
    static std::vector<uint8_t> expectedPalette() {
        std::vector<uint8_t> pal = tools::testPaletteComponents();
        for (uint8_t& c : pal) c = static_cast<uint8_t>(c >> 2);
        return pal;
    }
    static bool paletteUntouched() { return paletteCopy() == std::vector<uint8_t>(768, 7); }
    static bool pageUntouched(int page) {
        return pageCopy(page) == std::vector<uint8_t>(kPageSize, static_cast<uint8_t>(100 + page));
    }
    // Takes the page that was allowed to change; the others must still hold their own filler.
    static bool otherPagesUntouched(int drawn) {
        for (int p = 0; p < kPageCount; ++p)
            if (p != drawn && !pageUntouched(p)) return false;
        return true;
    }
};

TEST_F(PcxFile, FullScreenImageIsDrawnWithItsColours) {
    const Bytes pixels = patternPixels();
    ASSERT_EQ(show(tools::pcxFile(PcxHeader{}, pixels, tools::testPaletteComponents())), kPcxDrawn);
    EXPECT_EQ(pageCopy(WorkPage), pixels);
    EXPECT_EQ(paletteCopy(), expectedPalette());
    EXPECT_TRUE(otherPagesUntouched(WorkPage));
    // The state of the display is left as it was.
    EXPECT_EQ(display.state.activePage, WorkPage);
    EXPECT_EQ(display.state.visualPage, 0);
    EXPECT_EQ(display.state.hiddenPage, 0);
    EXPECT_EQ(display.state.drawX, 0);
    EXPECT_EQ(display.state.drawY, 0);
}

TEST_F(PcxFile, MissingFileCannotBeOpened) {
    EXPECT_EQ(showPcxFile("nothere.pcx", 0), kPcxCannotOpen);
    EXPECT_EQ(showPcxFile("c:\\vork\\nothere.pcx", 0), kPcxCannotOpen);
    // A null name is an accepted argument and gives the same status as a missing file.
    EXPECT_EQ(showPcxFile(nullptr, 0), kPcxCannotOpen);
    // The name exists but belongs to a directory, which must not count as an openable file.
    std::filesystem::create_directory(dir / "vork" / "folder.pcx");
    EXPECT_EQ(showPcxFile("folder.pcx", 0), kPcxCannotOpen);
    EXPECT_TRUE(pageUntouched(WorkPage));
    EXPECT_TRUE(paletteUntouched());
}

TEST_F(PcxFile, DriveQualifiedAndBareNamesFindTheFile) {
    const Bytes pixels = patternPixels();
    // The name on disk is in capitals while both calls use small letters, so the lookup has to
    // ignore case even on a file system that does not.
    tools::writeBytes(dir / "vork" / "VORK_VOL.000",
                      tools::pcxFile(PcxHeader{}, pixels, tools::testPaletteComponents()));
    EXPECT_EQ(showPcxFile("c:\\vork\\vork_vol.000", 0), kPcxDrawn);
    EXPECT_EQ(pageCopy(WorkPage), pixels);
    // The second load goes to another page, since the first page already holds the picture and
    // would match even if nothing were drawn.
    setActivePage(BackdropPage);
    EXPECT_EQ(showPcxFile("vork_vol.000", 0), kPcxDrawn);
    EXPECT_EQ(pageCopy(BackdropPage), pixels);
}

TEST_F(PcxFile, WrongManufacturerIsABadHeader) {
    Bytes file = tools::pcxFile(PcxHeader{}, patternPixels(), tools::testPaletteComponents());
    // The rest of the file is valid, so only the first byte can cause the refusal; the reader
    // accepts just 10 there. Page and colours must be untouched, so this check has to come before
    // any drawing.
    for (uint8_t first : {0, 5, 11, 255}) {
        file[0] = first;
        EXPECT_EQ(show(file), kPcxBadHeader) << int(first);
        EXPECT_TRUE(pageUntouched(WorkPage));
        EXPECT_TRUE(paletteUntouched());
    }
}

TEST_F(PcxFile, FilesShorterThanTheHeaderAreBad) {
    const Bytes full = tools::pcxFile(PcxHeader{}, patternPixels(), tools::testPaletteComponents());
    // The header takes 128 bytes, so 127 is the longest length that must fail. Length 0 counts as
    // a bad header too, not as a file that cannot be opened.
    for (size_t n = 0; n < 128; ++n) {
        EXPECT_EQ(show(Bytes(full.begin(), full.begin() + static_cast<long>(n))), kPcxBadHeader)
            << n;
    }
    EXPECT_TRUE(pageUntouched(WorkPage));
    EXPECT_TRUE(paletteUntouched());
}

// One combination of the three conditions for loading colours: a version of at least 5, the marker
// byte 12 and a keepPalette of 0. Each failing case breaks just one of them.
struct PaletteCase {
    const char* what;
    uint8_t version;
    uint8_t marker;
    int16_t keepPalette;
    bool loaded;
};

TEST_F(PcxFile, PaletteRules) {
    const PaletteCase cases[] = {
        {"version 5", 5, 12, 0, true},
        {"later version", 6, 12, 0, true},
        {"version 4", 4, 12, 0, false},
        {"version 0", 0, 12, 0, false},
        {"no marker", 5, 11, 0, false},
        {"keepPalette", 5, 12, 1, false},
        {"keepPalette negative", 5, 12, -1, false},
    };
    const Bytes pixels = patternPixels();
    for (const PaletteCase& c : cases) {
        // Both are refilled for each case, or the colours and pixels of the case before would
        // still be there and decide the result.
        std::memset(display.palette, 7, sizeof display.palette);
        std::memset(display.page[WorkPage], 101, kPageSize);
        PcxHeader h;
        h.version = c.version;
        // Assembled by hand so that the marker byte can be chosen.
        const Bytes file = tools::headerBytes(h) + tools::encodeLines(pixels, 320) +
                           tools::paletteTrailer(tools::testPaletteComponents(), c.marker);
        EXPECT_EQ(show(file, c.keepPalette), kPcxDrawn) << c.what;
        // The pixels must arrive whether or not the colours are taken.
        EXPECT_EQ(pageCopy(WorkPage), pixels) << c.what;
        if (c.loaded) {
            EXPECT_EQ(paletteCopy(), expectedPalette()) << c.what;
        } else {
            EXPECT_TRUE(paletteUntouched()) << c.what;
        }
    }
}

TEST_F(PcxFile, PaletteComesFromTheEndEvenWhenNoPixelIsDrawn) {
    // Zero rows: the colours still change, as they do before the first pixel.
    PcxHeader h;
    // The height is ymax - ymin + 1, here -1 - 0 + 1 = 0.
    h.ymax = -1;
    EXPECT_EQ(show(tools::headerBytes(h) + tools::paletteTrailer(tools::testPaletteComponents())),
              kPcxDrawn);
    EXPECT_EQ(paletteCopy(), expectedPalette());
    EXPECT_TRUE(pageUntouched(WorkPage));
}

TEST_F(PcxFile, FileTooShortForATrailerKeepsTheColours) {
    PcxHeader h;
    h.xmax = 3;
    h.ymax = 1;
    h.bytesPerLine = 4;
    // A marker and 768 components need 769 bytes, but this file has only 128 + 8 = 136. The final
    // 12 has the value of the marker yet is a pixel, so the reader must not take the last byte of
    // a file for a trailer.
    const Bytes file = tools::headerBytes(h) + Bytes{1, 2, 3, 4, 5, 6, 7, 12};
    EXPECT_EQ(show(file), kPcxDrawn);
    EXPECT_TRUE(paletteUntouched());
    const uint8_t expected[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 12}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(WorkPage, x, y), expected[y][x]);
}

TEST_F(PcxFile, LargerImagesAreCutToThePage) {
    const int width = 400, height = 250;
    const Bytes big = patternPixels(width, height);
    PcxHeader h;
    h.xmax = width - 1;
    h.ymax = height - 1;
    h.bytesPerLine = width;
    ASSERT_EQ(show(tools::pcxFile(h, big, tools::testPaletteComponents())), kPcxDrawn);
    // The source index uses the image width of 400: row 1 must start at big[400], not at big[320],
    // so the 80 columns beyond the page are decoded and dropped. The 50 rows below the page are
    // not drawn, and the colours are still found because they are read from the end of the file.
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            ASSERT_EQ(pixel(WorkPage, x, y), big[y * width + x]) << x << "," << y;
    EXPECT_TRUE(otherPagesUntouched(WorkPage));
    EXPECT_EQ(paletteCopy(), expectedPalette());
}

TEST_F(PcxFile, RunCarriesOverIntoTheNextLine) {
    PcxHeader h;
    h.xmax = 3;
    h.ymax = 2;
    h.bytesPerLine = 4;
    // Row 0: 1, 2, then a run of five 9s that ends three bytes into row 1.
    const Bytes data = {1, 2, 0xC5, 9, 0xC1, 200, 0xC4, 30, 0xC0, 55};
    ASSERT_EQ(show(tools::headerBytes(h) + data, 1), kPcxDrawn);
    // 0xC5 is a run of 0xC5 - 192 = 5, giving two 9s to row 0 and three to row 1. The 200 needs a
    // run of one, as a plain byte of 192 or more would be read as a run length. With the four 30s
    // all twelve pixels are filled, so the closing empty run adds nothing.
    const uint8_t expected[3][4] = {{1, 2, 9, 9}, {9, 9, 9, 200}, {30, 30, 30, 30}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(WorkPage, x, y), expected[y][x]) << x << "," << y;
    // The neighbours to the right of the image and below it keep the filler.
    EXPECT_EQ(pixel(WorkPage, 4, 0), 101);
    EXPECT_EQ(pixel(WorkPage, 0, 3), 101);
}

TEST_F(PcxFile, HeaderOriginDoesNotPlaceTheImage) {
    PcxHeader h;
    h.xmin = 10;
    h.ymin = 20;
    // Only the differences count: 329 - 10 + 1 = 320 columns and 219 - 20 + 1 = 200 rows, so the
    // picture fills the page from its top left corner.
    h.xmax = 10 + 319;
    h.ymax = 20 + 199;
    const Bytes pixels = patternPixels();
    ASSERT_EQ(show(tools::pcxFile(h, pixels, tools::testPaletteComponents())), kPcxDrawn);
    EXPECT_EQ(pageCopy(WorkPage), pixels);
}

struct PlaceCase {
    int16_t x, y;
};

TEST_F(PcxFile, ImageGoesToTheDrawingPositionAndIsClippedToThePage) {
    // In order: wholly inside; 6 columns and 3 rows cut at the left and top; 20 columns and 10
    // rows left at the right and bottom; a single pixel left; off the page to the left; off it
    // below. The last y is the largest int16_t, so adding a row number to it no longer fits 16
    // bits.
    const PlaceCase cases[] = {{5, 7}, {-6, -3}, {300, 190}, {319, 199}, {-400, 0}, {0, 32767}};
    const int width = 40, height = 30;
    const Bytes img = patternPixels(width, height);
    PcxHeader h;
    h.xmax = width - 1;
    h.ymax = height - 1;
    h.bytesPerLine = width;
    const Bytes file = tools::pcxFile(h, img, tools::testPaletteComponents());
    for (const PlaceCase& c : cases) {
        for (int p = 0; p < kPageCount; ++p) std::memset(display.page[p], 100 + p, kPageSize);
        moveTo(c.x, c.y);
        ASSERT_EQ(show(file), kPcxDrawn);
        // Drawing starts at this position but must not move it, even when the image is off the
        // page and nothing appears.
        EXPECT_EQ(display.state.drawX, c.x);
        EXPECT_EQ(display.state.drawY, c.y);
        EXPECT_TRUE(otherPagesUntouched(WorkPage)) << c.x << "," << c.y;
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x) {
                // Goes from page to image coordinates. At position (-6, -3) the page corner shows
                // image pixel (6, 3), which is img[3 * 40 + 6].
                const int ix = x - c.x, iy = y - c.y;
                const bool inside = ix >= 0 && ix < width && iy >= 0 && iy < height;
                ASSERT_EQ(pixel(WorkPage, x, y), inside ? img[iy * width + ix] : 101)
                    << c.x << "," << c.y << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(PcxFile, DataEndingEarlyDrawsWhatWasDecoded) {
    const Bytes pixels = patternPixels();
    const Bytes encoded = tools::encodeLines(pixels, 320);
    // Cut the data part way through some row; no trailer.
    for (size_t cut : {size_t(0), size_t(1), encoded.size() / 3, encoded.size() - 1}) {
        std::memset(display.page[WorkPage], 101, kPageSize);
        const Bytes file = tools::headerBytes(PcxHeader{}) +
                           Bytes(encoded.begin(), encoded.begin() + static_cast<long>(cut));
        ASSERT_EQ(show(file), kPcxDrawn) << cut;
        // Decode the cut data the simple way to see how far it reaches.
        size_t decoded = 0;
        // Counts pixels without storing them. A byte of 192 or more is a run of that value less
        // 192 and takes the next byte with it; if the cut falls between the two, the run has no
        // colour and adds no pixels.
        for (size_t i = 0; i < cut; ++i) {
            if (encoded[i] >= 192) {
                if (i + 1 >= cut) break;
                decoded += encoded[i] - 192;
                ++i;
            } else {
                ++decoded;
            }
        }
        // A line is as long as a page row, so the decoded count is also an index into the page.
        // The row in which the data stops must be drawn up to that very pixel.
        for (size_t i = 0; i < static_cast<size_t>(kPageSize); ++i)
            ASSERT_EQ(display.page[WorkPage][i], i < decoded ? pixels[i] : 101)
                << cut << " at " << i;
        EXPECT_TRUE(paletteUntouched());
    }
}

TEST_F(PcxFile, SurplusOfAVeryLongLineIsSkipped) {
    // 3000 bytes a line: more than the line buffer holds. Each row shows the
    // first 320 bytes of its own line.
    PcxHeader h;
    h.ymax = 2;
    h.bytesPerLine = 3000;
    Bytes lines(3000 * 3);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = static_cast<uint8_t>(i % 3000 % 97 + (i / 3000) * 50);
    ASSERT_EQ(show(tools::pcxFile(h, lines, tools::testPaletteComponents())), kPcxDrawn);
    // Line y starts at byte 3000 * y. If the surplus were not skipped, row 1 would begin with
    // lines[320], which is 29, instead of lines[3000], which is 50.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            ASSERT_EQ(pixel(WorkPage, x, y), lines[y * 3000 + x]) << x << "," << y;
    EXPECT_EQ(pixel(WorkPage, 0, 3), 101);
    EXPECT_EQ(paletteCopy(), expectedPalette());
}

TEST_F(PcxFile, ExtraPlanesAreNotDrawn) {
    PcxHeader h;
    h.ymax = 1;
    h.planes = 3;
    Bytes lines(960 * 2);
    // A row takes 3 * 320 = 960 bytes, one stretch of 320 for each plane. Row 0 holds 1, 2 and 3
    // and row 1 holds 4, 5 and 6, so drawing the first plane alone shows 1 and then 4.
    for (size_t i = 0; i < lines.size(); ++i) lines[i] = static_cast<uint8_t>(i / 320 + 1);
    ASSERT_EQ(show(tools::pcxFile(h, lines, tools::testPaletteComponents())), kPcxDrawn);
    for (int x = 0; x < kPageWidth; ++x) {
        EXPECT_EQ(pixel(WorkPage, x, 0), 1);
        EXPECT_EQ(pixel(WorkPage, x, 1), 4);
        EXPECT_EQ(pixel(WorkPage, x, 2), 101);
    }
}

TEST_F(PcxFile, ShortLinesDrawOnlyWhatTheyHold) {
    // 100 bytes a line for a 320-wide image: the rest of each row stays.
    PcxHeader h;
    h.ymax = 1;
    h.bytesPerLine = 100;
    Bytes lines(200);
    for (size_t i = 0; i < lines.size(); ++i) lines[i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(show(tools::pcxFile(h, lines, tools::testPaletteComponents())), kPcxDrawn);
    // Row 1 continues at byte 100 of the data: the 220 columns a row lacks must not use up any
    // bytes.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            ASSERT_EQ(pixel(WorkPage, x, y), x < 100 ? lines[y * 100 + x] : 101) << x << "," << y;
}

struct DamagedHeaderCase {
    const char* what;
    int16_t xmin, ymin, xmax, ymax;
    uint8_t planes;
    uint16_t bytesPerLine;
};

TEST_F(PcxFile, DamagedHeadersAreHandledSafely) {
    // Several cases go past 16 bits. The huge line is 255 * 65535 = 16711425 bytes, 0x8000 is
    // negative as a signed 16-bit number, and the widest header gives 32767 + 32768 + 1 = 65536
    // columns, which would wrap to 0.
    const DamagedHeaderCase cases[] = {
        {"no bytes per line", 0, 0, 319, 199, 1, 0},
        {"no planes", 0, 0, 319, 199, 0, 320},
        {"huge line", 0, 0, 319, 199, 255, 65535},
        {"line of 0x8000", 0, 0, 319, 199, 1, 0x8000},
        {"xmax below xmin", 100, 0, 0, 199, 1, 320},
        {"ymax below ymin", 0, 100, 319, 0, 1, 320},
        {"widest header", -32768, -32768, 32767, 32767, 1, 320},
        {"negative corner", -32768, -32768, -32768, -32768, 1, 320},
        {"one pixel", 0, 0, 0, 0, 1, 1},
    };
    const Bytes pixels = patternPixels();
    for (const DamagedHeaderCase& c : cases) {
        PcxHeader h;
        h.xmin = c.xmin;
        h.ymin = c.ymin;
        h.xmax = c.xmax;
        h.ymax = c.ymax;
        h.planes = c.planes;
        h.bytesPerLine = c.bytesPerLine;
        for (int p = 0; p < kPageCount; ++p) std::memset(display.page[p], 100 + p, kPageSize);
        const Bytes file = tools::headerBytes(h) + tools::encodeLines(pixels, 320) +
                           tools::paletteTrailer(tools::testPaletteComponents());
        // Just the status, the other pages and the colours are checked here;
        // HeaderSizesDecideWhatIsDrawn looks at the active page for some of these headers.
        EXPECT_EQ(show(file), kPcxDrawn) << c.what;
        EXPECT_TRUE(otherPagesUntouched(WorkPage)) << c.what;
        EXPECT_EQ(paletteCopy(), expectedPalette()) << c.what;
    }
}

TEST_F(PcxFile, HeaderSizesDecideWhatIsDrawn) {
    const Bytes pixels = patternPixels();
    const Bytes data = tools::encodeLines(pixels, 320);
    {
        PcxHeader h;  // inverted width: nothing drawn
        h.xmin = 100;
        h.xmax = 0;
        EXPECT_EQ(show(tools::headerBytes(h) + data), kPcxDrawn);
        EXPECT_TRUE(pageUntouched(WorkPage));
    }
    {
        PcxHeader h;  // the widest possible header is cut to the page
        h.xmin = -32768;
        h.ymin = -32768;
        h.xmax = 32767;
        h.ymax = 32767;
        EXPECT_EQ(show(tools::headerBytes(h) + data), kPcxDrawn);
        // A width of 65536 cut down to 16 bits would be 0 and draw nothing, so a complete page
        // shows that the size is worked out in a wider type.
        EXPECT_EQ(pageCopy(WorkPage), pixels);
    }
    {
        PcxHeader h;  // no scan-line bytes: nothing to draw, and it ends
        h.bytesPerLine = 0;
        // The block above left a full picture on this page, so the filler has to be restored
        // before it can prove that nothing was drawn.
        std::memset(display.page[WorkPage], 101, kPageSize);
        EXPECT_EQ(show(tools::headerBytes(h) + data), kPcxDrawn);
        EXPECT_TRUE(pageUntouched(WorkPage));
    }
}

TEST_F(PcxFile, ARunLeftOverDoesNotLeakIntoTheNextFile) {
    PcxHeader h;
    h.xmax = 1;
    h.ymax = 0;
    h.bytesPerLine = 2;
    ASSERT_EQ(show(tools::headerBytes(h) + Bytes{0xFF, 44}, 1),
              kPcxDrawn);  // 63 bytes for a 2-byte line
    EXPECT_EQ(pixel(WorkPage, 0, 0), 44);
    EXPECT_EQ(pixel(WorkPage, 2, 0), 101);
    // 61 of the 63 repeats were still pending when the first file ended. If they survived, this
    // file would show 44 in both pixels instead of 1 and 2.
    ASSERT_EQ(show(tools::headerBytes(h) + Bytes{1, 2}, 1), kPcxDrawn);
    EXPECT_EQ(pixel(WorkPage, 0, 0), 1);
    EXPECT_EQ(pixel(WorkPage, 1, 0), 2);
}

TEST_F(PcxFile, LoadingOntoAHiddenPageRecoloursTheScreenAtOnce) {
    const Bytes pixels = patternPixels();
    setActivePage(SheetPage);
    ASSERT_EQ(show(tools::pcxFile(PcxHeader{}, pixels, tools::testPaletteComponents())), kPcxDrawn);
    EXPECT_EQ(pageCopy(SheetPage), pixels);
    // The pages share one colour table, so the screen takes on the new colours while its own
    // pixels stay the same.
    EXPECT_TRUE(pageUntouched(VisiblePage));
    EXPECT_EQ(paletteCopy(), expectedPalette());
}

}  // namespace
}  // namespace vork
