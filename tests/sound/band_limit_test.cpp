// The speaker's square wave must not alias: the harmonics above half the
// sample rate that a naive square folds back into the audible band are what
// is heard as a whine over the low tones.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "sound/tone_player.h"
#include "support/fake_host.h"
#include "wave_analysis.h"

namespace vork {
namespace {

using Spectrum = std::vector<double>;

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2.0 * std::numbers::pi / len;
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k];
                std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power per bin of `n` samples from `begin`, under a Blackman-Harris window
// so that the harmonics do not leak into the bins between them.
Spectrum powerSpectrum(const std::vector<double>& samples, size_t begin, size_t n) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        double x = 2.0 * std::numbers::pi * i / (n - 1);
        double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[i] = samples[begin + i] * w;
    }
    fft(a);
    Spectrum power(n / 2);
    for (size_t k = 0; k < n / 2; ++k) power[k] = std::norm(a[k]);
    return power;
}

// Share of the power below `bandTop` Hz that lies away from the odd
// harmonics of `hertz`: folded-back harmonics, in decibels.
double aliasDecibels(const Spectrum& power, size_t n, double hertz, double bandTop) {
    const double binHertz = double(test::kRate) / n;
    double total = 0.0;
    double alias = 0.0;
    for (size_t k = 1; k < power.size() && k * binHertz < bandTop; ++k) {
        double f = k * binHertz;
        double nearestOdd = std::round((f / hertz - 1.0) / 2.0) * 2.0 + 1.0;
        bool nearHarmonic = std::abs(f - nearestOdd * hertz) <= 8 * binHertz;
        total += power[k];
        if (!nearHarmonic) alias += power[k];
    }
    return 10.0 * std::log10(alias / total);
}

TEST(BandLimitTest, TheSquareWaveAliasesFarLessThanANaiveOne) {
    test::ScopedFakeHost host;
    stopTones();
    ToneSequence list{};
    list.word[0] = 180;  // the highest tone the game plays, the one with most aliasing
    list.word[1] = 200;
    list.word[2] = 0;
    playTones(list, 1);
    const size_t n = 32768;
    test::Samples heard(test::stepSample(1) + n + 1000);
    renderTones(heard.data(), static_cast<int>(heard.size()));
    stopTones();

    const size_t begin = test::stepSample(1) + 500;
    const double hertz = test::heardHertz(180);
    std::vector<double> played(heard.begin(), heard.end());
    // The same tone as a naive square: only full-height samples.
    std::vector<double> naive(heard.size());
    for (size_t i = 0; i < naive.size(); ++i) {
        double phase = std::fmod((double(i) - test::stepSample(1)) * hertz / test::kRate, 1.0);
        if (phase < 0) phase += 1.0;
        naive[i] = phase < 0.5 ? 8192.0 : -8192.0;
    }

    for (double bandTop : {5000.0, 15000.0}) {
        SCOPED_TRACE(bandTop);
        double ours = aliasDecibels(powerSpectrum(played, begin, n), n, hertz, bandTop);
        double plain = aliasDecibels(powerSpectrum(naive, begin, n), n, hertz, bandTop);
        EXPECT_LT(ours, plain - 20.0) << "a naive square has " << plain << " dB";
        EXPECT_LT(ours, bandTop < 10000 ? -60.0 : -40.0);
    }
}

}  // namespace
}  // namespace vork
