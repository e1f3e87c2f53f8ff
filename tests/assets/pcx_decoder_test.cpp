// The preview tool and these tests read PCX files with tools::decodePcx; a
// damaged file must give an error, never a crash or a read out of bounds.
#include "tools/pcx_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/pcx_encoder.h"

namespace vork {
namespace {

using Bytes = std::vector<uint8_t>;

// A valid file for the tests below to damage. Steps of 29 make neighbouring pixels differ, so the
// pixels form no runs.
Bytes sample() {
    Bytes pixels(9 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 29);
    const Bytes palette(768, 40);
    return tools::encodePcx(9, 4, pixels.data(), palette.data());
}

TEST(PcxDecoder, RejectsDamagedFiles) {
    const Bytes good = sample();
    // The undamaged file must decode, or the rejections below would prove nothing.
    ASSERT_TRUE(tools::decodePcx(good).ok);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"half a header", Bytes(good.begin(), good.begin() + 64)});
    Bytes b = good;
    b[0] = 11;
    cases.push_back({"wrong manufacturer", b});
    b = good;
    b[3] = 4;
    cases.push_back({"four bits per pixel", b});
    b = good;
    b[8] = 0;
    b[9] = 0;
    // With xmax 0 and xmin 5 the width comes out as -4.
    b[4] = 5;
    cases.push_back({"xmax below xmin", b});
    b = good;
    b[66] = 2;
    b[67] = 0;
    cases.push_back({"scan lines shorter than the image", b});
    b = good;
    // Low byte first this is 7FFFh, a last row of 32767 with data for just four rows.
    b[10] = 0xFF;
    b[11] = 0x7F;
    cases.push_back({"a huge height", b});
    // Leaves 12 bytes of image data after the header, too few for four lines.
    cases.push_back({"data cut short", Bytes(good.begin(), good.begin() + 140)});
    b = Bytes(good.begin(), good.begin() + 128);
    b.push_back(0xC5);  // a run count with no value after it
    cases.push_back({"a run with no value", b});
    for (const Case& c : cases) {
        const tools::PcxImage img = tools::decodePcx(c.bytes);
        EXPECT_FALSE(img.ok) << c.what;
        EXPECT_FALSE(img.error.empty()) << c.what;
    }
}

TEST(PcxDecoder, CarriesRunsOverLineEndsAndSkipsEmptyRuns) {
    Bytes file = sample();
    // Two rows of 4 (bytes per line 4): one run of 6, an empty run, a run of 2.
    Bytes header(file.begin(), file.begin() + 128);
    header[8] = 3;
    header[9] = 0;
    header[10] = 1;
    header[11] = 0;
    header[66] = 4;
    header[67] = 0;
    // C6h repeats 7 six times: four fill the first row and two start the second. C0h has a count
    // of zero, so its 9 gives no pixel, and C2h adds the last two 3s.
    Bytes data = {0xC6, 7, 0xC0, 9, 0xC2, 3};
    Bytes img(header.size() + data.size());
    std::copy(header.begin(), header.end(), img.begin());
    std::copy(data.begin(), data.end(), img.begin() + static_cast<long>(header.size()));
    const tools::PcxImage out = tools::decodePcx(img);
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_TRUE(out.runsCrossLines);
    EXPECT_FALSE(out.hasPalette);
    EXPECT_EQ(out.pixels, (Bytes{7, 7, 7, 7, 7, 7, 3, 3}));
}

TEST(PcxDecoder, SurvivesArbitraryBytes) {
    const Bytes good = sample();
    // The fixed seed makes the same damaged files on each run, so a failure can be repeated.
    uint32_t s = 99;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        const int flips = 1 + round % 12;
        for (int k = 0; k < flips; ++k) {
            s = s * 1664525u + 1013904223u;
            // Position and value come from the higher bits, as the lowest bits of such a generator
            // repeat quickly.
            b[(s >> 8) % b.size()] = static_cast<uint8_t>(s >> 24);
        }
        s = s * 1664525u + 1013904223u;
        // The + 1 lets the new length be anything from 0 to the full size.
        if (round % 3 == 0) b.resize((s >> 8) % (b.size() + 1));
        const tools::PcxImage img = tools::decodePcx(b);
        // Damage may still leave a readable file, so both answers pass, but an accepted image must
        // have pixels for its whole size.
        if (img.ok) {
            EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
        }
    }
}

}  // namespace
}  // namespace vork
