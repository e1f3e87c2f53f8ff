// Measuring what the speaker played: where the sound is, its tones' lengths
// and pitches, from the samples alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vork::test {

using Samples = std::vector<int16_t>;

// Samples per second of every stream here.
constexpr int kRate = 44100;

// The pitch a frequency word sounds at: the timer's clock over the truncated
// divisor.
double heardHertz(int frequencyWord);

// The sample, counted from a request, at which the n-th tone-clock step
// falls: the first sample at or after n * 16383 / 1193182 s.
int64_t stepSample(int64_t n);

// Exact length of n tone units in samples, as a real number.
double unitSamples(double n);

// Half-open range of the samples from the first non-zero one to the last
// non-zero one (both 0 when all are silent), searched in [from, to).
struct Span {
    size_t begin = 0;
    size_t end = 0;
    size_t length() const { return end - begin; }
};
Span soundingSpan(const Samples& samples, size_t from = 0, size_t to = SIZE_MAX);

// Positions (in samples, interpolated) where the wave goes through zero
// between a positive and a negative sample, inside [begin, end). Stretches of
// silence longer than a sample are no crossing.
std::vector<double> zeroCrossings(const Samples& samples, size_t begin, size_t end);

// The pitch from the mean spacing of the crossings inside [begin, end);
// 0 when there are fewer than two.
double measuredHertz(const Samples& samples, size_t begin, size_t end);

// A tone as it is expected: its pitch and how many units it lasts.
struct ExpectedTone {
    double hertz;
    int units;
};

// Compares the crossings of `samples` with those of a square wave of these
// tones requested at sample `requestSample`: the first tone begins at the
// first tone-clock step, at the start of its cycle, and the phase runs on
// from tone to tone, each changing at a step. Returns the
// largest distance in samples between an expected crossing and the measured
// one nearest it, or a large number when the counts differ.
double crossingError(const Samples& samples, int64_t requestSample,
                     const std::vector<ExpectedTone>& tones);

// Largest absolute sample value in [begin, end).
int peak(const Samples& samples, size_t begin, size_t end);

}  // namespace vork::test
