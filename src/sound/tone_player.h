// The background tone player: plays a list of (frequency, duration) word pairs
// on the speaker, a given number of times, reading the list in place.
#pragma once

#include <atomic>
#include <cstdint>

namespace vork {

constexpr int kToneSequenceWords = 11;

// Written by the game, read in place by the player while it plays.
struct ToneSequence {
    std::atomic<int16_t> word[kToneSequenceWords];
};

int16_t playTones(ToneSequence& sequence, int16_t repeats);
int16_t tonesPlaying();
int16_t stopTones();

// Connects the player to the host's audio stream; call once at start-up.
void startTonePlayer();

// The player itself: the next `count` samples of the speaker at kAudioRate
// (44100 Hz, mono). Runs on the audio thread, or wherever the host renders,
// one caller at a time; the game thread's calls above may come meanwhile.
void renderTones(int16_t* samples, int count);

// The speaker's timing, in counts of the system timer (kTimerHertz).
constexpr int64_t kToneUnitCounts = 16383;  // one step of the tone clock
// A frequency word w gives the timer divisor 1193180 / w (truncated).
constexpr int32_t kDivisorDividend = 1193180;
// Words below this end a list.
constexpr int16_t kEndMarkBelow = 18;
// The square wave's height in samples: a quarter of full scale.
constexpr int16_t kToneAmplitude = 8192;

}  // namespace vork
