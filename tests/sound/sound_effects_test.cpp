/*
 * Calls each sound effect and compares both the words it leaves in the shared toneSequence and the
 * samples the player then renders from them. An effect fills the buffer and requests a play; the
 * tests pull samples through renderTones into one growing recording and measure pitches and end
 * points on it. Later tests call a second effect while the first still sounds: its request is
 * dropped, but the playing list reads the overwritten buffer from its next pair on. Player and
 * buffer outlive a test, so the fixture stops and refills them.
 */
#include "sound/sound_effects.h"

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

class SoundEffectsTest : public ::testing::Test {
protected:
    test::ScopedFakeHost host;
    // The whole recording since SetUp. An effect called before the first render is therefore
    // requested at sample 0, which is why the checks use stepSample() without an offset.
    Samples heard;

    void SetUp() override {
        stopTones();
        // Rendered into a throwaway buffer so that the stream sees the player idle before the
        // test's first request, without shifting the positions in heard.
        Samples flush(8);
        renderTones(flush.data(), 8);
        for (auto& w : toneSequence.word) w.store(99);  // marks what an effect leaves
    }
    void TearDown() override { stopTones(); }

    void render(int64_t count) {
        size_t at = heard.size();
        heard.resize(at + count);
        renderTones(heard.data() + at, static_cast<int>(count));
    }
    // The 20-second cap ends the loop if a list never stops. The extra 1000 samples put silence
    // after the last tone, so the end of the sound can be located.
    void renderToEnd() {
        for (int n = 0; n < 20 * test::kRate && tonesPlaying() == 1; n += 64) render(64);
        render(1000);
    }
    static std::vector<int16_t> buffer() {
        std::vector<int16_t> words;
        for (auto& w : toneSequence.word) words.push_back(w.load());
        return words;
    }
    // Plays follow each other without a gap: {150, 100} with 3 plays gives six tones, 48 units.
    static std::vector<ExpectedTone> eightUnitTones(std::vector<int> words, int plays) {
        std::vector<ExpectedTone> tones;
        for (int p = 0; p < plays; ++p)
            for (int w : words) tones.push_back({heardHertz(w), 8});
        return tones;
    }
};

struct EffectCase {
    const char* name;
    void (*effect)();
    std::vector<int16_t> buffer;  // after the effect, 99 where it wrote nothing
    std::vector<int> tones;       // frequency words heard in one play
    int plays;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class EachEffectTest : public SoundEffectsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EachEffectTest, WritesItsWordsAndPlaysItsTones) {
    const EffectCase& c = GetParam();
    c.effect();
    EXPECT_EQ(buffer(), c.buffer);
    EXPECT_EQ(tonesPlaying(), 1);
    renderToEnd();

    // Payload landed: 8 * 2 * 3 = 48 units, and the unit of silence before the first tone puts the
    // end at step 49.
    int units = 8 * static_cast<int>(c.tones.size()) * c.plays;
    test::Span sound = test::soundingSpan(heard);
    EXPECT_EQ(static_cast<int64_t>(sound.end), stepSample(1 + units));
    EXPECT_LT(test::crossingError(heard, 0, eightUnitTones(c.tones, c.plays)), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Effects, EachEffectTest,
                         ::testing::Values(EffectCase{"PlantLost",
                                                      &PlantLostSound,
                                                      {50, 8, 70, 8, 80, 8, 70, 8, 0, 99, 99},
                                                      {50, 70, 80, 70},
                                                      1},
                                           // The word 10 ends the shot's list.
                                           EffectCase{"Shot",
                                                      &ShotSound,
                                                      {80, 8, 60, 8, 40, 8, 20, 8, 10, 0, 99},
                                                      {80, 60, 40, 20},
                                                      1},
                                           EffectCase{"PayloadLanded",
                                                      &PayloadLandedSound,
                                                      {150, 8, 100, 8, 0, 99, 99, 99, 99, 99, 99},
                                                      {150, 100},
                                                      3},
                                           EffectCase{"RoundOver",
                                                      &RoundOverSound,
                                                      {150, 8, 160, 8, 170, 8, 180, 8, 160, 8, 0},
                                                      {150, 160, 170, 180, 160},
                                                      4}),
                         [](const ::testing::TestParamInfo<EffectCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return info.param.name;
                         });

TEST_F(SoundEffectsTest, RoundOverLastsOneHundredSixtyUnits) {
    RoundOverSound();
    renderToEnd();
    test::Span sound = test::soundingSpan(heard);
    // 160 units of 16383 / 1193182 s: 2.197 s.
    EXPECT_NEAR(sound.length() / double(test::kRate), 160 * 16383.0 / 1193182.0, 2.0 / test::kRate);
}

TEST_F(SoundEffectsTest, AShotDuringThePlantsFirstToneTakesOverTheRestOfTheList) {
    PlantLostSound();
    // Step 4 of a tone running from step 1 to 9: the word 50 is already read, so the shot's 80 is
    // never heard.
    render(stepSample(1) +
           static_cast<int64_t>(test::unitSamples(3)));  // the 50 Hz tone is sounding
    ShotSound();                                         // its request is dropped
    EXPECT_EQ(tonesPlaying(), 1);
    renderToEnd();

    // 50, then the shot's 60, 40, 20 and its end mark.
    EXPECT_LT(test::crossingError(heard, 0, eightUnitTones({50, 60, 40, 20}, 1)), 1.0);
    // The clock still counts from the first request: 1 + 4 * 8 = 33.
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end), stepSample(33));
}

TEST_F(SoundEffectsTest, ARoundOverDuringAShotIsHeardFromThePositionReached) {
    ShotSound();
    // Step 13, inside the second tone's steps 9 to 17, so the third pair is read next.
    render(stepSample(1 + 8 + 4));  // in the shot's second tone
    RoundOverSound();               // dropped, but its words replace the shot's
    renderToEnd();

    // 80, 60 of the shot, then the round-over words from the third pair on:
    // 170, 180, 160, and its end mark.
    EXPECT_LT(test::crossingError(heard, 0, eightUnitTones({80, 60, 170, 180, 160}, 1)), 1.0);
    // The dropped request's four plays do not count: 1 + 5 * 8 = 41.
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end), stepSample(41));
}

TEST_F(SoundEffectsTest, PlaysStillOwedStartFromTheFirstWordOfTheNewList) {
    PayloadLandedSound();
    // Step 19: the second play began at step 17, and one more is owed from the first request.
    render(stepSample(1 + 16 + 2));  // the second play's first tone
    ShotSound();
    renderToEnd();

    // 150, 100, 150, then the shot from its second pair (60, 40, 20) to the 10;
    // the third play is the whole shot.
    std::vector<int> words = {150, 100, 150, 60, 40, 20, 80, 60, 40, 20};
    std::vector<ExpectedTone> tones;
    for (int w : words) tones.push_back({heardHertz(w), 8});
    EXPECT_LT(test::crossingError(heard, 0, tones), 1.0);
    // Ten tones of 8 units after the first step: 1 + 80.
    EXPECT_EQ(static_cast<int64_t>(test::soundingSpan(heard).end), stepSample(81));
}

}  // namespace
}  // namespace vork
