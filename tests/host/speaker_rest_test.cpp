// The rule the desktop back ends share for a device that rests: a sound
// kept while it rested is played first, and only a long enough silence,
// longer than what the device holds, rests it.
#include "host/speaker_rest.h"

#include <gtest/gtest.h>

#include <vector>

namespace vork {
namespace {

using Samples = std::vector<int16_t>;

// The renderer's samples count on from 100, so they tell apart from the
// pending ones.
int16_t nextRendered = 100;
void countingRenderer(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = nextRendered++;
}
void silentRenderer(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = 0;
}

struct FillCase {
    const char* name;
    Samples pending;
    int count;
    Samples filled;
    Samples pendingAfter;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class DeviceBufferFills : public ::testing::TestWithParam<FillCase> {};

TEST_P(DeviceBufferFills, PendingSamplesComeFirstThenTheRenderer) {
    const FillCase& c = GetParam();
    nextRendered = 100;
    Samples pending = c.pending;
    Samples buffer(static_cast<size_t>(c.count), -1);
    EXPECT_FALSE(fillDeviceBuffer(&countingRenderer, pending, buffer.data(), c.count));
    EXPECT_EQ(buffer, c.filled);
    EXPECT_EQ(pending, c.pendingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceBufferFills,
    ::testing::Values(FillCase{"NothingPending", {}, 3, {100, 101, 102}, {}},
                      FillCase{"LessPendingThanTheBuffer", {7, 8}, 4, {7, 8, 100, 101}, {}},
                      FillCase{"AsMuchAsTheBuffer", {7, 8, 9}, 3, {7, 8, 9}, {}},
                      FillCase{"MorePendingThanTheBuffer", {7, 8, 9}, 2, {7, 8}, {9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceBufferFills, SaysWhenAllOfItIsSilence) {
    Samples none;
    Samples buffer(4, -1);
    EXPECT_TRUE(fillDeviceBuffer(&silentRenderer, none, buffer.data(), 4));
    Samples quietStart = {0, 0, 5};
    EXPECT_FALSE(fillDeviceBuffer(&silentRenderer, quietStart, buffer.data(), 4));
}

TEST(QuietCount, RestsAfterATenthOfASecondOfSilence) {
    QuietCount quiet;
    quiet.note(true, kRestAfterQuietSamples - 1);
    EXPECT_FALSE(quiet.restDue());
    quiet.note(true, 1);
    EXPECT_TRUE(quiet.restDue());
}

TEST(QuietCount, ASoundOrAWakeStartsTheCountAgain) {
    QuietCount quiet;
    quiet.note(true, kRestAfterQuietSamples);
    quiet.note(false, 1);
    EXPECT_FALSE(quiet.restDue());
    quiet.note(true, kRestAfterQuietSamples);
    quiet.reset();
    EXPECT_FALSE(quiet.restDue());
}

TEST(QuietCount, NeverRestsWhileTheDeviceMayStillHoldSomeOfASound) {
    QuietCount quiet;
    const int queued = kRestAfterQuietSamples * 2;
    quiet.note(true, kRestAfterQuietSamples);
    EXPECT_FALSE(quiet.restDue(queued));
    quiet.note(true, kRestAfterQuietSamples);
    EXPECT_TRUE(quiet.restDue(queued));
}

}  // namespace
}  // namespace vork
