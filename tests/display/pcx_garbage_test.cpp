// The image reader against files that are not what they claim: every call
// must return one of its three statuses, write nothing but the active page
// and the colour table, and finish.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "display/display.h"
#include "display/pcx_file.h"
#include "host/dos_files.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"
#include "tools/pcx_builder.h"

namespace vork {
namespace {

using tools::Bytes;
using tools::PcxHeader;
using tools::operator+;

// Has a page other than the visible one active and accepts arbitrary bytes as a file. A test sets
// the active page, calls markPages, then show, then onlyActivePageWritten; that order matters
// because the last step compares with the fillers and skips whichever page is active at that time.
class PcxGarbage : public ::testing::Test {
protected:
    test::ScopedFakeHost host;
    test::TempDir dir;
    DosDirectories saved;

    void SetUp() override {
        saved = dosDirectories();
        setDosDirectories({dir.path(), dir.path()});
        resetDisplay();
        setActivePage(BackdropPage);
    }
    void TearDown() override { setDosDirectories(saved); }

    PcxStatus show(const Bytes& bytes, int16_t keepPalette = 0) {
        tools::writeBytes(dir / "garbage.pcx", bytes);
        return showPcxFile("garbage.pcx", keepPalette);
    }

    // Must be repeated before each file, since the active page may change from one to the next.
    static void markPages() {
        for (int p = 0; p < kPageCount; ++p) std::memset(display.page[p], 100 + p, kPageSize);
    }
    static bool onlyActivePageWritten() {
        for (int p = 0; p < kPageCount; ++p) {
            if (p == display.state.activePage) continue;
            for (int i = 0; i < kPageSize; ++i)
                if (display.page[p][i] != 100 + p) return false;
        }
        return true;
    }
};

TEST_F(PcxGarbage, ShortFilesWithAGoodFirstByte) {
    std::mt19937 rng(1234);
    // The range crosses the header size of 128. At exactly 128 bytes there is a header and no
    // data, which still counts as drawn.
    for (size_t n = 0; n <= 200; ++n) {
        Bytes file(n);
        for (uint8_t& b : file) b = static_cast<uint8_t>(rng());
        // With the right first byte in place, length alone decides the status. The empty file has
        // no byte to set.
        if (n > 0) file[0] = 10;
        markPages();
        const PcxStatus status = show(file);
        EXPECT_EQ(status, n < 128 ? kPcxBadHeader : kPcxDrawn) << n;
        EXPECT_TRUE(onlyActivePageWritten()) << n;
    }
}

TEST_F(PcxGarbage, WellFormedHeaderWithRandomData) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        PcxHeader h;
        h.version = static_cast<uint8_t>(rng() % 7);
        h.planes = static_cast<uint8_t>(rng() % 5);
        // With up to 4 planes of 3499 bytes a row can ask for 13996 bytes, while 0 in either field
        // asks for none. Widths up to 500 and heights up to 300 go beyond the page as well.
        h.bytesPerLine = static_cast<uint16_t>(rng() % 3500);
        h.xmax = static_cast<int16_t>(rng() % 500);
        h.ymax = static_cast<int16_t>(rng() % 300);
        Bytes data(rng() % 20000);
        for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
        // The remainder is unsigned, so it becomes an int before the subtraction to allow negative
        // positions: x runs from -400 to 399 and y from -300 to 299.
        moveTo(static_cast<int16_t>(int(rng() % 800) - 400),
               static_cast<int16_t>(int(rng() % 600) - 300));
        markPages();
        EXPECT_EQ(show(tools::headerBytes(h) + data, static_cast<int16_t>(rng() % 2)), kPcxDrawn)
            << round;
        EXPECT_TRUE(onlyActivePageWritten()) << round;
    }
}

TEST_F(PcxGarbage, EntirelyRandomFiles) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 300; ++round) {
        Bytes file(rng() % 6000);
        for (uint8_t& b : file) b = static_cast<uint8_t>(rng());
        // A random first byte is 10 only once in 256 times, so most files would stop at the header
        // check. Three out of four non-empty files get the right byte; the others keep what they
        // drew.
        if (!file.empty() && rng() % 4 != 0) file[0] = 10;
        setActivePage(static_cast<int16_t>(rng() % 4));
        // Positions cover the whole int16_t range, so sums of position and image size can exceed
        // 16 bits.
        moveTo(static_cast<int16_t>(rng()), static_cast<int16_t>(rng()));
        markPages();
        const PcxStatus status = show(file, static_cast<int16_t>(rng() % 2));
        // The file has just been written, so kPcxCannotOpen is not an acceptable answer here.
        EXPECT_TRUE(status == kPcxDrawn || status == kPcxBadHeader) << round;
        if (file.size() < 128 || file[0] != 10) {
            EXPECT_EQ(status, kPcxBadHeader) << round;
        }
        EXPECT_TRUE(onlyActivePageWritten()) << round;
    }
}

TEST_F(PcxGarbage, HugeLineOnAShortFileEnds) {
    // 255 planes of 65535 bytes, every row asking for about 16 MB, with data
    // that is nothing but the longest runs.
    PcxHeader h;
    h.planes = 255;
    h.bytesPerLine = 65535;
    Bytes data;
    // 0xFF is a run of 63, so this makes 4000 * 63 = 252000 bytes, far too few for even one row.
    // The reader has to stop when the data ends instead of counting the row down.
    for (int i = 0; i < 4000; ++i) {
        data.push_back(0xFF);
        data.push_back(static_cast<uint8_t>(i));
    }
    markPages();
    EXPECT_EQ(show(tools::headerBytes(h) + data), kPcxDrawn);
    EXPECT_TRUE(onlyActivePageWritten());
    // The first row holds the first 320 decoded bytes: five full runs and part of a sixth.
    for (int x = 0; x < kPageWidth; ++x) ASSERT_EQ(display.page[BackdropPage][x], x / 63) << x;
    // The data ran out inside the first row, so the second keeps the filler.
    EXPECT_EQ(display.page[BackdropPage][kPageWidth], 102);
}

TEST_F(PcxGarbage, ZeroLengthRunsOnlyConsumeTheFile) {
    PcxHeader h;
    Bytes data;
    for (int i = 0; i < 10000; ++i) {
        // 0xC0 is a run of 192 - 192 = 0: two bytes are read and no pixel results. A reader
        // waiting for a pixel must still notice the end of the file.
        data.push_back(0xC0);
        data.push_back(1);
    }
    markPages();
    EXPECT_EQ(show(tools::headerBytes(h) + data), kPcxDrawn);
    EXPECT_TRUE(onlyActivePageWritten());
    for (int i = 0; i < kPageSize; ++i) ASSERT_EQ(display.page[BackdropPage][i], 102);
}

TEST_F(PcxGarbage, OutOfRangeActivePageDrawsNothing) {
    markPages();
    display.state.activePage = 9;  // only reachable by writing the state directly
    EXPECT_EQ(
        show(tools::pcxFile(PcxHeader{}, Bytes(kPageSize, 1), tools::testPaletteComponents())),
        kPcxDrawn);
    for (int p = 0; p < kPageCount; ++p)
        for (int i = 0; i < kPageSize; ++i) ASSERT_EQ(display.page[p][i], 100 + p);
    // The display is shared with the tests that follow, so the index goes back into range.
    display.state.activePage = 0;
}

}  // namespace
}  // namespace vork
