/*
 * Measures rendered sound: level, pitch, tone strength, onset, jumps and dropouts. Samples are
 * doubles with full scale at ±1, which FromInterleaved16 produces from device output, and the
 * functions keep no state between calls. The two frequency measurements weight the samples with a
 * Hann window, so that a tone that does not fit a whole number of periods leaks less into its
 * neighbours. DominantFrequency finds a rough peak with the FFT and then refines it with
 * MagnitudeAt.
 */
#include "testkit/sound/signal_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace testkit {

namespace {

// The weight rises from 0 at the first sample to 1 in the middle and back to 0 at the last. A
// single sample gets 1, which avoids dividing by n − 1 = 0.
double HannWeight(std::size_t i, std::size_t n)
{
    return n > 1 ? 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1))
                 : 1.0;
}

std::vector<double> HannWindowed(const std::vector<double>& samples)
{
    const std::size_t n = samples.size();
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = samples[i] * HannWeight(i, n);
    return out;
}

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& data)
{
    const std::size_t n = data.size();
    // Puts the elements in bit-reversed order, with j counting up from the top bit as i counts up
    // from the bottom: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping just when i < j keeps a
    // pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // Joins neighbouring transforms of half the length into one, doubling until the whole array is
    // covered. This works in place because both inputs of a pair are read before either is
    // overwritten.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / length);
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

// Magnitude of the windowed signal's spectrum at any frequency.
double MagnitudeAt(const std::vector<double>& windowed, double frequency, std::uint32_t sampleRate)
{
    // The angle per sample, which need not fall on an FFT bin; that is what lets the caller search
    // between bins.
    const double omega = 2 * std::numbers::pi * frequency / sampleRate;
    // Goertzel recurrence.
    const double coefficient = 2 * std::cos(omega);
    double previous = 0, beforePrevious = 0;
    for (const double x : windowed) {
        const double current = x + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Rounding can push the squared magnitude slightly below zero, where the square root would
    // give NaN.
    return std::sqrt(
        std::max(0.0, previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious));
}

} // namespace

Signal Signal::Slice(double start, double length) const
{
    // Clamping happens while the index is still a double, since converting a negative or too large
    // one to size_t is undefined.
    const auto clampIndex = [&](double seconds) {
        const double index = std::round(seconds * sampleRate);
        return static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(samples.size())));
    };
    const std::size_t first = clampIndex(start);
    const std::size_t last = clampIndex(start + length);
    // With a negative length, last falls before first; taking the larger gives an empty slice
    // instead of a reversed range.
    return {sampleRate, std::vector<double>(samples.begin() + first, samples.begin() + std::max(first, last))};
}

StereoSignal StereoSignal::FromInterleaved16(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate)
{
    StereoSignal signal{{sampleRate, {}}, {sampleRate, {}}};
    // An unpaired last sample is dropped.
    const std::size_t frames = samples.size() / 2;
    signal.left.samples.reserve(frames);
    signal.right.samples.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Dividing by 32768 maps −32768 to exactly −1 and 32767 to just under 1.
        signal.left.samples.push_back(samples[2 * i] / 32768.0);
        signal.right.samples.push_back(samples[2 * i + 1] / 32768.0);
    }
    return signal;
}

double Rms(const Signal& signal)
{
    if (signal.samples.empty())
        return 0.0;
    double sum = 0;
    for (const double x : signal.samples)
        sum += x * x;
    return std::sqrt(sum / signal.samples.size());
}

double AmplitudeToDb(double ratio)
{
    // Silence gives minus infinity, which still compares as quieter than any finite level. A ratio
    // of 0.5 gives about −6.02 dB.
    return ratio > 0 ? 20 * std::log10(ratio) : -std::numeric_limits<double>::infinity();
}

double RmsDb(const Signal& signal)
{
    return AmplitudeToDb(Rms(signal));
}

double TotalRmsDb(const StereoSignal& signal)
{
    const double left = Rms(signal.left);
    const double right = Rms(signal.right);
    // Adds the powers of the channels, not their amplitudes, so two equally loud channels read
    // about 3 dB above either one.
    return AmplitudeToDb(std::sqrt(left * left + right * right));
}

double DominantFrequency(const Signal& signal)
{
    // Four samples pad to at least 8 bins, so the peak search starting at bin 2 has bins to look
    // at.
    if (signal.samples.size() < 4)
        return 0.0;
    const std::vector<double> windowed = HannWindowed(signal.samples);

    // Coarse: the strongest bin of a zero-padded FFT, leaving out DC.
    std::size_t size = 1;
    // Padding to at least twice the length puts the bins closer together than the window's main
    // lobe is wide. 48000 samples are padded to 131072, which at 48 kHz makes a bin about 0.37 Hz.
    while (size < 2 * windowed.size())
        size <<= 1;
    std::vector<std::complex<double>> spectrum(size);
    std::copy(windowed.begin(), windowed.end(), spectrum.begin());
    Fft(spectrum);
    // Bins 0 and 1 are skipped, since padding spreads a constant offset beyond bin 0. This also
    // keeps the lower bound of the search below above 0 Hz.
    std::size_t peak = 2;
    for (std::size_t k = 2; k < size / 2; ++k)
        if (std::abs(spectrum[k]) > std::abs(spectrum[peak]))
            peak = k;

    // Fine: the maximum of the exact spectrum within a bin either side,
    // by golden-section search.
    const double binWidth = static_cast<double>(signal.sampleRate) / size;
    double low = (peak - 1) * binWidth;
    double high = (peak + 1) * binWidth;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    // The two inner points divide the range by the golden ratio, about 0.618. Because ratio² = 1 −
    // ratio, the point that survives a narrowing is already where the next round needs it, so a
    // round costs one new magnitude.
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double magnitudeA = MagnitudeAt(windowed, a, signal.sampleRate);
    double magnitudeB = MagnitudeAt(windowed, b, signal.sampleRate);
    // Each round leaves 0.618 of the range: from two bins of 0.37 Hz, about 14 rounds reach a
    // thousandth of a hertz.
    while (high - low > 1e-3) {
        if (magnitudeA < magnitudeB) {
            // The peak lies above a, so the part below it is dropped and b takes over as the lower
            // inner point.
            low = a;
            a = b;
            magnitudeA = magnitudeB;
            b = low + ratio * (high - low);
            magnitudeB = MagnitudeAt(windowed, b, signal.sampleRate);
        } else {
            high = b;
            b = a;
            magnitudeB = magnitudeA;
            a = high - ratio * (high - low);
            magnitudeA = MagnitudeAt(windowed, a, signal.sampleRate);
        }
    }
    return (low + high) / 2;
}

