// The BIOS tick rule on every clock a back end counts in: exact boundaries,
// no drift and no overflow on long runs.
#include "host/bios_ticks.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

// The rates the back ends count in: nanoseconds (SDL), the performance
// counter's rates seen on real machines (10 MHz from Windows 10 on, the
// ACPI timer's 3.579545 MHz, a TSC-like rate) and the speaker's samples (a
// replay's sound).
constexpr int64_t kRates[] = {1000000000, 10000000, 3579545, 2900000000, 44100};

TEST(BiosTicks, ATickBeginsExactlyWhereTheCountChanges) {
    for (const int64_t rate : kRates) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(tickBegins(0, rate), 0);
        for (const uint32_t tick : {1u, 2u, 17u, 18u, 19u, 1000u, 1092u, 65535u, 65536u, 1573040u,
                                    1573042u, 0x7FFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(tick);
            const int64_t begins = tickBegins(tick, rate);
            EXPECT_EQ(ticksAfter(begins, rate), tick);
            EXPECT_EQ(ticksAfter(begins - 1, rate), tick - 1);
        }
    }
}

TEST(BiosTicks, CountsWholeTicksOfElapsedTime) {
    // 65536 / 1193182 s is 54925401.6 ns, rounded up to the first whole ns.
    EXPECT_EQ(tickBegins(1, 1000000000), 54925402);
    EXPECT_EQ(tickBegins(18, 1000000000), 988657221);
    for (const int64_t rate : kRates) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(ticksAfter(0, rate), 0u);
        EXPECT_EQ(ticksAfter(-5, rate), 0u);
        EXPECT_EQ(ticksAfter(rate, rate), 18u);  // 18.2 ticks a second
        // An hour is 65543.8 ticks, a day 1573042.3, however the clock runs.
        EXPECT_EQ(ticksAfter(3600 * rate, rate), 65543u);
        EXPECT_EQ(ticksAfter(86400 * rate, rate), 1573042u);
    }
    // A year of nanoseconds: no overflow.
    EXPECT_EQ(ticksAfter(int64_t{365} * 86400 * 1000000000, 1000000000), 574160576u);
    EXPECT_EQ(ticksAfter(1000, 0), 0u) << "a clock with no rate counts no time";
}

TEST(BiosTicks, SoundSamplesGiveTheTicksTheyLast) {
    // A replay paces its polls by the samples heard: n samples have lasted
    // floor(n * 1193182 / (65536 * 44100)) ticks, written out here as a
    // second witness.
    for (uint64_t n = 0; n < 50000000; n += 9973) {
        EXPECT_EQ(ticksAfter(static_cast<int64_t>(n), 44100),
                  static_cast<uint32_t>(n * 1193182ull / (65536ull * 44100)))
            << n;
    }
}

}  // namespace
}  // namespace vork
