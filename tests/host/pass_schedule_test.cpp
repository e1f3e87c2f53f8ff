// The paced passes: 70 a second from the start of a run, a late pass made up
// by the next ones, and a run begun afresh after a pass that came too late.
#include "host/pass_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace vork {
namespace {

// A clock of 7000 counts a second: a pass lasts 100 counts.
constexpr int64_t kRate = 7000;

struct Pass {
    int64_t begins;
    int64_t ends;
};

struct Run {
    const char* name;
    std::vector<Pass> passes;
};

class PassSchedules : public ::testing::TestWithParam<Run> {};

TEST_P(PassSchedules, EachPassEndsInItsSlot) {
    PassSchedule schedule(kRate);
    int i = 0;
    for (const Pass& p : GetParam().passes) {
        EXPECT_EQ(schedule.passEnds(p.begins), p.ends) << "pass " << i;
        ++i;
    }
}

void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

INSTANTIATE_TEST_SUITE_P(
    Runs, PassSchedules,
    ::testing::Values(Run{"TheFirstPassStartsARun", {{5000, 5100}}},
                      Run{"PassesOnTimeFollowEachOther", {{0, 100}, {100, 200}, {200, 300}}},
                      // A sleep that overslept: the next pass is shorter, the one after on
                      // time again.
                      Run{"ALatePassIsMadeUp", {{0, 100}, {130, 200}, {200, 300}}},
                      // Three passes behind is the most that is still made up: those
                      // passes end at once, one after the other.
                      Run{"UpToThreePassesBehindAreMadeUp",
                          {{0, 100}, {400, 200}, {400, 300}, {400, 400}}},
                      // Any later and the passes missed are let go: a new run from now.
                      Run{"FurtherBehindStartsANewRun", {{0, 100}, {401, 501}, {501, 601}}},
                      Run{"ALongWaitStartsANewRun", {{0, 100}, {100, 200}, {90000, 90100}}}),
    [](const ::testing::TestParamInfo<Run>& info) { return info.param.name; });

TEST(PassSchedule, SeventyPassesLastOneSecondWithoutDrift) {
    // On a nanosecond clock a pass is 14285714.3 ns: each end is worked out
    // from the run's start, so the fractions never add up.
    PassSchedule schedule(1000000000);
    int64_t now = 250;
    int64_t first = 0;
    for (int n = 1; n <= 70 * 60; ++n) {
        now = schedule.passEnds(now);
        if (n == 1) first = now;
        if (n % 70 == 0) {
            EXPECT_EQ(now, 250 + (n / 70) * int64_t{1000000000}) << n;
        }
    }
    EXPECT_EQ(first, 250 + 14285714);
}

}  // namespace
}  // namespace vork
