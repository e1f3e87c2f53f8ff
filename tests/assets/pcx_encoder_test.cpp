/*
 * Checks the encoder from three sides: exact header and trailer bytes, exact run-length output for
 * small images, and round trips through our decoder and the external pcxtoppm. The tests cut files
 * up by a fixed layout: 128 header bytes, the image data, then a trailer of 769 bytes. Small
 * inputs have their expected bytes written out, while awkwardPicture supplies larger ones that are
 * the same on each run. The last tests cover writing to disk and input that must be refused.
 */
#include "tools/pcx_encoder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "built_pictures.h"
#include "support/temp_dir.h"
#include "tools/pcx_decoder.h"

namespace vork {
namespace {

using Bytes = std::vector<uint8_t>;
using test::word;

Bytes greyPalette() {
    Bytes p(768);
    for (int i = 0; i < 256; ++i) p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = static_cast<uint8_t>(i);
    return p;
}

// The image data between the header and the palette trailer.
Bytes imageData(const Bytes& file) { return Bytes(file.begin() + 128, file.end() - 769); }

TEST(PcxEncoder, WritesTheHeaderOfAnEightBitOnePlaneImage) {
    const Bytes pixels(5 * 3, 1);
    const Bytes file = tools::encodePcx(5, 3, pixels.data(), greyPalette().data());
    // Stops here if the file is short, since the reads below index it directly.
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(file[0], 10);  // manufacturer
    EXPECT_EQ(file[1], 5);   // version
    EXPECT_EQ(file[2], 1);   // run-length encoded
    EXPECT_EQ(file[3], 8);   // bits per pixel
    EXPECT_EQ(word(file, 4), 0);
    EXPECT_EQ(word(file, 6), 0);
    // The header holds the last column and row, not the size, so 5 by 3 is stored as 4 and 2.
    EXPECT_EQ(word(file, 8), 4);
    EXPECT_EQ(word(file, 10), 2);
    EXPECT_EQ(file[65], 1);        // planes
    EXPECT_EQ(word(file, 66), 6);  // bytes per line: 5 rounded up to even
}

TEST(PcxEncoder, EndsWithTheMarkerAndThePalette) {
    const Bytes pixels(4 * 2, 3);
    const Bytes palette = greyPalette();
    const Bytes file = tools::encodePcx(4, 2, pixels.data(), palette.data());
    ASSERT_GT(file.size(), 769u);
    // The marker stands right before the 768 palette bytes, which makes it the 769th byte from the
    // end.
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    EXPECT_EQ(Bytes(file.end() - 768, file.end()), palette);
}

// One scan line as a whole image: the length of row is the width, and encoded is what must stand
// between header and trailer.
struct LineCase {
    const char* what;
    Bytes row;
    Bytes encoded;
};

class PcxEncoderLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PcxEncoderLine, EncodesOneScanLine) {
    const LineCase& c = GetParam();
    const Bytes file =
        tools::encodePcx(static_cast<int>(c.row.size()), 1, c.row.data(), greyPalette().data());
    EXPECT_EQ(imageData(file), c.encoded) << c.what;
}

Bytes repeat(int n, uint8_t v) { return Bytes(static_cast<size_t>(n), v); }
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A byte with both top bits set is a run count in its low six bits: C4h means four, and FFh means
// 63, the longest run. A value of C0h or more would itself be read as a count, so it needs C1h
// before it even when alone. That is why 64 nines end in a bare 9, while 64 bytes of C5h end in
// C1h, C5h.
INSTANTIATE_TEST_SUITE_P(
    Runs, PcxEncoderLine,
    ::testing::Values(
        LineCase{"different bytes below C0h go out as they are", {1, 2}, {1, 2}},
        LineCase{"a lone byte of C0h or more is a run of one", {0xC0, 5}, {0xC1, 0xC0, 5}},
        LineCase{"a lone FFh too", {7, 0xFF}, {7, 0xC1, 0xFF}},
        LineCase{"equal bytes make a run", {7, 7, 7, 7}, {0xC4, 7}},
        LineCase{"runs stop at 63", repeat(64, 9), {0xFF, 9, 9}},
        LineCase{"the rest of a long run of a high byte is a run too",
                 repeat(64, 0xC5),
                 {0xFF, 0xC5, 0xC1, 0xC5}},
        LineCase{"a run of 126 is two full runs", repeat(126, 0), {0xFF, 0, 0xFF, 0}},
        LineCase{"an odd width is padded with one byte of 0", {1, 1, 1}, {0xC3, 1, 0}},
        LineCase{"padding after a different byte", {4, 4, 6}, {0xC2, 4, 6, 0}},
        LineCase{"a run ending at the line's end", cat({3}, repeat(5, 0xE0)), {3, 0xC5, 0xE0}}));

TEST(PcxEncoder, NeverCarriesARunOverTheEndOfAScanLine) {
    // Twelve equal pixels would fit one run, CCh 8, but each line of four must get a run of its
    // own.
    const Bytes pixels(4 * 3, 8);  // every line the same single colour
    const Bytes file = tools::encodePcx(4, 3, pixels.data(), greyPalette().data());
    EXPECT_EQ(imageData(file), (Bytes{0xC4, 8, 0xC4, 8, 0xC4, 8}));
}

// A picture with runs of every length and bytes from the whole range.
Bytes awkwardPicture(int w, int h) {
    Bytes p(static_cast<size_t>(w) * h);
    // A fixed start value gives the same picture for the same size, so two encodings of it can be
    // compared.
    uint32_t s = 12345;
    for (size_t i = 0; i < p.size();) {
        s = s * 1103515245u + 12345u;
        // Lengths from 1 to 90 go past the limit of 63, and the runs carry on from one row into
        // the next, where the encoder has to split them.
        const int run = 1 + static_cast<int>((s >> 16) % 90);
        const uint8_t v = static_cast<uint8_t>(s >> 24);
        for (int k = 0; k < run && i < p.size(); ++k) p[i++] = v;
    }
    return p;
}

TEST(PcxEncoder, ReadsBackThroughOurDecoder) {
    // These take in the narrowest images, both sides of the 63-pixel run limit, and odd widths
    // that need a padding byte.
    for (int w : {1, 2, 63, 64, 65, 320, 321}) {
        const Bytes pixels = awkwardPicture(w, 7);
        const tools::PcxImage img =
            tools::decodePcx(tools::encodePcx(w, 7, pixels.data(), greyPalette().data()));
        ASSERT_TRUE(img.ok) << w << ": " << img.error;
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, 7);
        EXPECT_FALSE(img.runsCrossLines);
        // For odd widths this also shows that the decoder drops the padding byte.
        EXPECT_EQ(img.pixels, pixels) << "width " << w;
    }
}

