/*
 * Computes three short sounds sample by sample and hands them to testkit to be written as wave
 * files. Each generator fills a Sound with values in floating point, and its rate and bit depth
 * stay with it. WriteWave turns these into a header and PCM bytes only at the end.
 */
#include "tools/demo_sounds/demo_sounds.h"

#include "testkit/sound/wavefile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace demo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Rises over `attack` seconds, falls over the last `release` seconds, so
// that a sound starts and ends without a click.
double Envelope(double t, double length, double attack, double release)
{
    // The lower of the two ramps wins, cut to 0 … 1. For the chord, t = 0.01 gives 0.01 / 0.02 =
    // 0.5, and t = 2.9 gives 0.1 / 0.4 = 0.25.
    return std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0);
}

} // namespace

Sound Chord()
{
    constexpr double kLength = 3.0;
    constexpr double kNotes[] = {261.63, 329.63, 392.00};
    // How much of each note goes left and right.
    constexpr double kLeft[] = {1.0, 1.0, 0.6};
    constexpr double kRight[] = {1.0, 0.6, 1.0};
    // Keeps the sum in range: a side's weights add up to 2.6, so its peak is at most 2.6 · 0.25 =
    // 0.65.
    constexpr double kNoteLevel = 0.25;

    Sound sound{2, 44100, 16, {}};
    const auto frames = static_cast<std::size_t>(kLength * sound.sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sound.sampleRate;
        double left = 0;
        double right = 0;
        for (std::size_t n = 0; n < std::size(kNotes); ++n) {
            const double note = std::sin(kTwoPi * kNotes[n] * t);
            left += kLeft[n] * note;
            right += kRight[n] * note;
        }
        const double level = kNoteLevel * Envelope(t, kLength, 0.02, 0.4);
        sound.samples.push_back(level * left);
        sound.samples.push_back(level * right);
    }
    return sound;
}

Sound Sweep()
{
    constexpr double kLength = 3.0;
    constexpr double kFrom = 200.0;
    constexpr double kTo = 2000.0;
    constexpr double kLevel = 0.5;

    Sound sound{1, 22050, 16, {}};
    const auto frames = static_cast<std::size_t>(kLength * sound.sampleRate);
    // An exponential sweep: the same time for every octave. The phase is
    // the integral of the frequency kFrom · (kTo/kFrom)^(t/kLength).
    const double rate = std::log(kTo / kFrom) / kLength;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sound.sampleRate;
        // The phase is 0 at t = 0, so the sine starts at zero. Dividing by rate needs kTo to
        // differ from kFrom.
        const double phase = kTwoPi * kFrom * (std::exp(rate * t) - 1) / rate;
        sound.samples.push_back(kLevel * Envelope(t, kLength, 0.01, 0.05) * std::sin(phase));
    }
    return sound;
}

Sound Clicks()
{
    constexpr int kBeats = 4;
    constexpr double kBeatLength = 0.5;
    constexpr double kClickLength = 0.03;
    constexpr double kPitch = 1500.0;
    constexpr double kDecay = 150.0; // per second
    constexpr double kAccent = 0.8;
    constexpr double kPlainBeat = 0.5;

    Sound sound{1, 11025, 8, {}};
    // Truncated: 0.5 · 11025 = 5512.5 becomes 5512, so four beats make 22048 samples, just under
    // two seconds.
    const auto framesPerBeat = static_cast<std::size_t>(kBeatLength * sound.sampleRate);
    for (int beat = 0; beat < kBeats; ++beat) {
        const double level = beat == 0 ? kAccent : kPlainBeat;
        for (std::size_t i = 0; i < framesPerBeat; ++i) {
            const double t = static_cast<double>(i) / sound.sampleRate;
            // t restarts with each beat, so every click begins at phase 0. At the cut the decay
            // has reached exp(-4.5), about 1% of the level.
            const double click = t < kClickLength ? std::sin(kTwoPi * kPitch * t) * std::exp(-kDecay * t) : 0.0;
            sound.samples.push_back(level * click);
        }
    }
    return sound;
}

std::vector<NamedSound> AllDemoSounds()
{
    return {{"chord.wav", Chord()}, {"sweep.wav", Sweep()}, {"clicks.wav", Clicks()}};
}

void WriteWave(const std::filesystem::path& path, const Sound& sound)
{
    // blockAlign is the bytes of one frame: 2 · 16 / 8 = 4 for the chord, 1 for the clicks.
    const testkit::WaveFormat format{.channels = static_cast<std::uint16_t>(sound.channels),
                                     .sampleRate = static_cast<std::uint32_t>(sound.sampleRate),
                                     .blockAlign = static_cast<std::uint16_t>(sound.channels * sound.bitsPerSample / 8),
                                     .bitsPerSample = static_cast<std::uint16_t>(sound.bitsPerSample)};
    testkit::WriteWave(path, format, testkit::PcmSamples(sound.bitsPerSample, sound.samples));
}

} // namespace demo
