// A band-limited square wave: the speaker's tone without the aliasing of a
// naive square at 44100 Hz.
#pragma once

#include <cstdint>

namespace vork {

struct SquareWave {
    double phase = 0.0;      // 0..1 within the current cycle; the high half first
    double increment = 0.0;  // cycles per sample
};

// Sets the pitch; the phase runs on, so a new tone joins the old one smoothly.
void setSquareFrequency(SquareWave& wave, double hertz, int sampleRate);
// The next sample in -1..1, its edges smoothed by PolyBLEP.
double nextSquareSample(SquareWave& wave);

}  // namespace vork