double ToneAmplitude(const Signal& signal, double frequency)
{
    const auto& samples = signal.samples;
    if (samples.empty())
        return 0.0;
    // Correlates the signal with a rotating phasor at the given frequency, so the tone's phase
    // does not matter.
    std::complex<double> sum = 0;
    double windowSum = 0;
    const double omega = 2 * std::numbers::pi * frequency / signal.sampleRate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double w = HannWeight(i, samples.size());
        sum += samples[i] * w * std::polar(1.0, -omega * static_cast<double>(i));
        windowSum += w;
    }
    // Dividing by the window's sum undoes its weighting, and the factor 2 makes up for a real tone
    // splitting evenly between positive and negative frequency: a sine of 0.5 sums to about 0.25
    // times the window sum and reads 0.5.
    return 2 * std::abs(sum) / windowSum;
}

std::optional<std::size_t> OnsetFrame(const Signal& signal, double threshold)
{
    // The threshold itself counts as sound, so a threshold of 0 finds the first sample even in
    // silence.
    const auto found = std::find_if(signal.samples.begin(), signal.samples.end(),
                                    [threshold](double x) { return std::abs(x) >= threshold; });
    if (found == signal.samples.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - signal.samples.begin());
}

std::optional<double> OnsetSeconds(const Signal& signal, double threshold)
{
    const auto frame = OnsetFrame(signal, threshold);
    if (!frame)
        return std::nullopt;
    return static_cast<double>(*frame) / signal.sampleRate;
}

double LargestStep(const Signal& signal)
{
    // Stays 0 for fewer than two samples.
    double largest = 0;
    for (std::size_t i = 1; i < signal.samples.size(); ++i)
        largest = std::max(largest, std::abs(signal.samples[i] - signal.samples[i - 1]));
    return largest;
}

double LargestStepOutsideGaps(const Signal& signal, std::size_t gapSamples)
{
    const std::vector<double>& x = signal.samples;
    std::vector<bool> inGap(x.size(), false);
    for (std::size_t start = 1; start < x.size();) {
        if (x[start] != 0.0) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < x.size() && x[end] == 0.0)
            ++end;
        // A shorter run of exact zeros is treated as ordinary signal, and the steps around it
        // still count.
        if (end - start >= gapSamples)
            std::fill(inGap.begin() + static_cast<std::ptrdiff_t>(start),
                      inGap.begin() + static_cast<std::ptrdiff_t>(end), true);
        start = end;
    }
    double largest = 0;
    // Leaves out the steps into and out of a gap as well as those inside it. For 0.5, 0, 0, 0, 0.4
    // a gapSamples of 3 gives 0, while 4 gives 0.5.
    for (std::size_t i = 1; i < x.size(); ++i)
        if (!inGap[i] && !inGap[i - 1])
            largest = std::max(largest, std::abs(x[i] - x[i - 1]));
    return largest;
}

Dropouts FindDropouts(const StereoSignal& signal, double minSeconds, double silence)
{
    const std::vector<double>& left = signal.left.samples;
    const std::vector<double>& right = signal.right.samples;
    const std::size_t frames = std::min(left.size(), right.size());
    // A frame is silent when both channels are, so one channel falling quiet is not a dropout.
    const auto loud = [&](std::size_t f) { return std::abs(left[f]) > silence || std::abs(right[f]) > silence; };
    std::size_t first = 0;
    while (first < frames && !loud(first))
        ++first;
    // Silence before the first and after the last loud frame is trimmed. In an all-silent signal
    // first and last meet, and no dropout is found.
    std::size_t last = frames;
    while (last > first && !loud(last - 1))
        --last;
    // At least one frame, because with a minimum of 0 the test for run == minFrames would count
    // loud frames. 0.01 seconds at 48 kHz is 480 frames.
    const auto minFrames = static_cast<std::size_t>(std::max(1.0, minSeconds * signal.left.sampleRate));
    Dropouts dropouts;
    std::size_t run = 0;
    std::size_t longest = 0;
    for (std::size_t f = first; f < last; ++f) {
        run = loud(f) ? 0 : run + 1;
        // Testing for equality counts a run once, at the moment it becomes long enough, while
        // longest goes on growing with it.
        if (run == minFrames)
            ++dropouts.count;
        if (run >= minFrames)
            longest = std::max(longest, run);
    }
    dropouts.longestSeconds = static_cast<double>(longest) / signal.left.sampleRate;
    return dropouts;
}

} // namespace testkit
