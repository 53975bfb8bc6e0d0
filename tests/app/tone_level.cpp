/*
 * Measures one frequency by summing the windowed samples against a rotating phasor and scaling the
 * sum to an amplitude in dB.
 */
#include "tests/app/tone_level.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace apptest {

double ToneLevelDb(const testkit::Signal& signal, double frequency)
{
    const std::size_t count = signal.samples.size();
    // A single sample would make the window divide by count - 1 = 0.
    if (count < 2)
        return -INFINITY;
    const double step = 2 * std::numbers::pi * frequency / signal.sampleRate;
    std::complex<double> sum;
    double windowSum = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(count - 1));
        sum += signal.samples[n] * window * std::polar(1.0, -step * static_cast<double>(n));
        windowSum += window;
    }
    // A real sine puts half its amplitude at the positive frequency, hence the 2.
    return testkit::AmplitudeToDb(2 * std::abs(sum) / windowSum);
}

} // namespace apptest
