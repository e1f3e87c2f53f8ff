#include "sound/tone_player.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/fake_host.h"
#include "wave_analysis.h"

namespace vork {
namespace {

using test::ExpectedTone;
using test::heardHertz;
using test::Samples;
using test::stepSample;

// Drives the player on a sample clock of its own: every sample the test asks
// for is rendered straight away, so a request's sample position is exact.
class TonePlayerTest : public ::testing::Test {
protected:
    test::ScopedFakeHost host;
    Samples heard;

    void SetUp() override {
        stopTones();
        Samples flush(8);
        renderTones(flush.data(), 8);  // the stream sees the player idle
    }
    void TearDown() override { stopTones(); }

    void render(int64_t count) {
        size_t at = heard.size();
        heard.resize(at + count);
        renderTones(heard.data() + at, static_cast<int>(count));
    }
    // Renders until the player falls idle, at most `limit` samples.
    void renderToEnd(int64_t limit = 20 * test::kRate) {
        for (int64_t n = 0; n < limit && tonesPlaying() == 1; n += 64) render(64);
        render(1000);  // a stretch of the silence after
    }
    int64_t now() const { return static_cast<int64_t>(heard.size()); }

    static void fill(ToneSequence& sequence, const std::vector<int16_t>& words) {
        int i = 0;
        for (int16_t w : words) sequence.word[i++].store(w);
    }
};

TEST_F(TonePlayerTest, FirstToneBeginsOneToneUnitAfterTheRequest) {
    render(1000);  // the stream has been running a while
    ToneSequence list{};
    fill(list, {80, 8, 0});
    const int64_t request = now();
    playTones(list, 1);
    EXPECT_EQ(tonesPlaying(), 1);  // straight away, before a sample is rendered
    renderToEnd();

    const int64_t first = request + stepSample(1);  // 606 samples: 13.73 ms
    EXPECT_EQ(test::peak(heard, 0, first), 0) << "silent until the first step";
    EXPECT_GT(test::peak(heard, first, first + 10), 6000) << "sounding from the first step";
}

TEST_F(TonePlayerTest, EveryToneLastsItsUnitsWithNoGapAndTheRightPitch) {
    ToneSequence list{};
    fill(list, {80, 8, 60, 3, 40, 1, 100, 20, 0});
    const int64_t request = now();
    playTones(list, 1);
    renderToEnd();

    test::Span sound = test::soundingSpan(heard);
    const int64_t end = request + stepSample(1 + 8 + 3 + 1 + 20);
    EXPECT_EQ(static_cast<int64_t>(sound.end), end) << "silent from the step after the last unit";
    EXPECT_LE(static_cast<int64_t>(sound.begin), request + stepSample(1) + 1);
    EXPECT_GT(test::peak(heard, end - 10, end), 6000) << "no fade before the end";
    EXPECT_EQ(test::peak(heard, sound.end, heard.size()), 0);

    double error = test::crossingError(
        heard, request,
        {{heardHertz(80), 8}, {heardHertz(60), 3}, {heardHertz(40), 1}, {heardHertz(100), 20}});
    EXPECT_LT(error, 1.0) << "crossings off the expected tones by up to " << error << " samples";
}

// Each pitch is the timer's clock over the truncated divisor of its word.
TEST_F(TonePlayerTest, PitchIsTheTimerClockOverTheTruncatedDivisor) {
    for (int word : {20, 50, 70, 150, 180, 1000}) {
        SCOPED_TRACE(word);
        heard.clear();
        ToneSequence list{};
        fill(list, {static_cast<int16_t>(word), 100, 0});
        const int64_t request = now();
        playTones(list, 1);
        renderToEnd();
        int64_t begin = request + stepSample(1);
        int64_t end = request + stepSample(101);
        EXPECT_NEAR(test::measuredHertz(heard, begin, end), heardHertz(word),
                    heardHertz(word) * 0.0005);
    }
    EXPECT_NEAR(heardHertz(50), 1193182.0 / 23863, 1e-9);
}

TEST_F(TonePlayerTest, RepeatsFollowOneAnotherWithNoGap) {
    ToneSequence list{};
    fill(list, {150, 8, 100, 8, 0});
    const int64_t request = now();
    playTones(list, 3);
    renderToEnd();

    test::Span sound = test::soundingSpan(heard);
    EXPECT_EQ(static_cast<int64_t>(sound.end), request + stepSample(1 + 48));
    std::vector<ExpectedTone> tones;
    for (int play = 0; play < 3; ++play) {
        tones.push_back({heardHertz(150), 8});
        tones.push_back({heardHertz(100), 8});
    }
    EXPECT_LT(test::crossingError(heard, request, tones), 1.0);
}

TEST_F(TonePlayerTest, TonesPlayingFollowsTheListToItsLastSample) {
    ToneSequence list{};
    fill(list, {80, 2, 0});
    const int64_t request = now();
    playTones(list, 2);
    render(request + stepSample(5) - now());  // up to the last sample of the second play
    EXPECT_EQ(tonesPlaying(), 1);
    render(1);  // the step that ends it
    EXPECT_EQ(tonesPlaying(), 0);
}

// Which frequency words end a list, and what a pair of 0 units does.
struct ListCase {
    const char* name;
    std::vector<int16_t> words;
    std::vector<ExpectedTone> tones;  // empty: nothing is heard
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListShapeTest : public TonePlayerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListShapeTest, PlaysExactlyTheTonesBeforeTheEndMark) {
    const ListCase& c = GetParam();
    ToneSequence list{};
    fill(list, c.words);
    const int64_t request = now();
    playTones(list, 1);
    EXPECT_EQ(tonesPlaying(), 1);
    renderToEnd();
    EXPECT_EQ(tonesPlaying(), 0);

    int units = 0;
    for (const ExpectedTone& t : c.tones) units += t.units;
    test::Span sound = test::soundingSpan(heard);
    if (c.tones.empty()) {
        EXPECT_EQ(sound.length(), 0u);
        return;
    }
    EXPECT_EQ(static_cast<int64_t>(sound.end), request + stepSample(1 + units));
    EXPECT_LT(test::crossingError(heard, request, c.tones), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListShapeTest,
    ::testing::Values(
        ListCase{"WordSeventeenEnds", {80, 4, 17, 8, 60, 8, 0}, {{heardHertz(80), 4}}},
        ListCase{"NegativeWordEnds", {80, 4, -200, 8, 60, 8, 0}, {{heardHertz(80), 4}}},
        ListCase{
            "WordEighteenSounds", {80, 4, 18, 4, 0}, {{heardHertz(80), 4}, {1193182.0 / 65535, 4}}},
        ListCase{"ZeroUnitsGoStraightOn",
                 {80, 0, 60, 4, 90, 0, 40, 4, 0},
                 {{heardHertz(60), 4}, {heardHertz(40), 4}}},
        ListCase{"EndMarkFirstPlaysNothing", {5, 8, 60, 8, 0}, {}},
        ListCase{"FullBufferStopsAtItsEnd",
                 {80, 2, 60, 2, 40, 2, 70, 2, 90, 2, 100},
                 {{heardHertz(80), 2},
                  {heardHertz(60), 2},
                  {heardHertz(40), 2},
                  {heardHertz(70), 2},
                  {heardHertz(90), 2}}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(TonePlayerTest, AnEmptyListStillPlaysUntilTheFirstStep) {
    ToneSequence list{};
    fill(list, {0, 8});
    const int64_t request = now();
    playTones(list, 4);
    render(stepSample(1));
    EXPECT_EQ(tonesPlaying(), 1);
    render(1);
    EXPECT_EQ(tonesPlaying(), 0);
    EXPECT_EQ(test::peak(heard, request, heard.size()), 0);
}

TEST_F(TonePlayerTest, ARequestWhilePlayingIsDroppedAndNothingIsQueued) {
    ToneSequence first{};
    fill(first, {80, 8, 60, 8, 0});
    ToneSequence second{};
    fill(second, {150, 8, 0});

    // What the first list sounds like on its own.
    playTones(first, 1);
    renderToEnd();
    Samples alone = heard;

    heard.clear();
    playTones(first, 1);
    render(stepSample(4));
    playTones(second, 3);  // dropped: a list is playing
    render(stepSample(20));
    ASSERT_EQ(tonesPlaying(), 0);
    render(5 * stepSample(30));  // and nothing comes after it
    heard.resize(alone.size());
    EXPECT_EQ(heard, alone);
}

TEST_F(TonePlayerTest, TheRenderedStreamDoesNotDependOnTheChunkSizes) {
    ToneSequence list{};
    fill(list, {70, 5, 130, 3, 0});
    playTones(list, 2);
    renderToEnd();
    Samples whole = heard;

    heard.clear();
    playTones(list, 2);
    const int chunks[] = {1, 7, 512, 3, 4096, 128, 605, 606};
    for (int i = 0; heard.size() < whole.size(); ++i) render(chunks[i % 8]);
    heard.resize(whole.size());
    EXPECT_EQ(heard, whole);
}

// The playing list reads its words when it reaches each pair: rewriting the
// buffer changes what follows, not the tone that sounds.
TEST_F(TonePlayerTest, ThePlayingListReadsTheBufferInPlace) {
    ToneSequence list{};
    fill(list, {50, 8, 70, 8, 80, 8, 70, 8, 0});
    const int64_t request = now();
    playTones(list, 2);
    render(stepSample(1) + 300);  // in the first tone
    fill(list, {90, 4, 110, 2, 0});
    renderToEnd();

    // 50 Hz for its 8 units, then 110 Hz from the position reached (the
    // second pair), then the end mark; the second play starts again at the
    // first word of the new list.
    EXPECT_LT(
        test::crossingError(
            heard, request,
            {{heardHertz(50), 8}, {heardHertz(110), 2}, {heardHertz(90), 4}, {heardHertz(110), 2}}),
        1.0);
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end),
              request + stepSample(1 + 8 + 2 + 4 + 2));
}

TEST_F(TonePlayerTest, StopTonesSilencesAtOnceAndANewListStartsAfresh) {
    ToneSequence list{};
    fill(list, {80, 8, 60, 8, 0});
    playTones(list, 1);
    render(stepSample(3));
    stopTones();
    EXPECT_EQ(tonesPlaying(), 0);
    size_t stoppedAt = heard.size();
    render(stepSample(40));
    EXPECT_EQ(test::peak(heard, stoppedAt, heard.size()), 0);

    // The next list has its own tone clock, from its own request.
    heard.clear();
    fill(list, {100, 4, 0});
    playTones(list, 1);
    EXPECT_EQ(tonesPlaying(), 1);
    renderToEnd();
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end), stepSample(5));
    EXPECT_LT(test::crossingError(heard, 0, {{heardHertz(100), 4}}), 1.0);
}

TEST_F(TonePlayerTest, StopAndPlayBetweenTwoRendersStartsTheNewList) {
    ToneSequence list{};
    fill(list, {80, 8, 0});
    playTones(list, 1);
    render(stepSample(3));
    stopTones();
    ToneSequence other{};
    fill(other, {150, 4, 0});
    const int64_t request = now();
    playTones(other, 1);  // the stream never saw the player idle
    renderToEnd();
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end), request + stepSample(5));
    EXPECT_EQ(test::peak(heard, request, request + stepSample(1)), 0);
    EXPECT_LT(test::crossingError(heard, request, {{heardHertz(150), 4}}), 1.0);
}

