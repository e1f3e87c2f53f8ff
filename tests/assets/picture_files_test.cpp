// The six files the build leaves in share/vork: their format, how standard
// tools and the game's own reader see them, their shared palette, and that the
// generator draws the same bytes on every run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "built_pictures.h"
#include "display/display.h"
#include "display/pcx_file.h"
#include "host/dos_files.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

using test::builtPicture;
using test::builtPictureBytes;
using test::builtPicturePath;
using test::kPictureCount;
using test::word;

// The parameter is the picture's number, which is also the last digit of its file name.
class PictureFile : public ::testing::TestWithParam<int> {};

TEST_P(PictureFile, IsAFullScreenEightBitPcxWithAPalette) {
    const std::vector<uint8_t> d = builtPictureBytes(GetParam());
    // The fixed offsets below, and the one counted from the end, need at least this much data.
    ASSERT_GT(d.size(), 128u + 769u) << builtPicturePath(GetParam());
    EXPECT_EQ(d[0], 10);
    EXPECT_EQ(d[1], 5);
    EXPECT_EQ(d[2], 1);
    EXPECT_EQ(d[3], 8);
    EXPECT_EQ(word(d, 4), 0);     // xmin
    EXPECT_EQ(word(d, 6), 0);     // ymin
    EXPECT_EQ(word(d, 8), 319);   // xmax
    EXPECT_EQ(word(d, 10), 199);  // ymax
    EXPECT_EQ(d[65], 1);
    // 320 is even already, so the lines carry no padding.
    EXPECT_EQ(word(d, 66), 320);
    EXPECT_EQ(d[d.size() - 769], 0x0C);

    const tools::PcxImage img = tools::decodePcx(d);
    ASSERT_TRUE(img.ok) << img.error;
    EXPECT_TRUE(img.hasPalette);
    // Runs must stop at the line ends, as our encoder makes them.
    EXPECT_FALSE(img.runsCrossLines);
}

TEST_P(PictureFile, PcxtoppmSeesThePixelsOurDecoderSees) {
    const tools::PcxImage img = builtPicture(GetParam());
    ASSERT_TRUE(img.ok) << img.error;
    const test::Ppm ppm = test::readWithPcxtoppm(builtPicturePath(GetParam()));
    ASSERT_TRUE(ppm.ok) << "pcxtoppm could not read " << builtPicturePath(GetParam());
    ASSERT_EQ(ppm.width, 320);
    ASSERT_EQ(ppm.height, 200);
    int wrong = 0;
    // The PPM has no indices, so the comparison is between colours: pixel i picks an entry of
    // three palette bytes.
    for (int i = 0; i < 320 * 200; ++i)
        for (int k = 0; k < 3; ++k)
            if (ppm.rgb[i * 3 + k] != img.palette[img.pixels[i] * 3 + k]) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// The game's reader, through the names the game opens them by.
TEST_P(PictureFile, TheGameShowsWhatPcxtoppmShows) {
    test::ScopedFakeHost host;
    // The directories are shared by the whole process. They are put back before the first ASSERT,
    // so a failure here cannot send later tests to the wrong folder.
    const DosDirectories saved = dosDirectories();
    const std::filesystem::path data = VORK_BUILD_DATA_DIR;
    setDosDirectories({data, data.parent_path()});
    resetDisplay();
    // A known filling, so that pixels the reader leaves out tend to show as wrong ones instead of
    // passing on old contents.
    std::memset(display.page[WorkPage], 77, kPageSize);
    setActivePage(WorkPage);
    const int n = GetParam();
    // Picture 0 goes by a full DOS path and the others by a bare name, so both forms of name are
    // tried.
    const std::string name = n == 0 ? "c:\\vork\\vork_vol.000" : "vork_vol.00" + std::to_string(n);
    const PcxStatus status = showPcxFile(name.c_str(), 0);
    setDosDirectories(saved);
    ASSERT_EQ(status, kPcxDrawn) << name;

    const test::Ppm ppm = test::readWithPcxtoppm(builtPicturePath(n));
    ASSERT_TRUE(ppm.ok);
    int wrongPixels = 0, wrongPalette = 0;
    for (int i = 0; i < kPageSize; ++i) {
        const uint8_t c = display.page[WorkPage][i];
        // The display palette keeps six bits per channel, so the 8-bit value loses its low two:
        // 255 becomes 63 and 130 becomes 32.
        for (int k = 0; k < 3; ++k)
            if (display.palette[c * 3 + k] != ppm.rgb[i * 3 + k] >> 2) ++wrongPixels;
    }
    const tools::PcxImage img = builtPicture(n);
    // The loop above reaches just the colours the picture uses; this one compares the whole
    // palette.
    for (int i = 0; i < 768; ++i)
        if (display.palette[i] != img.palette[i] >> 2) ++wrongPalette;
    EXPECT_EQ(wrongPixels, 0);
    EXPECT_EQ(wrongPalette, 0);
}

INSTANTIATE_TEST_SUITE_P(AllSix, PictureFile, ::testing::Range(0, kPictureCount),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // Names each case after its file, with an underscore because a test
                             // name cannot contain a dot.
                             return "vork_vol_00" + std::to_string(i.param);
                         });

// Showing a picture also loads its palette, while other pages may still hold pixels of an earlier
// one, as when the menu loads the sprite sheet and then the title. Equal palettes keep those
// pixels in their right colours.
TEST(PictureFiles, ShareOnePalette) {
    const tools::PcxImage first = builtPicture(0);
    ASSERT_TRUE(first.ok);
    for (int n = 1; n < kPictureCount; ++n) {
        const tools::PcxImage img = builtPicture(n);
        ASSERT_TRUE(img.ok) << n;
        EXPECT_EQ(img.palette, first.palette) << "vork_vol.00" << n;
    }
}