TEST(PcxEncoder, ReadsBackThroughPcxtoppm) {
    test::TempDir dir;
    Bytes palette(768);
    // Both 37 and the 111 from one entry to the next are odd, so the 256 entries differ from each
    // other and the channels within an entry differ too. A wrong index or swapped channels
    // therefore show up.
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int w : {33, 320}) {
        const Bytes pixels = awkwardPicture(w, 21);
        std::string name = "w";
        name += std::to_string(w);
        name += ".pcx";
        const std::string path = (dir / name).string();
        ASSERT_TRUE(tools::writePcxFile(path, w, 21, pixels.data(), palette.data()));
        const test::Ppm ppm = test::readWithPcxtoppm(path);
        ASSERT_TRUE(ppm.ok) << "pcxtoppm could not read " << path;
        ASSERT_EQ(ppm.width, w);
        ASSERT_EQ(ppm.height, 21);
        int wrong = 0;
        // A PPM holds colours and no palette indices, so each pixel is looked up first. Counting
        // the misses gives one failure message per width instead of thousands.
        for (size_t i = 0; i < pixels.size(); ++i)
            for (int k = 0; k < 3; ++k)
                if (ppm.rgb[i * 3 + k] != palette[pixels[i] * 3 + k]) ++wrong;
        EXPECT_EQ(wrong, 0) << "width " << w;
    }
}

TEST(PcxEncoder, WritesTheFileItEncodes) {
    test::TempDir dir;
    const Bytes pixels = awkwardPicture(10, 10);
    const std::string path = (dir / "a.pcx").string();
    ASSERT_TRUE(tools::writePcxFile(path, 10, 10, pixels.data(), greyPalette().data()));
    EXPECT_EQ(tools::readFileBytes(path),
              tools::encodePcx(10, 10, pixels.data(), greyPalette().data()));
}

TEST(PcxEncoder, ReportsAFileItCannotWrite) {
    test::TempDir dir;
    const Bytes pixels(4, 0);
    // The parent folders do not exist, so the file cannot be opened, and the writer must report
    // that by returning false.
    EXPECT_FALSE(tools::writePcxFile((dir / "no" / "such" / "dir.pcx").string(), 2, 2,
                                     pixels.data(), greyPalette().data()));
}

TEST(PcxEncoder, RefusesSizesTheHeaderCannotHold) {
    // The limits are 16-bit fields: a width of 70000 would need an xmax of 69999, above 65535.
    // Four pixels are enough here because the size has to be refused before the pixels are read.
    const Bytes pixels(4, 0);
    EXPECT_TRUE(tools::encodePcx(0, 2, pixels.data(), greyPalette().data()).empty());
    EXPECT_TRUE(tools::encodePcx(2, -1, pixels.data(), greyPalette().data()).empty());
    EXPECT_TRUE(tools::encodePcx(70000, 1, pixels.data(), greyPalette().data()).empty());
}

}  // namespace
}  // namespace vork
