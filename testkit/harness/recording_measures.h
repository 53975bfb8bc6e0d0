// Measuring a recording by numbers, channel by channel: the shared signal
// helpers (level, pitch, onset) applied to a Recording, and the amplitude
// of one given tone within a mix. Levels are relative to full scale (a
// full-scale sine has RMS 0.707, −3 dB, and amplitude 1).
#pragma once

#include "testkit/harness/wave_recording.h"
#include "testkit/sound/signal_analysis.h"

#include <optional>

namespace e2e {

testkit::Signal ChannelSignal(const Recording& recording, int channel);
// Left and right of a two-channel recording.
testkit::StereoSignal StereoSignalOf(const Recording& recording);

double Rms(const Recording& recording, int channel);
double RmsDb(const Recording& recording, int channel);
// The level a steady tone holds in one channel: the median of its 50 ms
// stretches, so that a stretch a loaded machine dropped, or the silence
// just before the tone began, does not count.
double SteadyLevelDb(const Recording& recording, int channel);
double DominantFrequency(const Recording& recording, int channel);
// Seconds from the start to the first sample whose magnitude reaches
// `threshold`.
std::optional<double> OnsetSeconds(const Recording& recording, int channel, double threshold = 0.02);

// The amplitude of the sine at `frequency` in one channel: to tell which
// tones a mix holds.
double ToneAmplitude(const Recording& recording, int channel, double frequency);

} // namespace e2e
