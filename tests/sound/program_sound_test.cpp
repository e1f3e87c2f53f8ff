// The whole program, headless, with its speaker written to a WAV file: what a
// player hears when firing, when the round ends, and with the sound switched
// off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"
#include "wav_file.h"
#include "wave_analysis.h"

namespace vork {
namespace {

using test::HeadlessRun;
using test::RunResult;
using test::Samples;
using test::Span;

constexpr uint8_t kTitleColour = 60;
constexpr uint8_t kRoundOverColour = 90;

// The sample at which the stream stands when tick t begins.
int64_t sampleAtTick(int64_t t) { return t * 65536 * test::kRate / 1193182; }

// Sounding stretches of the whole file, apart where silence lasts longer
// than 100 samples.
std::vector<Span> soundings(const Samples& samples) {
    std::vector<Span> found;
    size_t at = 0;
    while (at < samples.size()) {
        Span s = test::soundingSpan(samples, at);
        if (s.length() == 0) break;
        size_t end = s.begin;
        size_t quiet = 0;
        for (size_t i = s.begin; i < samples.size() && quiet <= 100; ++i) {
            if (samples[i] != 0) {
                end = i + 1;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        found.push_back({s.begin, end});
        at = end;
    }
    return found;
}

size_t longestSilence(const Samples& samples, Span span) {
    size_t longest = 0;
    size_t run = 0;
    for (size_t i = span.begin; i < span.end; ++i) {
        run = samples[i] == 0 ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return longest;
}

// Each tone of 8 units in turn from the start of `span`, measured inside.
void expectEightUnitTones(const Samples& samples, Span span, const std::vector<int>& words) {
    EXPECT_NEAR(double(span.length()), test::unitSamples(8.0 * words.size()), 2.0);
    for (size_t k = 0; k < words.size(); ++k) {
        SCOPED_TRACE("tone " + std::to_string(k));
        auto from = static_cast<size_t>(span.begin + test::unitSamples(8.0 * k) + 30);
        auto to = static_cast<size_t>(span.begin + test::unitSamples(8.0 * (k + 1)) - 30);
        double expected = test::heardHertz(words[k]);
        EXPECT_NEAR(test::measuredHertz(samples, from, to), expected, expected * 0.003);
    }
    EXPECT_LE(longestSilence(samples, span), 2u) << "no gap between the tones";
}

class ProgramSoundTest : public ::testing::Test {
protected:
    HeadlessRun run;

    void SetUp() override {
        test::writeBlockSheet(run.dataDir() / "vork_vol.001");
        test::writeSolidPicture(run.dataDir() / "vork_vol.003", kTitleColour);
        test::writeSolidPicture(run.dataDir() / "vork_vol.004", kRoundOverColour);
    }

    // Runs the script with the speaker written out; the samples.
    Samples play(const std::string& script) {
        RunResult r = run.run(script, {"--audio-out", run.audioFile().string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        test::WavFile wav = test::readWav(run.audioFile());
        EXPECT_TRUE(wav.ok) << wav.problem;
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, test::kRate);
        return wav.samples;
    }

    // Most of the picture in this colour: the title or the round-over screen.
    bool shows(const std::string& snap, uint8_t colour) {
        test::Snapshot s = test::readSnapshot(run.snap(snap));
        EXPECT_TRUE(s.ok) << snap;
        return s.ok && s.count(0, 319, 0, 199, colour) > 320 * 200 / 2;
    }
};

// The menu is up by tick 130; Space there starts a round whose frames run
// from about tick 181, after the level number's pause.
const std::string kStartRound = "130 down Space\n131 up Space\n";
const std::string kShotAt200 = "200 down Space\n201 up Space\n";
const std::string kSnapsAroundTheMenu =
    "378 snap t378\n383 snap t383\n418 snap t418\n423 snap t423\n430 quit\n";

TEST_F(ProgramSoundTest, AShotAndTheRoundEndSoundAsTheyShouldAndTheRoundEndWaits) {
    Samples heard =
        play(kStartRound + kShotAt200 + "270 down Esc\n271 up Esc\n" + kSnapsAroundTheMenu);
    std::vector<Span> sounds = soundings(heard);
    ASSERT_EQ(sounds.size(), 2u) << "the shot and the round end, nothing else";

    // The shot: requested in the frame of tick 200, heard one tone unit later.
    const int64_t shotRequest = sampleAtTick(200);
    EXPECT_NEAR(double(sounds[0].begin), double(shotRequest + test::stepSample(1)), 2.0);
    {
        SCOPED_TRACE("shot");
        expectEightUnitTones(heard, sounds[0], {80, 60, 40, 20});
    }

    // The round end's five tones four times, 160 units, from the Esc frame.
    EXPECT_NEAR(double(sounds[1].begin), double(sampleAtTick(270) + test::stepSample(1)), 2.0);
    {
        SCOPED_TRACE("round over");
        std::vector<int> words;
        for (int play = 0; play < 4; ++play)
            for (int w : {150, 160, 170, 180, 160}) words.push_back(w);
        expectEightUnitTones(heard, sounds[1], words);
        EXPECT_NEAR(sounds[1].length() / double(test::kRate), 160 * 16383.0 / 1193182.0, 0.0001);
    }

    // The round-over screen stays for the sound (to about tick 310) and then
    // 110 ticks more: the menu is back at tick 421, not at 381.
    EXPECT_TRUE(shows("t378", kRoundOverColour));
    EXPECT_TRUE(shows("t383", kRoundOverColour));
    EXPECT_TRUE(shows("t418", kRoundOverColour));
    EXPECT_TRUE(shows("t423", kTitleColour));
}

TEST_F(ProgramSoundTest, SwitchingSoundOffLetsTheEffectFinishAndSilencesTheRest) {
    Samples heard = play(kStartRound + kShotAt200 +
                         "202 down S\n203 up S\n"          // sound off while the shot plays
                         "260 down Space\n261 up Space\n"  // a silent shot
                         "270 down Esc\n271 up Esc\n" +    // a silent round end
                         kSnapsAroundTheMenu);
    std::vector<Span> sounds = soundings(heard);
    ASSERT_EQ(sounds.size(), 1u) << "only the shot fired with sound on";
    expectEightUnitTones(heard, sounds[0], {80, 60, 40, 20});

    // With nothing playing the round end waits only its 110 ticks.
    EXPECT_TRUE(shows("t378", kRoundOverColour));
    EXPECT_TRUE(shows("t383", kTitleColour));
}

// Esc in the shot's first tone: the round end's request is dropped, but its
// words replace the shot's, and the round end waits for the list to stop.
TEST_F(ProgramSoundTest, ARoundEndedDuringAShotHearsTheShotGoOnWithTheRoundEndWords) {
    Samples heard = play(kStartRound + kShotAt200 + "202 down Esc\n203 up Esc\n" +
                         "318 snap t318\n323 snap t323\n330 quit\n");
    std::vector<Span> sounds = soundings(heard);
    ASSERT_EQ(sounds.size(), 1u);
    expectEightUnitTones(heard, sounds[0], {80, 160, 170, 180, 160});

    // 40 units from tick 200.25 end near tick 210.25; then 110 ticks.
    EXPECT_TRUE(shows("t318", kRoundOverColour));
    EXPECT_TRUE(shows("t323", kTitleColour));
}

// The stick's second button fires like Space; both buttons together do not.
TEST_F(ProgramSoundTest, TheSecondJoystickButtonFiresAndBothTogetherDoNot) {
    // Start-up pauses 20 ticks more for its joystick notice.
    Samples heard = play(
        "0 joy attach\n"
        "150 down Space\n151 up Space\n"
        "220 joy buttons 3\n225 joy buttons 0\n"
        "240 joy buttons 2\n241 joy buttons 0\n"
        "280 quit\n");
    std::vector<Span> sounds = soundings(heard);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(double(sounds[0].begin), double(sampleAtTick(240) + test::stepSample(1)), 2.0);
    expectEightUnitTones(heard, sounds[0], {80, 60, 40, 20});
}

TEST_F(ProgramSoundTest, TheSameScriptGivesTheSameSoundSampleForSample) {
    const std::string script = kStartRound + kShotAt200 + "210 down Esc\n211 up Esc\n300 quit\n";
    Samples first = play(script);
    Samples second = play(script);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
    EXPECT_GT(test::peak(first, 0, first.size()), 0);
}

}  // namespace
}  // namespace vork
