// After the last frame: the session's best score, the round-over screen and
// its sound, and the pause back to the menu.
#include "round/round_end.h"

#include <gtest/gtest.h>

#include "round_fixture.h"
#include "sound/sound_effects.h"
#include "sound/tone_player.h"
#include "support/fixture_pictures.h"

namespace vork::test {
namespace {

using RoundEnd = RoundTest;

constexpr int kRoundOverColour = 123;

// Clock units of the round end's sound: five tones of 8 units, four times.
constexpr double kRoundOverSoundTicks = 160.0 * 16383.0 / 65536.0;

TEST_F(RoundEnd, AHigherScoreBecomesTheSessionBest) {
    session.soundOn = 2;
    session.sessionBest = 40;
    rs.score = 41;
    endRound(rs);
    EXPECT_EQ(session.sessionBest, 41);
    rs.score = 12;
    endRound(rs);
    EXPECT_EQ(session.sessionBest, 41);
}

TEST_F(RoundEnd, TheRoundOverScreenIsShownThenTheSoundThenSixSeconds) {
    writeSolidPicture(dir / "vork_vol.004", kRoundOverColour);
    for (int i = 0; i < kPageSize; ++i) display.page[VisiblePage][i] = 9;
    host.recordWaits = true;
    int playingAtFirstPoll = -1;
    host.onPoll = [&](RoundHost& h) {
        if (h.polls == 1) {
            playingAtFirstPoll = tonesPlaying();
            EXPECT_EQ(countColour(VisiblePage, 0, 319, 0, 199, kRoundOverColour), kPageSize);
        }
    };
    const uint64_t start = host.now();
    endRound(rs);
    EXPECT_EQ(playingAtFirstPoll, 1);
    EXPECT_EQ(tonesPlaying(), 0);
    EXPECT_EQ(toneSequence.word[8].load(), 160);
    // The wait for the sound lasted the sound, then 110 ticks (one of them
    // partly gone, as every wait's first tick is).
    const double ticks = static_cast<double>(host.now() - start) / kClockUnitsPerTick;
    EXPECT_GT(ticks, kRoundOverSoundTicks + 109);
    EXPECT_LE(ticks, kRoundOverSoundTicks + 110 + 0.1);
    ASSERT_EQ(host.waits.size(), 1u);
    EXPECT_EQ(countColour(host.waits[0].page0, 0, 319, 0, 199, kRoundOverColour), kPageSize);
    EXPECT_EQ(display.state.activePage, WorkPage);
}

TEST_F(RoundEnd, WithTheSoundOffTheRoundEndDoesNotWaitForIt) {
    session.soundOn = 2;
    const uint32_t start = tick();
    endRound(rs);
    EXPECT_EQ(host.polls, 0);
    EXPECT_EQ(tick(), start + 110);
}

TEST_F(RoundEnd, WithoutTheRoundOverScreenTheScreenIsBlack) {
    session.soundOn = 2;
    for (int i = 0; i < kPageSize; ++i) display.page[VisiblePage][i] = 9;
    endRound(rs);  // the last frame left WorkPage cleared
    EXPECT_EQ(countColour(VisiblePage, 0, 319, 0, 199, 0), kPageSize);
}

TEST_F(RoundEnd, AShotStillPlayingTakesOverTheRoundOverWordsAndIsWaitedFor) {
    ShotSound();
    host.onPoll = [](RoundHost& h) { (void)h; };
    const uint64_t start = host.now();
    endRound(rs);
    EXPECT_EQ(tonesPlaying(), 0);
    // The Shot's list read on in the new words from where it was: the wait
    // is shorter than the whole round-over sound.
    const double ticks = static_cast<double>(host.now() - start) / kClockUnitsPerTick;
    EXPECT_LT(ticks, kRoundOverSoundTicks + 109);
    EXPECT_GT(host.polls, 0);
}

}  // namespace
}  // namespace vork::test
