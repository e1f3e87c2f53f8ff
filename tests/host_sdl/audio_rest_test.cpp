// A device that keeps time (SDL's disk driver writes the stream to a file at
// a sound card's pace) rests while the speaker is silent: its thread sleeps
// until the next sound instead of waking for every buffer, and the sound
// that wakes it plays whole, sample for sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host.h"
#include "sdl_test_env.h"
#include "sound/tone_player.h"
#include "support/fake_host.h"
#include "thread_view.h"

namespace vork::test {
namespace {

using Samples = std::vector<int16_t>;

// The Shot's four tones, 8 tone units each.
void askForShot(ToneSequence& list) {
    const int16_t words[] = {80, 8, 60, 8, 40, 8, 20, 8, 0};
    int i = 0;
    for (const int16_t w : words) list.word[i++].store(w);
    playTones(list, 1);
}

// From the first sample that is not silence to the last.
Samples sound(const Samples& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && s[begin] == 0) ++begin;
    while (end > begin && s[end - 1] == 0) --end;
    return Samples(s.begin() + static_cast<std::ptrdiff_t>(begin),
                   s.begin() + static_cast<std::ptrdiff_t>(end));
}

// What the tone player makes of the Shot, rendered straight away.
Samples shotAsRendered() {
    const ScopedFakeHost fake;
    stopTones();
    Samples heard(8);
    renderTones(heard.data(), 8);
    ToneSequence list{};
    askForShot(list);
    while (tonesPlaying() == 1 && heard.size() < 10u * kAudioRate) {
        heard.resize(heard.size() + 64);
        renderTones(heard.data() + heard.size() - 64, 64);
    }
    return sound(heard);
}

// A sound that starts with no wake, as a replay's queued sound may: once
// asked for, samples 1, 2, 3 ... kRunLength, then silence.
constexpr int kRunLength = 20000;
std::atomic<bool> runAsked{false};
std::atomic<int> runMade{0};

void countedRun(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) {
        const int made = runMade.load();
        const bool sounds = runAsked.load() && made < kRunLength;
        samples[i] = sounds ? static_cast<int16_t>(made + 1) : int16_t{0};
        if (sounds) runMade.store(made + 1);
    }
}

class AudioRest : public SdlHostTest {
protected:
    void SetUp() override {
        SdlHostTest::SetUp();
        char name[] = "/tmp/vork-disk-audio-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        file_ = name;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        stopTones();
    }
    void TearDown() override {
        setHost(nullptr);
        SdlHostTest::TearDown();
        unsetenv("SDL_DISKAUDIOFILE");
        std::remove(file_.c_str());
    }

    // What the device has played so far.
    Samples played() const {
        std::ifstream in(file_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        Samples s(bytes.size() / 2);
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                        static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        }
        return s;
    }

    // Waits on the host's clock, a tick at a time, until the audio thread
    // has slept through a whole tick without once waking (a device that
    // plays wakes about ten times a tick): it rests. False if it has not
    // within a limit no machine comes near (1000 ticks, 55 s).
    static bool untilItRests(Host& h, pid_t thread) {
        for (int tick = 0; tick < 1000; ++tick) {
            const long before = threadVoluntarySwitches(thread);
            h.waitForTick(h.ticks() + 1);
            if (threadSleeps(thread) && threadVoluntarySwitches(thread) == before) return true;
        }
        return false;
    }

    std::string file_;
};

TEST_F(AudioRest, TheAudioThreadSleepsInSilenceAndASoundAfterItPlaysWhole) {
    Host& h = makeHost();
    setHost(&h);
    ASSERT_TRUE(h.startAudio(&renderTones));
    const std::vector<pid_t> threads = waitForThreadsNamed("SDLAudio");
    ASSERT_EQ(threads.size(), 1u);
    const pid_t audio = threads[0];

    ASSERT_TRUE(untilItRests(h, audio));
    // Twenty ticks of silence (about 1.1 s): the thread is not woken once.
    const long rested = threadVoluntarySwitches(audio);
    for (int i = 0; i < 20; ++i) h.waitForTick(h.ticks() + 1);
    EXPECT_LE(threadVoluntarySwitches(audio) - rested, 1);

    ToneSequence list{};
    askForShot(list);
    for (int turns = 0; tonesPlaying() == 1 && turns < 100000; ++turns) h.poll();
    EXPECT_EQ(tonesPlaying(), 0);
    // The last buffers written, and silence again: it rests once more.
    EXPECT_TRUE(untilItRests(h, audio));
    host_.reset();
    setHost(nullptr);

    const Samples heard = sound(played());
    const Samples expected = shotAsRendered();
    ASSERT_GT(expected.size(), 10000u);
    EXPECT_EQ(heard.size(), expected.size());
    EXPECT_TRUE(heard == expected) << "the Shot's samples differ from the tone player's";
}

TEST_F(AudioRest, ASoundThatComesWithoutAWakeStillPlaysWhole) {
    runAsked = false;
    runMade = 0;
    Host& h = makeHost();
    ASSERT_TRUE(h.startAudio(&countedRun));
    const std::vector<pid_t> threads = waitForThreadsNamed("SDLAudio");
    ASSERT_EQ(threads.size(), 1u);
    ASSERT_TRUE(untilItRests(h, threads[0]));

    runAsked = true;  // the game thread renders it first, in the host's waits
    for (int tick = 0; runMade.load() < kRunLength && tick < 1000; ++tick)
        h.waitForTick(h.ticks() + 1);
    ASSERT_EQ(runMade.load(), kRunLength);
    EXPECT_TRUE(untilItRests(h, threads[0]));
    host_.reset();

    Samples expected(kRunLength);
    for (int i = 0; i < kRunLength; ++i)
        expected[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
    const Samples heard = sound(played());
    EXPECT_EQ(heard.size(), expected.size());
    EXPECT_TRUE(heard == expected) << "samples were lost or repeated";
}

}  // namespace
}  // namespace vork::test