TEST(PictureFiles, PaletteGivesTheGameItsFixedColours) {
    const tools::PcxImage img = builtPicture(1);
    ASSERT_TRUE(img.ok);
    const auto black = test::paletteColour(img, 0);
    // The three channels may add up to 72, an average of 24 each.
    EXPECT_LE(black[0] + black[1] + black[2], 3 * 24) << "colour 0 is near-black";
    // The Drops flicker between 5 and 7 over the black sky.
    EXPECT_GT(test::colourDistance(img, 5, 0), 150.0);
    EXPECT_GT(test::colourDistance(img, 7, 0), 150.0);
    // On a scale where black to white is 255, the two colours must also differ clearly from each
    // other, or the flicker would not be seen.
    EXPECT_GT(test::colourDistance(img, 5, 7), 60.0);
}

TEST(PictureFiles, PicturesAreNotBlank) {
    for (int n = 0; n < kPictureCount; ++n) {
        const tools::PcxImage img = builtPicture(n);
        ASSERT_TRUE(img.ok) << n;
        // Each index is marked 0 or 1, so the sum below is the number of different colours used
        // and not a count of pixels.
        std::vector<int> seen(256, 0);
        for (uint8_t c : img.pixels) seen[c] = 1;
        int colours = 0;
        for (int v : seen) colours += v;
        EXPECT_GE(colours, 24) << "vork_vol.00" << n << " uses only " << colours << " colours";
    }
}

TEST(PictureFiles, TheGeneratorWritesTheSameBytesEveryRun) {
    // With two folders, the second run cannot pass on files the first one left behind.
    test::TempDir a, b;
    for (const test::TempDir* dir : {&a, &b}) {
        const std::string command =
            std::string("'") + VORK_ASSET_GENERATOR + "' '" + dir->path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (int n = 0; n < kPictureCount; ++n) {
        const std::string name = "vork_vol.00" + std::to_string(n);
        const auto first = tools::readFileBytes((a / name).string());
        // Without this, two empty results would count as equal.
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, tools::readFileBytes((b / name).string())) << name;
        // Comparing with the build's copy as well shows that the output does not depend on the
        // folder it is written to.
        EXPECT_EQ(first, builtPictureBytes(n)) << name << " differs from the build's";
    }
}

TEST(PictureFiles, TheGeneratorFailsLoudlyWhenItCannotWrite) {
    test::TempDir dir;
    const std::string command = std::string("'") + VORK_ASSET_GENERATOR + "' '" +
                                (dir / "missing").string() + "' 2>/dev/null";
    // The target folder is not there, and the generator must end with a failure status instead of
    // making it or carrying on quietly.
    EXPECT_NE(std::system(command.c_str()), 0);
}

// The preview tool is how people look at the pictures: it must write a PNG of
// each of the six and of the scenes it puts together from the sheet, into a
// folder it makes when the folder is not there yet.
TEST(PictureFiles, ThePreviewToolWritesPngs) {
    test::TempDir top;
    // Neither level exists yet, so the tool has to make both.
    const std::filesystem::path dir = top / "new" / "preview";
    const std::string command = std::string("'") + VORK_ASSETS_PREVIEW + "' '" +
                                VORK_BUILD_DATA_DIR + "' '" + dir.string() + "' 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const char* names[] = {"vork_vol.000", "vork_vol.001", "vork_vol.002",      "vork_vol.003",
                           "vork_vol.004", "vork_vol.005", "sheet_see_through", "scene_play",
                           "scene_tally",  "scene_menu"};
    for (const char* name : names) {
        const auto png = tools::readFileBytes((dir / (std::string(name) + ".png")).string());
        // A PNG starts with a signature of eight bytes that has the letters PNG at offsets 1 to 3,
        // so a longer file has something after it.
        ASSERT_GT(png.size(), 8u) << name;
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ(png[2], 'N');
        EXPECT_EQ(png[3], 'G');
    }
}

// The preview tool's exit code: 0 only when every PNG was written.
int previewExitCode(const std::filesystem::path& in, const std::filesystem::path& out) {
    const std::string command = std::string("'") + VORK_ASSETS_PREVIEW + "' '" + in.string() +
                                "' '" + out.string() + "' 1 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code can be taken only after a normal
    // exit. A tool killed by a signal gives -1, which cannot be mistaken for the 1 expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PictureFiles, ThePreviewToolFailsWhenItCannotReadOrWrite) {
    test::TempDir empty, out;
    EXPECT_EQ(previewExitCode(empty.path(), out / "missing"), 1) << "no pictures to read";
    // The pictures have to be read before the output folder is made, so a failed read leaves
    // nothing behind.
    EXPECT_FALSE(std::filesystem::exists(out / "missing")) << "a folder made for nothing";
    // A plain file in the middle of the path stops the folder from being made whatever rights the
    // user has, which a read-only folder would not do for root.
    test::writeTextFile(out / "file", "not a folder\n");
    EXPECT_EQ(previewExitCode(VORK_BUILD_DATA_DIR, out / "file" / "preview"), 1)
        << "no output folder can be made";
    // The last PNG cannot be written, the others are.
    std::filesystem::create_directory(out / "scene_frames.png");
    EXPECT_EQ(previewExitCode(VORK_BUILD_DATA_DIR, out.path()), 1) << "one PNG not written";
    // One failed PNG must set the exit code without undoing the files that could be written.
    EXPECT_TRUE(std::filesystem::is_regular_file(out / "scene_menu.png"));
}

}  // namespace
}  // namespace vork
