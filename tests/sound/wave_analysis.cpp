/*
 * Turns a stream of samples into sounding spans, crossing positions, pitches and peaks, and checks
 * it against the wave a list of tones should give. zeroCrossings is the base: measuredHertz
 * averages the spacing it finds, and crossingError compares its positions with computed ones.
 * stepSample places the expected tone changes on whole samples. Nothing is kept between calls.
 */
#include "wave_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vork::test {

double heardHertz(int frequencyWord) { return 1193182.0 / (1193180 / frequencyWord); }

int64_t stepSample(int64_t n) {
    const int64_t perStep = int64_t{16383} * kRate;
    // Adding the divisor less one rounds up. A step is about 605.52 samples, so steps 1, 2 and 3
    // fall at 606, 1212 and 1817.
    return (n * perStep + 1193182 - 1) / 1193182;
}

double unitSamples(double n) { return n * 16383.0 * kRate / 1193182.0; }

Span soundingSpan(const Samples& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    Span span;
    size_t first = from;
    while (first < to && samples[first] == 0) ++first;
    if (first == to) return span;
    // samples[first] is known to be non-zero, so the backward scan stops there at the latest. For
    // 0, 0, 5, 0, -3, 0 the span is 2 to 5.
    size_t last = to;
    while (samples[last - 1] == 0) --last;
    span.begin = first;
    span.end = last;
    return span;
}

std::vector<double> zeroCrossings(const Samples& samples, size_t begin, size_t end) {
    end = std::min(end, samples.size());
    std::vector<double> found;
    size_t previous = SIZE_MAX;  // the last non-zero sample
    for (size_t i = begin; i < end; ++i) {
        if (samples[i] == 0) continue;
        // A distance of 2 allows one zero sample between the signs; a longer silence breaks the
        // wave.
        if (previous != SIZE_MAX && i - previous <= 2 &&
            (samples[previous] > 0) != (samples[i] > 0)) {
            double a = samples[previous];
            double b = samples[i];
            // Straight-line interpolation: 100 at sample 10 and -300 at sample 11 cross at 10 +
            // 100 / 400 = 10.25.
            found.push_back(previous + (i - previous) * a / (a - b));
        }
        previous = i;
    }
    return found;
}

double measuredHertz(const Samples& samples, size_t begin, size_t end) {
    std::vector<double> found = zeroCrossings(samples, begin, end);
    if (found.size() < 2) return 0.0;
    // n crossings enclose n - 1 half cycles. Crossings at 10, 60 and 110 give a half period of 50
    // and so 441 Hz.
    double halfPeriod = (found.back() - found.front()) / (found.size() - 1);
    return kRate / (2.0 * halfPeriod);
}

double crossingError(const Samples& samples, int64_t requestSample,
                     const std::vector<ExpectedTone>& tones) {
    const int64_t start = requestSample + stepSample(1);
    // Walk the tones; a tone begins at the tone-clock step after the units
    // before it, counted from the first step.
    std::vector<double> expected;
    double phase = 0.0;
    int unitsSoFar = 0;
    int64_t toneStart = start;
    for (const ExpectedTone& tone : tones) {
        unitsSoFar += tone.units;
        // Each end is computed from the total of units, not by adding rounded lengths, so rounding
        // errors do not build up over the tones.
        int64_t toneEnd = requestSample + stepSample(1 + unitsSoFar);
        double perSample = tone.hertz / kRate;
        // Crossings at every half cycle: phase = m / 2.
        double next = std::floor(phase * 2.0 + 1.0) / 2.0;
        while (true) {
            double x = toneStart + (next - phase) / perSample;
            if (x >= toneEnd) break;
            expected.push_back(x);
            next += 0.5;
        }
        phase += (toneEnd - toneStart) * perSample;
        toneStart = toneEnd;
    }
    // The crossings right at the ends may be lost to the silence around.
    auto inside = [&](double x) { return x > start + 1 && x < toneStart - 1; };
    expected.erase(
        std::remove_if(expected.begin(), expected.end(), [&](double x) { return !inside(x); }),
        expected.end());
    std::vector<double> measured =
        zeroCrossings(samples, static_cast<size_t>(start), static_cast<size_t>(toneStart));
    measured.erase(
        std::remove_if(measured.begin(), measured.end(), [&](double x) { return !inside(x); }),
        measured.end());
    // The lists are compared index by index below, which only makes sense when they are equally
    // long.
    if (measured.size() != expected.size() || expected.empty()) return 1e9;
    double worst = 0.0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(expected[i] - measured[i]));
    return worst;
}

int peak(const Samples& samples, size_t begin, size_t end) {
    int most = 0;
    // Widening to int before abs lets -32768 count as 32768. An empty range gives 0.
    for (size_t i = begin; i < std::min(end, samples.size()); ++i)
        most = std::max(most, std::abs(int{samples[i]}));
    return most;
}

}  // namespace vork::test
