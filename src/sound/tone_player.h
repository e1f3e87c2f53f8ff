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

}  // namespace vork
