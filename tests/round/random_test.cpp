// The random generator: random(n) is uniform over 0..n - 1 and reseeding
// from the same clock gives the same numbers.
#include "round/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "round_fixture.h"

namespace vork::test {
namespace {

using Random = RoundTest;

TEST_F(Random, StaysWithinItsRangeAndCoversItEvenly) {
    for (int16_t n : {1, 2, 15, 40, 101, 300, 319}) {
        seedRandom(n);
        std::vector<int> counts(n, 0);
        const int draws = 2000 * n;
        for (int i = 0; i < draws; ++i) {
            const int16_t r = random(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            ++counts[r];
        }
        for (int c : counts) EXPECT_NEAR(c, 2000, 250) << "n = " << n;
    }
    EXPECT_EQ(random(0), 0);
    EXPECT_EQ(random(-3), 0);
}

TEST_F(Random, TheClockSeedRepeatsTheSequenceAndDifferentTicksDiffer) {
    auto sequenceAt = [&](uint32_t t) {
        atTick(t);
        reseedRandom();
        std::vector<int16_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(random(300));
        return v;
    };
    EXPECT_EQ(sequenceAt(5), sequenceAt(5));
    EXPECT_NE(sequenceAt(5), sequenceAt(6));
    // Neighbouring ticks start with unrelated first numbers.
    int same = 0;
    for (uint32_t t = 0; t < 1000; ++t) same += sequenceAt(t)[0] == sequenceAt(t + 1)[0];
    EXPECT_LT(same, 15);
}

}  // namespace
}  // namespace vork::test
