#include "sound/square_wave.h"

namespace vork {

namespace {

// Two-sample polynomial correction around an edge at phase 0 (PolyBLEP).
double polyBlep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

void setSquareFrequency(SquareWave& wave, double hertz, int sampleRate) {
    wave.increment = hertz / sampleRate;
}

double nextSquareSample(SquareWave& wave) {
    double t = wave.phase;
    double dt = wave.increment;
    double value = t < 0.5 ? 1.0 : -1.0;
    value += polyBlep(t, dt);  // rising edge at 0
    double falling = t + 0.5;
    if (falling >= 1.0) falling -= 1.0;
    value -= polyBlep(falling, dt);  // falling edge at 0.5
    wave.phase += dt;
    if (wave.phase >= 1.0) wave.phase -= 1.0;
    return value;
}

}  // namespace vork