TEST_F(TonePlayerTest, StopWhileIdleAndZeroPlaysChangeNothing) {
    ToneSequence list{};
    fill(list, {80, 8, 0});
    EXPECT_EQ(stopTones(), 0);
    EXPECT_EQ(playTones(list, 0), 0);
    EXPECT_EQ(tonesPlaying(), 0);
    EXPECT_EQ(playTones(list, -1), 0);
    EXPECT_EQ(tonesPlaying(), 0);
    render(stepSample(20));
    EXPECT_EQ(test::peak(heard, 0, heard.size()), 0);
    EXPECT_EQ(list.word[0].load(), 80);

    // And the player still works afterwards.
    const int64_t request = now();
    EXPECT_EQ(playTones(list, 1), 0);
    EXPECT_EQ(stopTones(), 0);
    EXPECT_EQ(stopTones(), 0);
    EXPECT_EQ(playTones(list, 1), 0);
    renderToEnd();
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end), request + stepSample(9));
}

TEST_F(TonePlayerTest, SilenceIsExactZeroAndTheToneIsAQuarterOfFullScale) {
    ToneSequence list{};
    fill(list, {40, 16, 0});
    render(500);
    EXPECT_EQ(test::peak(heard, 0, heard.size()), 0);
    const int64_t request = now();
    playTones(list, 1);
    renderToEnd();
    int loudest = test::peak(heard, request, heard.size());
    EXPECT_GE(loudest, 7800);
    EXPECT_LE(loudest, 8600);
}

TEST_F(TonePlayerTest, StartTonePlayerHandsTheRendererToTheHost) {
    startTonePlayer();
    EXPECT_EQ(host.fake.renderer, &renderTones);
}

}  // namespace
}  // namespace vork
