#include "sound/sound_effects.h"

#include <initializer_list>

namespace vork {

ToneSequence toneSequence;

namespace {

// Writes the words from the first on and asks for the list; the words past
// them keep what earlier effects left.
void playEffect(std::initializer_list<int16_t> words, int16_t plays) {
    int index = 0;
    for (int16_t w : words) toneSequence.word[index++].store(w, std::memory_order_relaxed);
    playTones(toneSequence, plays);
}

}  // namespace

void PlantLostSound() { playEffect({50, 8, 70, 8, 80, 8, 70, 8, 0}, 1); }

// The 10 ends the list; the 0 after it is never read.
void ShotSound() { playEffect({80, 8, 60, 8, 40, 8, 20, 8, 10, 0}, 1); }

void PayloadLandedSound() { playEffect({150, 8, 100, 8, 0}, 3); }

void RoundOverSound() { playEffect({150, 8, 160, 8, 170, 8, 180, 8, 160, 8, 0}, 4); }

}  // namespace vork
