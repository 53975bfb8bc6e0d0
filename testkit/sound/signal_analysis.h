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

} // namespace testkit
