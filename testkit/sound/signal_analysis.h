// Measuring sound by numbers: level (RMS, in dB full scale), dominant
// frequency and onset of one channel, and the two channels of what a sound
// device played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

// One channel of sound, scaled so that full scale is ±1.
struct Signal {
    std::uint32_t sampleRate = 48000;
    std::vector<double> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
    // The part from `start` seconds lasting `length` seconds, cut to what the
    // signal has.
    Signal Slice(double start, double length) const;
};

// What a stereo device played, left and right.
struct StereoSignal {
    Signal left;
    Signal right;

    StereoSignal Slice(double start, double length) const
    {
        return {left.Slice(start, length), right.Slice(start, length)};
    }
    static StereoSignal FromInterleaved16(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate);
};

double Rms(const Signal& signal);
// RMS in dB full scale: a full-scale square wave is 0 dB, a full-scale sine
// -3.01 dB, silence -infinity.
double RmsDb(const Signal& signal);
// Level of both channels together (their powers added), in dB full scale.
double TotalRmsDb(const StereoSignal& signal);

// 20·log10 of an amplitude ratio.
double AmplitudeToDb(double ratio);

// The frequency of the strongest tone, in Hz: a windowed spectrum's peak,
// refined between bins; accurate to well under 1 Hz for a steady tone of a
// few hundred milliseconds.
double DominantFrequency(const Signal& signal);

// The amplitude of the sine at `frequency` in the signal (one bin of a
// Hann-windowed transform, scaled back to the sine's amplitude): to tell
// which tones a signal holds, and how pure one is.
double ToneAmplitude(const Signal& signal, double frequency);

// The first sample whose magnitude reaches `threshold`, if any.
std::optional<std::size_t> OnsetFrame(const Signal& signal, double threshold = 0.02);
std::optional<double> OnsetSeconds(const Signal& signal, double threshold = 0.02);

// The largest step from one sample to the next: a sound that starts at
// full level from one sample to the next (a click) steps far further than
// a tone ever does.
double LargestStep(const Signal& signal);
// The same, leaving out the edges of gaps: runs of at least `gapSamples`
// exact zeros that start after the first sample, where a sound server that
// fell behind played silence. Silence the signal starts with counts.
double LargestStepOutsideGaps(const Signal& signal, std::size_t gapSamples = 16);

// Dropouts in a sound that should be continuous: stretches of at least
// `minSeconds` where both channels stay below `silence` (of full scale),
// counted from the first loud frame to the last.
struct Dropouts {
    int count = 0;
    double longestSeconds = 0;
};
Dropouts FindDropouts(const StereoSignal& signal, double minSeconds = 0.001, double silence = 0.01);

} // namespace testkit
