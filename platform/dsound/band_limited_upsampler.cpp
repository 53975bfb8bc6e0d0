#include "band_limited_upsampler.h"

#include <array>
#include <cmath>
#include <numbers>

namespace dsound {

namespace {

// The Kaiser window's shape: at 9, the images of a tone in the source's
// upper band fall some 90 dB below it, across a transition from 0.8 to 1.2
// of the source's Nyquist frequency with 32 taps.
constexpr double kKaiserBeta = 9.0;
constexpr int kTaps = 2 * BandLimitedUpsampler::kReach;

// The modified Bessel function of the first kind, order zero, by its series.
double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    const double quarterSquare = x * x / 4.0;
    for (int k = 1; term > sum * 1e-12; ++k) {
        term *= quarterSquare / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// The windowed sinc at `t` source samples from its centre.
double Tap(double t)
{
    constexpr double kReach = BandLimitedUpsampler::kReach;
    const double edge = t / kReach;
    if (edge <= -1.0 || edge >= 1.0)
        return 0.0;
    const double window = BesselI0(kKaiserBeta * std::sqrt(1.0 - edge * edge)) / BesselI0(kKaiserBeta);
    const double sinc = t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    return sinc * window;
}

} // namespace

BandLimitedUpsampler::BandLimitedUpsampler(unsigned factor) : m_nFactor(factor), m_taps(std::size_t{factor} * kTaps)
{
    // The output sample at phase p after source sample n weighs source
    // sample n + k (k from 1 - kReach to kReach) by the sinc at p / factor
    // - k; each phase's taps add up to exactly 1, so that no phase is louder
    // than another at low frequencies.
    for (unsigned phase = 0; phase < factor; ++phase) {
        float* taps = m_taps.data() + std::size_t{phase} * kTaps;
        double sum = 0.0;
        std::vector<double> weights(kTaps);
        for (int j = 0; j < kTaps; ++j) {
            const int k = j - kReach + 1;
            weights[j] = Tap(static_cast<double>(phase) / factor - k);
            sum += weights[j];
        }
        for (int j = 0; j < kTaps; ++j)
            taps[j] = static_cast<float>(weights[j] / sum);
    }
}

long BandLimitedUpsampler::WindowStart(std::size_t first, unsigned factor)
{
    return static_cast<long>(first / factor) - kReach + 1;
}

std::size_t BandLimitedUpsampler::WindowLength(std::size_t first, std::size_t count, unsigned factor)
{
    if (count == 0)
        return 0;
    return (first + count - 1) / factor - first / factor + kTaps;
}

void BandLimitedUpsampler::Upsample(const float* window, std::size_t first, std::size_t count, float* out) const
{
    const std::size_t base = first / m_nFactor;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t position = first + i;
        const float* __restrict taps = m_taps.data() + std::size_t{position % m_nFactor} * kTaps;
        const float* __restrict in = window + (position / m_nFactor - base);
        // Eight sums side by side, which the compiler keeps in one vector.
        std::array<float, 8> sums{};
        for (int j = 0; j < kTaps; j += 8)
            for (int k = 0; k < 8; ++k)
                sums[k] += in[j + k] * taps[j + k];
        out[i] = ((sums[0] + sums[4]) + (sums[1] + sums[5])) + ((sums[2] + sums[6]) + (sums[3] + sums[7]));
    }
}

} // namespace dsound
